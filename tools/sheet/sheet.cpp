// sheet: renders the whole sprite set into review pictures, offscreen.
//
//   sheet [--assets DIR] [--out DIR]
//
// Writes, into the output folder:
//   contact.png    every sprite of every folder of DIR/Textures, labelled "Folder/name"
//   cards.png      the 52 faces composed as the card object composes them, the
//                  foundation face scale, the selection scale, fanned columns and
//                  the backs, at 1 pixel per design unit (an 800 x 480 window)
//   cards_2x.png   the same at 2 pixels per unit (a phone)
//   table.png      a dealt table on the felt at 800 x 480
//   screens.png    the home page, pause, mode and quit dialogs at 800 x 480 each
//
//   sheet crop IN X Y W H OUT   cuts a piece out of a picture (to view it 1:1)
// Needs no display: run with SDL_VIDEODRIVER=dummy.
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Card geometry, in design units with y up, as the card template places its children.
constexpr float kCardW = 80, kCardH = 110;
constexpr float kRankW = 36, kRankH = 26;
constexpr float kRankX = -26, kRankY = 44;            // face scale 0.9 and above
constexpr float kRankSmallX = -18.5f, kRankSmallY = 32.6f;  // below 0.9 (foundations)
constexpr float kSuitX = 0, kSuitY = 0;
// Distance between the centres of neighbouring cards in a column. Three face-down and eight
// face-up cards take 3 x 6 + 7 x 22 + 110 = 282 units from top edge to bottom edge.
constexpr float kFaceUpGap = 22, kFaceDownGap = 6;

// The order matters: these words are parts of sprite file names, and the odd places are the red
// suits. Face picks the colour from the index, and stepping by one modulo 4 therefore alternates
// black and red in the fanned columns.
const char* kSuits[4] = {"spade", "heart", "club", "diamond"};

struct SurfaceDeleter {
  void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

// Natural order, so that card_Black2 comes before card_Black10.
bool NaturalLess(const std::string& a, const std::string& b) {
  // Walks both names together. Where both have a digit, the whole digit runs are compared as
  // numbers, otherwise single characters: card_Black2 and card_Black10 agree up to the digits,
  // then 2 < 10 decides, where plain text order would put the 1 of 10 first.
  size_t i = 0, j = 0;
  while (i < a.size() && j < b.size()) {
    if (std::isdigit(static_cast<unsigned char>(a[i])) && std::isdigit(static_cast<unsigned char>(b[j]))) {
      size_t i2 = i, j2 = j;
      while (i2 < a.size() && std::isdigit(static_cast<unsigned char>(a[i2]))) ++i2;
      while (j2 < b.size() && std::isdigit(static_cast<unsigned char>(b[j2]))) ++j2;
      // At most nine digits are converted, since 999999999 still fits a 32-bit long and stol
      // throws on a number that does not fit.
      long x = std::stol(a.substr(i, std::min<size_t>(i2 - i, 9)));
      long y = std::stol(b.substr(j, std::min<size_t>(j2 - j, 9)));
      if (x != y) return x < y;
      i = i2;
      j = j2;
    } else {
      if (a[i] != b[j]) return a[i] < b[j];
      ++i;
      ++j;
    }
  }
  // One name has run out: the one with less left over comes first, so btn sorts before btn_reset.
  // With nothing left on either side neither is less, as std::sort requires of equal names.
  return a.size() - i < b.size() - j;
}

// Finds sprite files under one root folder and keeps two caches for the life of the object:
// natural sizes by path, and rasterised pictures by path and pixel size. Sharing one object
// between the pictures saves rasterising a face again at the same size.
class Sprites {
 public:
  explicit Sprites(fs::path root) : root_(std::move(root)) {}

  fs::path Find(const std::string& folder, const std::string& name) const {
    for (const char* ext : {".svg", ".png"}) {
      fs::path p = root_ / folder / (name + ext);
      if (fs::exists(p)) return p;
    }
    return {};
  }

  // Natural size in design units (1 SVG user unit = 1 unit), or 0 x 0 when unreadable.
  SDL_Point DesignSize(const fs::path& file) {
    auto it = sizes_.find(file.string());
    if (it != sizes_.end()) return it->second;
    // The 0 x 0 of a failed load is stored as well, so an unreadable file is loaded and reported
    // once, not at each use.
    SDL_Point size{0, 0};
    if (SDL_Surface* s = IMG_Load(file.string().c_str())) {
      size = {s->w, s->h};
      SDL_FreeSurface(s);
    } else {
      std::fprintf(stderr, "sheet: cannot load %s: %s\n", file.string().c_str(), IMG_GetError());
    }
    sizes_[file.string()] = size;
    return size;
  }

