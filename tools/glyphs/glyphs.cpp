// glyphs: prints the outlines of some characters of a TrueType font as SVG path
// data, so that rank glyphs can be drawn as plain paths (the SVG rasteriser the
// game uses has no <text>).
//
//   glyphs <font.ttf> <characters> > outlines.json
//
// Output: {"font": name, "upem": units per em, "glyphs": {"<code point>":
// {"advance": a, "bbox": [xmin, ymin, xmax, ymax], "path": "M..."}}} in font
// units with y pointing down and the baseline at y = 0.
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct PathSink {
  std::ostringstream out;
  bool open = false;
};

void Point(PathSink& s, const FT_Vector* v) {
  s.out << v->x << ' ' << -v->y;
}

int MoveTo(const FT_Vector* to, void* user) {
  auto& s = *static_cast<PathSink*>(user);
  if (s.open) s.out << 'Z';
  s.out << 'M';
  Point(s, to);
  s.open = true;
  return 0;
}

int LineTo(const FT_Vector* to, void* user) {
  auto& s = *static_cast<PathSink*>(user);
  s.out << 'L';
  Point(s, to);
  return 0;
}

int ConicTo(const FT_Vector* control, const FT_Vector* to, void* user) {
  auto& s = *static_cast<PathSink*>(user);
  s.out << 'Q';
  Point(s, control);
  s.out << ' ';
  Point(s, to);
  return 0;
}

int CubicTo(const FT_Vector* c1, const FT_Vector* c2, const FT_Vector* to, void* user) {
  auto& s = *static_cast<PathSink*>(user);
  s.out << 'C';
  Point(s, c1);
  s.out << ' ';
  Point(s, c2);
  s.out << ' ';
  Point(s, to);
  return 0;
}

// Decodes UTF-8; malformed bytes are skipped rather than trusted.
std::vector<unsigned> CodePoints(const std::string& text) {
  std::vector<unsigned> result;
  for (size_t i = 0; i < text.size();) {
    unsigned char c = static_cast<unsigned char>(text[i]);
    int extra = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
    if (extra < 0 || i + extra >= text.size()) {
      ++i;
      continue;
    }
    unsigned cp = extra == 0 ? c : c & (0x3F >> extra);
    bool ok = true;
    for (int k = 1; k <= extra; ++k) {
      unsigned char d = static_cast<unsigned char>(text[i + k]);
      if ((d >> 6) != 2) ok = false;
      cp = (cp << 6) | (d & 0x3F);
    }
    i += ok ? extra + 1 : 1;
    if (ok) result.push_back(cp);
  }
  return result;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: glyphs <font.ttf> <characters>\n");
    return 2;
  }
  FT_Library library;
  if (FT_Init_FreeType(&library) != 0) {
    std::fprintf(stderr, "glyphs: cannot start FreeType\n");
    return 1;
  }
  FT_Face face;
  if (FT_New_Face(library, argv[1], 0, &face) != 0) {
    std::fprintf(stderr, "glyphs: cannot open font %s\n", argv[1]);
    FT_Done_FreeType(library);
    return 1;
  }
  FT_Outline_Funcs funcs{};
  funcs.move_to = MoveTo;
  funcs.line_to = LineTo;
  funcs.conic_to = ConicTo;
  funcs.cubic_to = CubicTo;

  std::string name = argv[1];
  if (auto slash = name.find_last_of('/'); slash != std::string::npos) name = name.substr(slash + 1);
  std::printf("{\"font\": \"%s\", \"upem\": %d, \"glyphs\": {", name.c_str(), face->units_per_EM);
  bool first = true;
  int status = 0;
  for (unsigned cp : CodePoints(argv[2])) {
    FT_UInt index = FT_Get_Char_Index(face, cp);
    if (index == 0 || FT_Load_Glyph(face, index, FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING) != 0 ||
        face->glyph->format != FT_GLYPH_FORMAT_OUTLINE) {
      std::fprintf(stderr, "glyphs: no outline for U+%04X\n", cp);
      status = 1;
      continue;
    }
    PathSink sink;
    if (FT_Outline_Decompose(&face->glyph->outline, &funcs, &sink) != 0) {
      std::fprintf(stderr, "glyphs: cannot decompose U+%04X\n", cp);
      status = 1;
      continue;
    }
    if (sink.open) sink.out << 'Z';
    FT_BBox box;
    FT_Outline_Get_CBox(&face->glyph->outline, &box);
    std::printf("%s\n  \"%u\": {\"advance\": %ld, \"bbox\": [%ld, %ld, %ld, %ld], \"path\": \"%s\"}",
                first ? "" : ",", cp, face->glyph->metrics.horiAdvance, box.xMin, -box.yMax, box.xMax,
                -box.yMin, sink.out.str().c_str());
    first = false;
  }
  std::printf("\n}}\n");
  FT_Done_Face(face);
  FT_Done_FreeType(library);
  return status;
}