  // The picture rasterised at w x h pixels (SVG drawn at that size, PNG scaled).
  SDL_Surface* At(const fs::path& file, int w, int h) {
    w = std::max(w, 1);
    h = std::max(h, 1);
    std::string key = file.string() + "@" + std::to_string(w) + "x" + std::to_string(h);
    auto it = cache_.find(key);
    if (it != cache_.end()) return it->second.get();
    SurfacePtr result;
    if (file.extension() == ".svg") {
      if (SDL_RWops* rw = SDL_RWFromFile(file.string().c_str(), "rb")) {
        result.reset(IMG_LoadSizedSVG_RW(rw, w, h));
        // IMG_LoadSizedSVG_RW leaves the stream open, so it has to be closed here whether or not
        // loading worked.
        SDL_RWclose(rw);
      }
    } else if (SDL_Surface* raw = IMG_Load(file.string().c_str())) {
      SurfacePtr src(SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ARGB8888, 0));
      SDL_FreeSurface(raw);
      if (src) {
        result.reset(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888));
        if (result) {
          // Copy the pixels with their alpha instead of blending them onto the empty target.
          // Blending would multiply the colour by alpha here and again when the picture is drawn,
          // which darkens soft edges.
          SDL_SetSurfaceBlendMode(src.get(), SDL_BLENDMODE_NONE);
          SDL_BlitScaled(src.get(), nullptr, result.get(), nullptr);
        }
      }
    }
    if (!result) std::fprintf(stderr, "sheet: cannot render %s: %s\n", file.string().c_str(), IMG_GetError());
    // Take the pointer before the move empties result. The cache keeps ownership, so callers must
    // not free the surface, and it stays valid as long as this object lives. A null from a failed
    // render is cached too, which keeps the message to one per file and size.
    SDL_Surface* raw = result.get();
    cache_[key] = std::move(result);
    return raw;
  }

 private:
  fs::path root_;
  std::map<std::string, SDL_Point> sizes_;
  std::map<std::string, SurfacePtr> cache_;
};

// An offscreen picture with a software renderer on it.
class Canvas {
 public:
  // If either step fails, renderer_ stays null and Ok returns false. W and H read the surface
  // without a check, so Ok has to be tested first.
  Canvas(int w, int h) {
    surface_.reset(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888));
    if (surface_) renderer_ = SDL_CreateSoftwareRenderer(surface_.get());
  }
  ~Canvas() {
    // The renderer draws into the surface's memory, so it has to go first; surface_ is released
    // after this body, when the members are destroyed.
    if (renderer_) SDL_DestroyRenderer(renderer_);
  }
  Canvas(const Canvas&) = delete;
  Canvas& operator=(const Canvas&) = delete;

  bool Ok() const { return renderer_ != nullptr; }
  int W() const { return surface_->w; }
  int H() const { return surface_->h; }

  void Clip(const SDL_Rect* r) { SDL_RenderSetClipRect(renderer_, r); }

  void Fill(SDL_Color c, SDL_Rect r) {
    // Opaque colours overwrite, others are blended over what is already there, so the result of a
    // translucent fill depends on what was drawn before it.
    SDL_SetRenderDrawBlendMode(renderer_, c.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
    SDL_RenderFillRect(renderer_, &r);
  }
  void Fill(SDL_Color c) { Fill(c, {0, 0, W(), H()}); }

  void Checker(SDL_Rect r, SDL_Color a, SDL_Color b, int cell) {
    for (int y = r.y; y < r.y + r.h; y += cell)
      for (int x = r.x; x < r.x + r.w; x += cell) {
        bool odd = ((x - r.x) / cell + (y - r.y) / cell) % 2;
        // The last column and row are cut to fit: a width of 20 with cells of 8 gives 8, 8 and 4.
        Fill(odd ? a : b, {x, y, std::min(cell, r.x + r.w - x), std::min(cell, r.y + r.h - y)});
      }
  }

  void Draw(SDL_Surface* s, float left, float top) {
    if (!s) return;
    SDL_Texture* t = SDL_CreateTextureFromSurface(renderer_, s);
    if (!t) return;
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    SDL_Rect dst{static_cast<int>(std::lround(left)), static_cast<int>(std::lround(top)), s->w, s->h};
    SDL_RenderCopy(renderer_, t, nullptr, &dst);
    SDL_DestroyTexture(t);
  }

  // Draws a line of text with its top-left corner at (x, y); returns its width.
  int Text(TTF_Font* font, const std::string& text, int x, int y, SDL_Color c) {
    if (!font || text.empty()) return 0;
    SurfacePtr s(TTF_RenderUTF8_Blended(font, text.c_str(), c));
    if (!s) return 0;
    Draw(s.get(), static_cast<float>(x), static_cast<float>(y));
    return s->w;
  }

  bool Save(const fs::path& file) {
    // The renderer may still hold queued draw commands. Presenting carries them out on the
    // surface, and the PNG is written from that surface, so this has to come first.
    SDL_RenderPresent(renderer_);
    if (IMG_SavePNG(surface_.get(), file.string().c_str()) != 0) {
      std::fprintf(stderr, "sheet: cannot write %s: %s\n", file.string().c_str(), IMG_GetError());
      return false;
    }
    std::printf("wrote %s (%d x %d)\n", file.string().c_str(), W(), H());
    return true;
  }

 private:
  SurfacePtr surface_;
  SDL_Renderer* renderer_ = nullptr;
};

// Owns the fonts of the contact, card and table pictures; a null one failed to open. The
// destructor closes them, so the object must be gone before TTF_Quit, and it is passed by
// reference because a copy would close the same fonts twice.
struct Fonts {
  TTF_Font* label = nullptr;
  TTF_Font* small = nullptr;
  TTF_Font* title = nullptr;
  TTF_Font* counter = nullptr;
  ~Fonts() {
    for (TTF_Font* f : {label, small, title, counter})
      if (f) TTF_CloseFont(f);
  }
};

struct Entry {
  std::string folder, name;
  fs::path file;
  SDL_Point size;
};

// Goes one level deep: the folders in byte order, and inside each the sprites in natural order.
// ContactSheet relies on the entries of one folder standing together, since it starts a new
// section whenever the folder changes.
std::vector<Entry> ListSprites(Sprites& sprites, const fs::path& textures) {
  std::vector<std::string> folders;
  std::error_code ec;
  // Given an error code, the iterator comes out empty when the folder cannot be opened instead of
  // throwing, which ends in an empty list.
  for (const auto& d : fs::directory_iterator(textures, ec))
    if (d.is_directory()) folders.push_back(d.path().filename().string());
  std::sort(folders.begin(), folders.end());
  std::vector<Entry> entries;
  for (const auto& folder : folders) {
    std::vector<Entry> here;
    for (const auto& f : fs::directory_iterator(textures / folder, ec)) {
      auto ext = f.path().extension().string();
      if (ext != ".svg" && ext != ".png") continue;
      here.push_back({folder, f.path().stem().string(), f.path(), sprites.DesignSize(f.path())});
    }
    std::sort(here.begin(), here.end(), [](const Entry& a, const Entry& b) { return NaturalLess(a.name, b.name); });
    entries.insert(entries.end(), here.begin(), here.end());
  }
  return entries;
}

const SDL_Color kWhite{255, 255, 255, 255};
const SDL_Color kLabel{225, 230, 235, 255};
const SDL_Color kDim{150, 160, 170, 255};
const SDL_Color kFelt{31, 107, 79, 255};

// Works in two passes because the height of the picture is known only after every sprite has a
// place: the first fills cells and headers, the second paints them on a canvas of that height.
// With no sprites the layout ends at y = 20, and the picture is 1800 x 20.
bool ContactSheet(Sprites& sprites, const fs::path& textures, const fs::path& out, Fonts& fonts) {
  auto entries = ListSprites(sprites, textures);
  constexpr int kSheetW = 1800, kPad = 10, kMaxW = 300, kMaxH = 220, kLabelH = 30, kHeaderH = 34;

  struct Cell {
    const Entry* e;
    int x, y, w, h, sw, sh;  // cell box and sprite pixel size
  };
  std::vector<Cell> cells;
  std::vector<std::pair<std::string, int>> headers;
  int x = kPad, y = kPad, rowH = 0;
  std::string folder;
  for (const auto& e : entries) {
    if (e.folder != folder) {
      if (!folder.empty()) y += rowH + kPad;
      folder = e.folder;
      headers.push_back({folder, y});
      y += kHeaderH;
      x = kPad;
      rowH = 0;
    }
    // Shrink to fit 300 x 220 but never enlarge: a 1000 x 600 sprite gets min(1, 0.3, 0.367) = 0.3
    // and is shown at 300 x 180. The inner max keeps an unreadable 0 x 0 sprite from dividing by
    // zero.
    float fit = std::min({1.0f, kMaxW / static_cast<float>(std::max(e.size.x, 1)),
                          kMaxH / static_cast<float>(std::max(e.size.y, 1))});
    int sw = std::max(1, static_cast<int>(std::lround(e.size.x * fit)));
    int sh = std::max(1, static_cast<int>(std::lround(e.size.y * fit)));
    int labelW = 0, labelH = 0;
    TTF_SizeUTF8(fonts.label, (e.folder + "/" + e.name).c_str(), &labelW, &labelH);
    int w = std::max(sw + 8, labelW + 8);
    int h = sh + 8 + kLabelH;
    if (x + w > kSheetW - kPad) {
      x = kPad;
      y += rowH + kPad;
      rowH = 0;
    }
    cells.push_back({&e, x, y, w, h, sw, sh});
    x += w + kPad;
    rowH = std::max(rowH, h);
  }
  // The last row is not closed by the loop, so its height is added here.
  y += rowH + kPad;

  Canvas canvas(kSheetW, y);
  if (!canvas.Ok()) return false;
  canvas.Fill({38, 42, 48, 255});
  for (const auto& [name, hy] : headers) {
    canvas.Fill({58, 64, 72, 255}, {kPad, hy, kSheetW - 2 * kPad, kHeaderH - 6});
    canvas.Text(fonts.title, "Textures/" + name, kPad + 8, hy + 4, kWhite);
  }
  for (const auto& c : cells) {
    canvas.Checker({c.x, c.y, c.w, c.sh + 8}, {120, 128, 136, 255}, {136, 144, 152, 255}, 8);
    canvas.Draw(sprites.At(c.e->file, c.sw, c.sh), c.x + (c.w - c.sw) / 2.0f, c.y + 4.0f);
    canvas.Text(fonts.label, c.e->folder + "/" + c.e->name, c.x + 4, c.y + c.sh + 9, kLabel);
    std::string size = std::to_string(c.e->size.x) + " x " + std::to_string(c.e->size.y);
    if (c.sw != c.e->size.x) size += "  (shown " + std::to_string(c.sw * 100 / std::max(c.e->size.x, 1)) + "%)";
    canvas.Text(fonts.small, size, c.x + 4, c.y + c.sh + 23, kDim);
  }
  return canvas.Save(out / "contact.png");
}

// Composes cards like the card object: a node at (x, y) design units (y up, relative
// to the picture's origin), a node scale, and a face scale applied to the face's
// three images (the rank image also moves below face scale 0.9).
class CardPainter {
 public:
  CardPainter(Sprites& sprites, Canvas& canvas, float pxPerUnit, float originX, float originY)
      : sprites_(sprites), canvas_(canvas), px_(pxPerUnit), ox_(originX), oy_(originY) {}

  void Face(int suit, int rank, float x, float y, float nodeScale = 1, float faceScale = 1) {
    const char* colour = (suit == 1 || suit == 3) ? "Red" : "Black";
    std::string rankName = std::string("card_") + colour + std::to_string(rank);
    // Ranks 11 to 13 have a suit picture of their own, such as card_spade12; the ranks up to 10
    // share card_spade.
    std::string suitName = std::string("card_") + kSuits[suit] + (rank > 10 ? std::to_string(rank) : "");
    float k = nodeScale * faceScale;
    Image("card_bg", x, y, kCardW * k, kCardH * k);
    bool small = faceScale < 0.9f;
    float rx = small ? kRankSmallX : kRankX, ry = small ? kRankSmallY : kRankY;
    // The offset takes the node scale only, the size takes both. Selected at 1.2, the rank sits
    // 31.2 left of and 52.8 above the centre and measures 43.2 x 31.2; at face scale 0.75 and node
    // scale 1 it measures 27 x 19.5.
    Image(rankName, x + rx * nodeScale, y + ry * nodeScale, kRankW * k, kRankH * k);
    Image(suitName, x + kSuitX * nodeScale, y + kSuitY * nodeScale, kCardW * k, kCardH * k);
  }

  void Back(int index, float x, float y, float nodeScale = 1) {
    Image("bg_cardback_" + std::to_string(index), x, y, kCardW * nodeScale, kCardH * nodeScale, "Setting");
  }

  // Any sprite centred at (x, y), w x h design units.
  void Image(const std::string& name, float x, float y, float w, float h, const std::string& folder = "GameScreen") {
    fs::path file = sprites_.Find(folder, name);
    if (file.empty()) {
      std::fprintf(stderr, "sheet: missing %s/%s\n", folder.c_str(), name.c_str());
      return;
    }
    int pw = static_cast<int>(std::lround(w * px_)), ph = static_cast<int>(std::lround(h * px_));
    // Design y points up and pixel y down, hence the minus. With the origin at 400, 240 the point
    // (-163, 49) lands on pixel (237, 191).
    float cx = ox_ + x * px_, cy = oy_ - y * px_;
    canvas_.Draw(sprites_.At(file, pw, ph), cx - pw / 2.0f, cy - ph / 2.0f);
  }

 private:
  Sprites& sprites_;
  Canvas& canvas_;
  float px_, ox_, oy_;
};

// Draws one layout at the scale px, which applies to everything but the fonts, so the titles look
// smaller beside the cards at 2. y is a cursor that moves down by the height of each section as
// the sections are drawn.
bool CardSheet(Sprites& sprites, const fs::path& out, Fonts& fonts, float px, const std::string& file) {
  // Layout in design units, origin at the top-left, y up (so rows go to negative y).
  const float gapX = 88, rowH = 124;
  const float widthU = 13 * gapX + 40;
  // The terms follow the sections below and come to 1330. The last row of backs starts at -1216
  // and ends at -1326, so a taller section needs its term raised here too, or the bottom is cut
  // off.
  const float heightU = 40 + 4 * rowH + 30 + 100 + 30 + 150 + 30 + 300 + 30 + rowH;
  Canvas canvas(static_cast<int>(widthU * px), static_cast<int>(heightU * px));
  if (!canvas.Ok()) return false;
  canvas.Fill(kFelt);
  if (fs::path felt = sprites.Find("GameScreen", "table_felt"); !felt.empty()) {
    // cover the whole picture, keeping the felt's 5:3 shape
    int w = std::max(canvas.W(), canvas.H() * 5 / 3 + 1);
    // The + 1 above makes up for integer division: for 1184 x 1330 pixels, 1330 * 5 / 3 is 2216,
    // whose height would be 1329 and leave a row bare, while 2217 gives 1330. The overhang is
    // split evenly between the two sides.
    canvas.Draw(sprites.At(felt, w, w * 3 / 5), (canvas.W() - w) / 2.0f, (canvas.H() - w * 3 / 5) / 2.0f);
  }
  CardPainter paint(sprites, canvas, px, 0, 0);
  auto title = [&](const std::string& t, float yU) {
    canvas.Text(fonts.title, t, static_cast<int>(20 * px), static_cast<int>(-yU * px), kWhite);
  };
  float y = -20;
  title("All 52 faces, face scale 1", y + 5);
  y -= 30;
  for (int s = 0; s < 4; ++s) {
    for (int r = 1; r <= 13; ++r) paint.Face(s, r, 20 + gapX * (r - 0.5f), y - kCardH / 2);
    y -= rowH;
  }
  title("Foundation face scale 0.75 (rank at -18.5, 32.6) next to scale 1", y + 5);
  y -= 30;
  for (int i = 0; i < 13; ++i) {
    // Steps of 5 modulo 13 reach each rank once, since 5 and 13 share no factor: 1, 6, 11, 3, 8
    // and so on, while the suits rotate.
    int s = i % 4, r = (i * 5) % 13 + 1;
    float x = 20 + gapX * (i + 0.5f);
    paint.Face(s, r, x, y - 45, 1, 0.75f);
  }
  y -= 100;
  title("Selection scale 1.2", y + 5);
  y -= 30;
  {
    int picks[][2] = {{0, 1}, {1, 12}, {2, 13}, {3, 11}, {1, 10}, {0, 7}, {3, 8}, {2, 3}, {1, 1}, {0, 11}};
    float x = 20 + 55;
    for (auto& p : picks) {
      paint.Face(p[0], p[1], x, y - 70, 1.2f);
      x += 108;
    }
  }
  y -= 150;
  title("Fanned columns: face down 6 apart, face up 22 apart", y + 5);
  y -= 30;
  {
    const int columns[][9] = {
        {0, 13, 12, 11, 10, 9, 8, 7, 6},  // rank runs with alternating colours
        {1, 13, 12, 11, 10, 9, 8, 7, 6},
        {2, 13, 12, 11, 10, 9, 8, 7, 6},
        {3, 13, 12, 11, 10, 9, 8, 7, 6},
        {0, 5, 4, 3, 2, 1, 13, 12, 11},
        {1, 5, 4, 3, 2, 1, 13, 12, 11},
    };
    for (int c = 0; c < 6; ++c) {
      float x = 20 + 40 + c * 98;
      float top = y - kCardH / 2;
      // The columns get 1, 2, 3, 1, 2, 3 face-down cards. top ends one small gap below the last
      // back, which is where the first face-up card goes.
      for (int d = 0; d < c % 3 + 1; ++d) {
        paint.Back(c % 8, x, top);
        top -= kFaceDownGap;
      }
      int suit = columns[c][0];
      for (int k = 1; k < 9; ++k) {
        paint.Face(suit, columns[c][k], x, top);
        suit = (suit + 1) % 4;
        top -= kFaceUpGap;
      }
    }
    // the backs of the eight designs, fanned and alone
    for (int b = 0; b < 8; ++b) paint.Back(b, 20 + 6 * 98 + 40 + b * gapX * 0.7f, y - kCardH / 2 - 20);
  }
  y -= 300;
  title("Backs", y + 5);
  y -= 30;
  for (int b = 0; b < 8; ++b) paint.Back(b, 20 + gapX * (b + 0.5f), y - kCardH / 2);
  return canvas.Save(out / file);
}

// A dealt table on an 800 x 480 window: stock and waste on the left, foundations
// above the columns, counters and buttons on the bars (a plausible layout, for looks).
bool TableMock(Sprites& sprites, const fs::path& out, Fonts& fonts) {
  Canvas canvas(800, 480);
  if (!canvas.Ok()) return false;
  canvas.Fill(kFelt);
  CardPainter paint(sprites, canvas, 1, 400, 240);
  paint.Image("table_felt", 0, 0, 1000, 600);
  paint.Image("bar_top", 0, 220, 1000, 40);
  const float colX0 = -163, colY = 49, gap = 86;
  struct Up {
    int suit, rank;
  };
  const std::vector<std::vector<Up>> faceUp = {
      {{0, 13}, {1, 12}, {2, 11}, {3, 10}, {0, 9}},
      {{1, 9}},
      {{2, 5}, {1, 4}},
      {{3, 12}, {0, 11}, {1, 10}},
      {{0, 1}},
      {{1, 6}, {2, 5}, {3, 4}, {0, 3}},
      {{2, 10}, {1, 9}}};
  for (int c = 0; c < 7; ++c) {
    float x = colX0 + gap * c, y = colY;
    paint.Image("slot_column", x, colY, kCardW, kCardH);
    // Column c has c face-down cards, as in a Klondike deal, so the face-up run of the last column
    // starts 36 units lower than that of the first.
    for (int d = 0; d < c; ++d) {
      paint.Back(0, x, y);
      y -= kFaceDownGap;
    }
    for (const auto& u : faceUp[c]) {
      paint.Face(u.suit, u.rank, x, y);
      y -= kFaceUpGap;
    }
  }
  // foundations: slots at the foundation scale, two of them holding cards
  for (int f = 0; f < 4; ++f) {
    // Above the last four columns. At scale 0.75 a slot is 82.5 high and covers 116.75 to 199.25,
    // between the column tops at 104 and the top bar, which starts at 200.
    float x = colX0 + gap * (f + 3), y = 158;
    paint.Image("slot_foundation", x, y, kCardW * 0.75f, kCardH * 0.75f);
  }
  paint.Face(1, 2, colX0 + gap * 3, 158, 1, 0.75f);
  paint.Face(2, 1, colX0 + gap * 4, 158, 1, 0.75f);
  // stock below, waste above it, three cards fanned
  paint.Image("btn_recycle", -312, -80, kCardW, kCardH);
  paint.Back(0, -312, -80);
  paint.Back(0, -311, -79);
  paint.Face(0, 8, -340, 50);
  paint.Face(3, 12, -320, 50);
  paint.Face(1, 7, -300, 50);
  // selected card and a hint
  paint.Face(0, 6, -240, -180, 1.2f);
  // counters on the top bar
  const char* icons[3] = {"icon_moves", "icon_score", "icon_time"};
  const char* values[3] = {"36", "215", "00:03:27"};
  for (int i = 0; i < 3; ++i) {
    float x = -250 + i * 170;
    paint.Image("counter_bg", x, 221, 140, 30);
    paint.Image(icons[i], x - 52, 221, 22, 22);
    // Text takes the top-left corner in pixels rather than a centre in design units, so the
    // painter's origin is added by hand: 240 - 221 - 10 puts the text at y = 9.
    canvas.Text(fonts.counter, values[i], static_cast<int>(400 + x - 34), static_cast<int>(240 - 221 - 10), kWhite);
  }
  paint.Image("btn_pause", 365, 205, 44, 44);
  // the tool buttons bottom right
  paint.Image("btn_undo", 360, -200, 56, 56);
  paint.Image("btn_hint", 296, -200, 56, 56);
  paint.Image("btn_auto", 232, -200, 56, 56);
  return canvas.Save(out / "table.png");
}

// The screens around the table, with labels set in DejaVu as the game sets them.
class Screen {
 public:
  Screen(Sprites& sprites, Canvas& canvas, float originX, float originY)
      : sprites_(sprites), canvas_(canvas), ox_(originX), oy_(originY) {
    // Clips to the 800 x 480 window centred on the origin, so that a picture larger than the
    // window does not spill into its neighbour on the shared canvas.
    SDL_Rect clip{static_cast<int>(ox_ - 400), static_cast<int>(oy_ - 240), 800, 480};
    canvas_.Clip(&clip);
  }
  // A canvas has one clip rectangle, and this lifts it. Two screens on one canvas must therefore
  // not live at the same time; in ScreensMock each has its own block.
  ~Screen() { canvas_.Clip(nullptr); }
  Screen(const Screen&) = delete;
  Screen& operator=(const Screen&) = delete;

  // A sprite centred at (x, y) design units, at its own size times `scale`.
  void Img(const std::string& folder, const std::string& name, float x, float y, float scale = 1) {
    fs::path file = sprites_.Find(folder, name);
    if (file.empty()) {
      std::fprintf(stderr, "sheet: missing %s/%s\n", folder.c_str(), name.c_str());
      return;
    }
    SDL_Point size = sprites_.DesignSize(file);
    int w = static_cast<int>(std::lround(size.x * scale)), h = static_cast<int>(std::lround(size.y * scale));
    canvas_.Draw(sprites_.At(file, w, h), ox_ + x - w / 2.0f, oy_ - y - h / 2.0f);
  }

  // Text centred at (x, y); light text gets a soft shadow, as the game's labels do.
  void Label(TTF_Font* font, const std::string& text, float x, float y, SDL_Color c, bool left = false) {
    int w = 0, h = 0;
    if (!font || TTF_SizeUTF8(font, text.c_str(), &w, &h) != 0) return;
    int tx = static_cast<int>(ox_ + x - (left ? 0 : w / 2.0f)), ty = static_cast<int>(oy_ - y - h / 2.0f);
    // The shadow goes first so that the text covers it. All three channels must be above 200,
    // which white meets and the ink and green labels do not.
    if (c.r > 200 && c.g > 200 && c.b > 200) canvas_.Text(font, text, tx + 1, ty + 2, {0, 0, 0, 90});
    canvas_.Text(font, text, tx, ty, c);
  }

  // Darkens what has been drawn so far, so it has to come after the backdrop and before the
  // dialog. alpha runs from 0 to 1: 0.5 becomes 127 of 255.
  void Dim(float alpha) {
    canvas_.Fill({0, 0, 0, static_cast<Uint8>(alpha * 255)},
                 {static_cast<int>(ox_ - 400), static_cast<int>(oy_ - 240), 800, 480});
  }

 private:
  Sprites& sprites_;
  Canvas& canvas_;
  float ox_, oy_;
};

struct MockFonts {
  TTF_Font* button = nullptr;
  TTF_Font* body = nullptr;
  TTF_Font* title = nullptr;
  TTF_Font* big = nullptr;
  ~MockFonts() {
    for (TTF_Font* f : {button, body, title, big})
      if (f) TTF_CloseFont(f);
  }
};

// Paints four windows of 800 x 480 on one canvas, centred at (400, 240), (1200, 240), (400, 720)
// and (1200, 720). In each block the calls run back to front, so their order decides which picture
// covers which.
bool ScreensMock(Sprites& sprites, const fs::path& out, const MockFonts& f) {
  Canvas canvas(1600, 960);
  if (!canvas.Ok()) return false;
  canvas.Fill(kFelt);
  const SDL_Color white{255, 255, 255, 255}, ink{35, 48, 58, 255}, tabGreen{62, 145, 93, 255};
  // home page
  {
    Screen h(sprites, canvas, 400, 240);
    h.Img("MenuScreen", "home_bg", 0, 0);
    h.Img("MenuScreen", "logo", 0, 170, 0.75f);
    h.Img("MenuScreen", "stats_board", -190, -36, 0.9f);
    h.Img("MenuScreen", "stats_tabs", -190, 76, 0.9f);
    h.Img("MenuScreen", "stats_select", -260, 76, 0.9f);
    h.Label(f.body, "Draw 1", -260, 76, white);
    h.Label(f.body, "Draw 3", -120, 76, tabGreen);
    const char* icons[] = {"icon_won", "icon_played", "icon_standard", "icon_vegas", "icon_percent"};
    const char* labels[] = {"Games won", "Games played", "Best standard", "Best Vegas", "Win rate"};
    const char* values[] = {"12", "30", "5210", "$-52", "40%"};
    for (int i = 0; i < 5; ++i) {
      float y = 38 - i * 32;
      h.Img("MenuScreen", icons[i], -320, y, 0.8f);
      h.Label(f.body, labels[i], -302, y, ink, true);
      h.Label(f.body, values[i], -80, y, ink);
    }
    h.Img("MenuScreen", "btn_reset", -190, -150, 0.9f);
    h.Img("MenuScreen", "btn_newgame", 200, 70);
    h.Label(f.button, "New Game", 200, 72, white);
    h.Img("MenuScreen", "btn_continue", 200, -18);
    h.Label(f.button, "Continue", 200, -16, white);
    const char* round[] = {"sound", "btn_rate", "btn_more", "btn_email", "btn_setting"};
    for (int i = 0; i < 5; ++i) h.Img("MenuScreen", round[i], 72 + i * 64, -150, 0.85f);
  }
  // pause dialog over the table
  {
    Screen p(sprites, canvas, 1200, 240);
    p.Img("GameScreen", "table_felt", 0, 0);
    p.Dim(0.5f);
    p.Img("TRoot", "panel_medium", 0, -10);
    p.Img("TRoot", "title_ribbon", 0, 140);
    p.Label(f.title, "Paused", 0, 143, white);
    p.Img("TRoot", "btn_green", 0, 70);
    p.Label(f.button, "Resume", 0, 72, white);
    p.Img("TRoot", "btn_blue", 0, -2);
    p.Label(f.button, "New Game", 0, 0, white);
    p.Img("TRoot", "btn_gold", 0, -74);
    p.Label(f.button, "Save & Exit", 0, -72, white);
    p.Img("MenuScreen", "sound_off", 190, -110, 0.8f);
  }
  // mode selection
  {
    Screen m(sprites, canvas, 400, 720);
    m.Img("MenuScreen", "home_bg", 0, 0);
    m.Dim(0.5f);
    m.Img("TRoot", "panel_large", 0, -14);
    m.Img("TRoot", "title_ribbon", 0, 182);
    m.Label(f.title, "New Game", 0, 185, white);
    m.Img("ModeScreen", "draw_one", -90, 98);
    // Drawn over draw_one at the same place; to mark the other mode, this picture moves to x = 90.
    m.Img("ModeScreen", "draw_select", -90, 98);
    m.Img("ModeScreen", "draw_three", 90, 98);
    m.Label(f.body, "Draw 1", -90, 30, ink);
    m.Label(f.body, "Draw 3", 90, 30, ink);
    m.Img("ModeScreen", "chose_one", -150, -16);
    m.Img("ModeScreen", "chose_two_on", 0, -16);
    m.Img("ModeScreen", "chose_three", 150, -16);
    m.Label(f.body, "No score", -150, -14, ink);
    m.Label(f.body, "Standard", 0, -14, white);
    m.Label(f.body, "Vegas", 150, -14, ink);
    m.Img("Setting", "select_b", -100, -76, 0.8f);
    m.Label(f.body, "Winnable deals", -76, -76, ink, true);
    m.Img("TRoot", "btn_grey", -110, -150);
    m.Label(f.button, "Menu", -110, -148, white);
    m.Img("TRoot", "btn_green", 110, -150);
    m.Label(f.button, "Play", 110, -148, white);
  }
  // quit panel with a promoted game
  {
    Screen q(sprites, canvas, 1200, 720);
    q.Img("MenuScreen", "home_bg", 0, 0);
    q.Dim(0.5f);
    q.Img("QuitScreen", "quit_panel", 0, 0);
    q.Img("QuitScreen", "prize_card", 0, 60);
    q.Img("Moregame", "Spiderlane", -160, 62, 1.3f);
    q.Label(f.title, "Spiderlane Solitaire", 60, 118, ink);
    q.Label(f.body, "Two suits, four suits:", 60, 84, ink);
    q.Label(f.body, "spin your web of runs.", 60, 62, ink);
    q.Img("QuitScreen", "btn_get", 60, 14);
    q.Label(f.button, "Get it", 60, 16, white);
    q.Label(f.big, "Leave the table?", 0, -72, ink);
    q.Img("QuitScreen", "btn_stay", -105, -138);
    q.Label(f.button, "Stay", -105, -136, white);
    q.Img("QuitScreen", "btn_quit", 105, -138);
    q.Label(f.button, "Quit", 105, -136, white);
    q.Img("Moregame", "btn_close", 272, 172, 0.8f);
  }
  return canvas.Save(out / "screens.png");
}

}  // namespace

// sheet crop IN X Y W H OUT: cuts a piece out of a picture, to look at it at 1:1.
int Crop(char** argv) {
  SurfacePtr in(IMG_Load(argv[2]));
  if (!in) {
    std::fprintf(stderr, "sheet: cannot load %s\n", argv[2]);
    return 1;
  }
  SDL_Rect r{std::atoi(argv[3]), std::atoi(argv[4]), std::atoi(argv[5]), std::atoi(argv[6])};
  // atoi gives 0 for text that is no number, so a bad width or height ends here with status 2.
  if (r.w <= 0 || r.h <= 0 || r.w > 8192 || r.h > 8192) return 2;
  SurfacePtr piece(SDL_CreateRGBSurfaceWithFormat(0, r.w, r.h, 32, SDL_PIXELFORMAT_ARGB8888));
  if (!piece) return 1;
  SDL_SetSurfaceBlendMode(in.get(), SDL_BLENDMODE_NONE);
  // A rectangle reaching past the picture is allowed: SDL copies the part that overlaps, and the
  // rest of the piece stays transparent.
  SDL_BlitSurface(in.get(), &r, piece.get(), nullptr);
  return IMG_SavePNG(piece.get(), argv[7]) == 0 ? 0 : 1;
}

int main(int argc, char** argv) {
  if (argc == 8 && std::string(argv[1]) == "crop") return Crop(argv);
  fs::path assets = "assets", out = "build/sheets";
  for (int i = 1; i + 1 < argc; i += 2) {
    std::string key = argv[i];
    if (key == "--assets") assets = argv[i + 1];
    else if (key == "--out") out = argv[i + 1];
    else {
      std::fprintf(stderr, "usage: sheet [--assets DIR] [--out DIR]\n");
      return 2;
    }
  }
  // The program name plus whole pairs make an odd count. With --out alone argc is 2: the loop
  // above never runs, and the missing value is caught here.
  if (argc % 2 == 0) {
    std::fprintf(stderr, "usage: sheet [--assets DIR] [--out DIR]\n");
    return 2;
  }
  // No SDL subsystem is asked for, video included, because drawing goes through a software
  // renderer into memory.
  if (SDL_Init(0) != 0 || TTF_Init() != 0) {
    std::fprintf(stderr, "sheet: cannot start SDL: %s\n", SDL_GetError());
    return 1;
  }
  IMG_Init(IMG_INIT_PNG);
  int status = 0;
  {
    // The fonts and sprites live in this block so that they are destroyed before TTF_Quit and
    // SDL_Quit shut down the libraries they came from.
    std::error_code ec;
    fs::create_directories(out, ec);
    Fonts fonts;
    const std::string dir = "/usr/share/fonts/truetype/dejavu/";
    fonts.label = TTF_OpenFont((dir + "DejaVuSans.ttf").c_str(), 12);
    fonts.small = TTF_OpenFont((dir + "DejaVuSans.ttf").c_str(), 10);
    fonts.title = TTF_OpenFont((dir + "DejaVuSans-Bold.ttf").c_str(), 16);
    fonts.counter = TTF_OpenFont((dir + "DejaVuSans-Bold.ttf").c_str(), 15);
    if (!fonts.label || !fonts.small || !fonts.title) std::fprintf(stderr, "sheet: DejaVu fonts missing, no labels\n");
    Sprites sprites(assets / "Textures");
    // A failed picture sets the status, but the others are still attempted. A missing sprite is
    // only reported on stderr and does not change the status.
    if (!ContactSheet(sprites, assets / "Textures", out, fonts)) status = 1;
    if (!CardSheet(sprites, out, fonts, 1, "cards.png")) status = 1;
    if (!CardSheet(sprites, out, fonts, 2, "cards_2x.png")) status = 1;
    if (!TableMock(sprites, out, fonts)) status = 1;
    MockFonts mock;
    mock.button = TTF_OpenFont((dir + "DejaVuSans-Bold.ttf").c_str(), 21);
    mock.body = TTF_OpenFont((dir + "DejaVuSans.ttf").c_str(), 16);
    mock.title = TTF_OpenFont((dir + "DejaVuSans-Bold.ttf").c_str(), 22);
    mock.big = TTF_OpenFont((dir + "DejaVuSans-Bold.ttf").c_str(), 24);
    if (!ScreensMock(sprites, out, mock)) status = 1;
  }
  IMG_Quit();
  TTF_Quit();
  SDL_Quit();
  return status;
}
