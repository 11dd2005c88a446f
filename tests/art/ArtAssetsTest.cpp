// The sprite and sound set: every name the game and its layouts look up exists, every
// SVG rasterises with SDL_image (whose nanosvg ignores what it does not know, so
// unsupported elements are refused here), and every clip is 16-bit PCM at matched
// loudness. No display or audio device is needed.
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

const fs::path kAssets = fs::path(CARDMERE_SOURCE_DIR) / "assets";

// Lets SurfacePtr free a surface on every way out, including the early return of a failed ASSERT.
struct SurfaceDeleter {
  void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

// Reads in binary so that WAV bytes arrive unchanged. A file that can't be opened gives an empty
// string, which ParseWav then rejects as too short.
std::string ReadAll(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

struct Sized {
  std::string folder, name;
  int w, h;  // design units; 0 when any size will do
};

// Every sprite of the set, by folder, with the size the layouts are built on.
std::vector<Sized> RequiredSprites() {
  std::vector<Sized> list;
  const std::string g = "GameScreen";
  list.push_back({g, "card_bg", 80, 110});
  // Ranks run from 1 (ace) to 13 (king) in two colours, so 26 rank images serve all four suits.
  for (int r = 1; r <= 13; ++r) {
    list.push_back({g, "card_Black" + std::to_string(r), 36, 26});
    list.push_back({g, "card_Red" + std::to_string(r), 36, 26});
  }
  for (const char* suit : {"spade", "heart", "club", "diamond"}) {
    list.push_back({g, std::string("card_") + suit, 80, 110});
    // Jack, queen and king have an image per suit; lower ranks share the plain suit image pushed
    // just above.
    for (int r = 11; r <= 13; ++r) list.push_back({g, std::string("card_") + suit + std::to_string(r), 80, 110});
  }
  for (const char* n : {"slot_column", "slot_foundation", "btn_recycle", "recycle_off"}) list.push_back({g, n, 80, 110});
  for (const char* n : {"btn_undo", "btn_hint", "btn_pause", "btn_redo"}) list.push_back({g, n, 60, 60});
  list.push_back({g, "btn_auto", 64, 64});
  for (const char* n : {"icon_moves", "icon_score", "icon_time"}) list.push_back({g, n, 24, 24});
  list.push_back({g, "counter_bg", 140, 32});
  list.push_back({g, "table_felt", 1000, 600});
  list.push_back({g, "bar_top", 1000, 40});
  list.push_back({g, "bar_bottom", 1000, 72});

  const std::string m = "MenuScreen";
  for (const char* n : {"sound", "sound_off", "btn_rate", "btn_more", "btn_email", "btn_setting"})
    list.push_back({m, n, 64, 64});
  list.push_back({m, "btnbg2", 120, 44});
  list.push_back({m, "btn_newgame", 260, 70});
  list.push_back({m, "btn_continue", 260, 70});
  list.push_back({m, "home_bg", 1000, 600});
  list.push_back({m, "logo", 460, 170});
  list.push_back({m, "stats_board", 360, 300});
  list.push_back({m, "stats_tabs", 316, 44});
  list.push_back({m, "stats_select", 154, 38});
  list.push_back({m, "btn_reset", 44, 44});
  for (const char* n : {"icon_won", "icon_played", "icon_standard", "icon_vegas", "icon_percent"})
    list.push_back({m, n, 28, 28});

  const std::string s = "Setting";
  for (int i = 0; i < 8; ++i) list.push_back({s, "bg_cardback_" + std::to_string(i), 80, 110});
  list.push_back({s, "select_a", 44, 44});
  list.push_back({s, "select_b", 44, 44});
  list.push_back({s, "cardback_select", 96, 126});
  list.push_back({s, "setting_panel", 640, 440});

  const std::string md = "ModeScreen";
  for (const char* n : {"chose_one", "chose_two", "chose_three", "chose_one_on", "chose_two_on", "chose_three_on"})
    list.push_back({md, n, 150, 52});
  list.push_back({md, "draw_one", 150, 110});
  list.push_back({md, "draw_three", 150, 110});
  list.push_back({md, "draw_select", 158, 118});

  const std::string mg = "Moregame";
  for (const char* n : {"Spiderlane", "FreecellCove", "PyramidDawn", "GolfOrchard"}) {
    list.push_back({mg, n, 120, 120});
    // Each of these names needs two sprites in different folders: the square one here and the wide
    // one with "Promo" appended.
    list.push_back({"RecommendGame", std::string(n) + "Promo", 400, 200});
  }
  list.push_back({mg, "more_panel", 660, 440});
  list.push_back({mg, "row_bg", 600, 110});
  list.push_back({mg, "btn_download", 120, 44});
  list.push_back({mg, "badge_new", 56, 26});
  list.push_back({mg, "btn_close", 52, 52});

  const std::string q = "QuitScreen";
  list.push_back({q, "quit_panel", 600, 400});
  list.push_back({q, "prize_card", 520, 200});
  for (const char* n : {"btn_quit", "btn_stay", "btn_get"}) list.push_back({q, n, 180, 56});

  const std::string t = "TRoot";
  list.push_back({t, "panel_large", 620, 400});
  list.push_back({t, "panel_medium", 520, 320});
  list.push_back({t, "panel_small", 420, 240});
  list.push_back({t, "title_ribbon", 340, 64});
  for (const char* c : {"green", "blue", "red", "gold", "grey"}) {
    list.push_back({t, std::string("btn_") + c, 200, 60});
    list.push_back({t, std::string("btn_") + c + "_small", 140, 48});
  }
  list.push_back({t, "btn_close", 52, 52});
  list.push_back({t, "spinner", 80, 80});
  list.push_back({t, "white", 8, 8});
  list.push_back({t, "badge_record", 150, 62});
  list.push_back({t, "win_trophy", 170, 140});
  list.push_back({t, "gameover_icon", 130, 110});
  list.push_back({t, "rate_stars", 260, 52});
  list.push_back({t, "alert_icon", 90, 90});
  return list;
}

// Tries .svg before .png, so the SVG wins if both exist. An empty path means neither does; callers
// either test for it or let RenderSvg fail on it.
fs::path SpriteFile(const std::string& folder, const std::string& name) {
  for (const char* ext : {".svg", ".png"}) {
    fs::path p = kAssets / "Textures" / folder / (name + ext);
    if (fs::exists(p)) return p;
  }
  return {};
}

// Rasterises at exactly w x h pixels and returns null if the file can't be opened or drawn. The
// result is converted to ARGB8888 because Alpha reads pixels in that layout only.
SurfacePtr RenderSvg(const fs::path& file, int w, int h) {
  SDL_RWops* rw = SDL_RWFromFile(file.string().c_str(), "rb");
  if (!rw) return nullptr;
  SurfacePtr s(IMG_LoadSizedSVG_RW(rw, w, h));
  // The loader leaves the stream open, so it is closed here, before the null check, to cover the
  // failure path too.
  SDL_RWclose(rw);
  if (!s) return nullptr;
  return SurfacePtr(SDL_ConvertSurfaceFormat(s.get(), SDL_PIXELFORMAT_ARGB8888, 0));
}

// Needs an ARGB8888 surface and coordinates inside it. Rows are stepped in bytes by pitch, which
// can be larger than width * 4, and only then read as 32-bit pixels. Alpha is the top byte:
// 0x80FF0000 >> 24 gives 0x80, which is 128.
uint8_t Alpha(SDL_Surface* s, int x, int y) {
  auto* row = static_cast<uint8_t*>(s->pixels) + y * s->pitch;
  uint32_t px = reinterpret_cast<uint32_t*>(row)[x];
  return static_cast<uint8_t>(px >> 24);
}

// Starts SDL once for the whole suite with no subsystem running. Drawing to surfaces needs none,
// and the mixer test starts audio for itself.
class ArtAssets : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // The dummy drivers must be chosen before a subsystem starts, as SDL picks its driver then.
    // The final 1 overrides a value already set in the environment.
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    ASSERT_EQ(SDL_Init(0), 0) << SDL_GetError();
  }
  static void TearDownTestSuite() { SDL_Quit(); }
};

TEST_F(ArtAssets, EverySpriteTheGameNamesExistsAtItsDesignSize) {
  for (const auto& s : RequiredSprites()) {
    SCOPED_TRACE(s.folder + "/" + s.name);
    fs::path file = SpriteFile(s.folder, s.name);
    // A missing or unreadable sprite ends the test at once, while wrong sizes are collected across
    // the whole list.
    ASSERT_FALSE(file.empty()) << "missing sprite";
    // Loaded without a requested size, an SVG comes out at the size it declares, so the pixel size
    // can be compared with the design units.
    SurfacePtr natural(IMG_Load(file.string().c_str()));
    ASSERT_TRUE(natural) << IMG_GetError();
    EXPECT_EQ(natural->w, s.w);
    EXPECT_EQ(natural->h, s.h);
  }
}

// Compares names without their extension: a.svg and a.png in one folder count as a duplicate,
// because SpriteFile would return the SVG and the PNG would never be seen.
TEST_F(ArtAssets, NamesAreUniqueInEachFolder) {
  for (const auto& dir : fs::directory_iterator(kAssets / "Textures")) {
    if (!dir.is_directory()) continue;
    std::set<std::string> seen;
    for (const auto& f : fs::directory_iterator(dir.path())) {
      auto ext = f.path().extension().string();
      if (ext != ".svg" && ext != ".png") continue;
      EXPECT_TRUE(seen.insert(f.path().stem().string()).second)
          << dir.path().filename().string() << "/" << f.path().stem().string() << " twice";
    }
  }
}

// Each SVG states its size in design units, uses only what nanosvg draws, and renders
// at 1x and 2x at exactly the requested size.
TEST_F(ArtAssets, EverySvgIsPlainAndRendersAtOneAndTwoTimes) {
  // Matches only when width, height and viewBox stand in this order, one space apart, with the
  // viewBox starting at 0 0. Groups 1 and 2 are the size, 3 and 4 the viewBox extent: width="80"
  // height="110" viewBox="0 0 80 110" passes.
  const std::regex header(R"re(<svg [^>]*width="([0-9.]+)" height="([0-9.]+)" viewBox="0 0 ([0-9.]+) ([0-9.]+)")re");
  const std::vector<std::string> refused = {"<text", "<use", "<symbol", "<style", "<filter", "<mask",
                                            "<clipPath", "<pattern", "<image", "<foreignObject"};
  int count = 0;
  for (const auto& entry : fs::recursive_directory_iterator(kAssets / "Textures")) {
    if (entry.path().extension() != ".svg") continue;
    ++count;
    SCOPED_TRACE(entry.path().string());
    std::string text = ReadAll(entry.path());
    std::smatch m;
    ASSERT_TRUE(std::regex_search(text, m, header)) << "no width, height and matching viewBox";
    // The numbers are compared as text, so "80" against "80.0" fails even though the values are
    // equal.
    EXPECT_EQ(m[1].str(), m[3].str());
    EXPECT_EQ(m[2].str(), m[4].str());
    for (const auto& tag : refused) EXPECT_EQ(text.find(tag), std::string::npos) << tag;
    // Fractional sizes are rounded to whole pixels before scaling: 79.6 becomes 80, and 160 at 2x.
    int w = static_cast<int>(std::lround(std::stod(m[1].str())));
    int h = static_cast<int>(std::lround(std::stod(m[2].str())));
    for (int scale : {1, 2}) {
      SurfacePtr s = RenderSvg(entry.path(), w * scale, h * scale);
      ASSERT_TRUE(s) << IMG_GetError();
      EXPECT_EQ(s->w, w * scale);
      EXPECT_EQ(s->h, h * scale);
      // One pixel that isn't fully transparent is enough, and finding it ends both loops.
      bool ink = false;
      SDL_LockSurface(s.get());
      for (int y = 0; y < s->h && !ink; y += 1)
        for (int x = 0; x < s->w && !ink; x += 1) ink = Alpha(s.get(), x, y) > 0;
      SDL_UnlockSurface(s.get());
      EXPECT_TRUE(ink) << "renders blank at " << scale << "x";
    }
  }
  // Keeps the test from passing on a folder with hardly any SVGs in it, where the loop would check
  // next to nothing.
  EXPECT_GT(count, 100);
}

// When cards are fanned 22 units apart only their top band shows: the rank (left) and
// the suit pip (right) must both be drawn there, on every face.
TEST_F(ArtAssets, RankAndPipShowInTheTopBandOfEveryFace) {
  // Images are drawn at twice the design size, so pixel coordinates are divided by kScale to get
  // back to card units. kBand is in card units.
  constexpr int kScale = 2, kBand = 22;
  // rank image: 36 x 26 centred 14 units from the card's left, 11 from its top
  const int rankLeft = 14 - 18, rankTop = 11 - 13;
  for (const char* colour : {"Black", "Red"}) {
    for (int r = 1; r <= 13; ++r) {
      std::string name = std::string("card_") + colour + std::to_string(r);
      SCOPED_TRACE(name);
      SurfacePtr s = RenderSvg(SpriteFile("GameScreen", name), 36 * kScale, 26 * kScale);
      ASSERT_TRUE(s);
      // left and right start beyond any possible card coordinate so that the first inked pixel
      // replaces them. A blank image leaves them there but fails on inkRows.
      int inkRows = 0, left = 99, right = -99;
      for (int y = 0; y < s->h; ++y) {
        bool row = false;
        for (int x = 0; x < s->w; ++x)
          if (Alpha(s.get(), x, y) > 128) {
            row = true;
            // The rank image starts at card x = 14 - 18 = -4, so pixel 14 lies at -4 + 14 / 2 = 3,
            // the leftmost column allowed below.
            int cardX = rankLeft + x / kScale;
            left = std::min(left, cardX);
            right = std::max(right, cardX);
          }
        // With rankTop at -2, pixel row 47 maps to -2 + 23 = 21 and still counts, while row 48
        // maps to 22 and lies under the next card.
        if (row && rankTop + y / kScale < kBand) ++inkRows;
      }
      // 15 * 2 = 30 inked pixel rows, which is 15 card units of visible glyph.
      EXPECT_GE(inkRows, 15 * kScale) << "the glyph must stand in the band";
      EXPECT_GE(left, 3) << "too close to the rounded corner";
      EXPECT_LE(right, 32) << "runs into the pip";
    }
  }
  for (const char* suit : {"spade", "heart", "club", "diamond"}) {
    // The empty tail selects the plain suit image; the others are the jack, queen and king.
    for (const std::string& tail : {std::string(), std::string("11"), std::string("12"), std::string("13")}) {
      std::string name = std::string("card_") + suit + tail;
      SCOPED_TRACE(name);
      SurfacePtr s = RenderSvg(SpriteFile("GameScreen", name), 80 * kScale, 110 * kScale);
      ASSERT_TRUE(s);
      // Splits the band at card x = 52. Solid pixels to the right belong to the pip; those to the
      // left would cover the rank image, so not one is allowed. Alpha of 128 or less is ignored,
      // which lets soft edges through.
      int pip = 0, stray = 0;
      for (int y = 0; y < kBand * kScale; ++y)
        for (int x = 0; x < s->w; ++x)
          if (Alpha(s.get(), x, y) > 128) (x >= 52 * kScale ? pip : stray)++;
      // An area, so the scale enters twice: more than 60 * 2 * 2 = 240 pixels.
      EXPECT_GT(pip, 60 * kScale * kScale) << "no pip in the top right";
      EXPECT_EQ(stray, 0) << "the suit image covers the rank";
    }
  }
}

// The samples are decoded as 16-bit whatever the header says, so they mean something only once
// bits and format have been checked.
struct Wav {
  int channels = 0, rate = 0, bits = 0, format = 0;
  std::vector<int16_t> samples;
};

// Walks the RIFF chunks and keeps the format fields and the samples. Returns false for a wrong
// signature, a chunk that runs past the end, no usable "fmt " chunk or no samples. Samples are
// appended, so pass a fresh Wav.
bool ParseWav(const std::string& bytes, Wav& wav) {
  // Little-endian read. Each char goes through uint8_t first, because a signed char of 0x80 or
  // more would otherwise fill the upper bits with ones. Bytes 44 AC 00 00 give 0xAC44 = 44100.
  auto u32 = [&](size_t at) {
    return static_cast<uint32_t>(static_cast<uint8_t>(bytes[at])) |
           static_cast<uint32_t>(static_cast<uint8_t>(bytes[at + 1])) << 8 |
           static_cast<uint32_t>(static_cast<uint8_t>(bytes[at + 2])) << 16 |
           static_cast<uint32_t>(static_cast<uint8_t>(bytes[at + 3])) << 24;
  };
  auto u16 = [&](size_t at) {
    return static_cast<uint16_t>(static_cast<uint8_t>(bytes[at]) | static_cast<uint8_t>(bytes[at + 1]) << 8);
  };
  if (bytes.size() < 12 || bytes.compare(0, 4, "RIFF") != 0 || bytes.compare(8, 4, "WAVE") != 0) return false;
  size_t at = 12;
  bool haveFormat = false;
  // A chunk is a 4-byte id, a 4-byte size and then the body. Fewer than 8 bytes left can't hold a
  // header and end the walk.
  while (at + 8 <= bytes.size()) {
    std::string id = bytes.substr(at, 4);
    size_t size = u32(at + 4);
    size_t body = at + 8;
    // Must come before the body is read: the lambdas index into bytes without checking the range.
    if (body + size > bytes.size()) return false;
    // The fields below reach up to body + 15, hence the minimum of 16. Other chunks fall through
    // and are skipped.
    if (id == "fmt " && size >= 16) {
      wav.format = u16(body);
      wav.channels = u16(body + 2);
      wav.rate = static_cast<int>(u32(body + 4));
      wav.bits = u16(body + 14);
      haveFormat = true;
    } else if (id == "data") {
      // The i + 1 bound drops a lone last byte when the size is odd.
      for (size_t i = 0; i + 1 < size; i += 2) wav.samples.push_back(static_cast<int16_t>(u16(body + i)));
    }
    // RIFF pads chunks to an even length, so a body of 5 bytes takes up 6.
    at = body + size + (size & 1);
  }
  return haveFormat && !wav.samples.empty();
}

// Returns the highest mean power of any 2205-sample window, 50 ms at 44100 Hz, in dB relative to
// full scale. A constant level of half scale has a mean square of 0.25, which gives about -6 dB.
double LoudestWindowDb(const std::vector<int16_t>& x, bool loop) {
  size_t w = std::min<size_t>(2205, x.size());
  double sum = 0, best = 0;
  // A looping clip is read w samples past its end, wrapping to the start, so that windows across
  // the seam are measured too.
  size_t n = x.size(), end = loop ? n + w : n;
  for (size_t i = 0; i < end; ++i) {
    double v = x[i % n] / 32768.0;
    sum += v * v;
    // Once the window is full, the sample that leaves it is subtracted, so the sum covers the last
    // w samples without being added up again.
    if (i >= w) {
      double o = x[(i - w) % n] / 32768.0;
      sum -= o * o;
    }
    // The first full window ends at i = w - 1. A clip shorter than 2205 samples has w equal to its
    // length and is measured as one window.
    if (i + 1 >= w) best = std::max(best, sum / w);
  }
  // The floor avoids the logarithm of zero; silence comes out as -120 dB.
  return 10 * std::log10(std::max(best, 1e-12));
}

TEST_F(ArtAssets, EverySoundIsShortPcmAtMatchedLoudness) {
  // Accepted length in seconds, and whether the clip is repeated, which decides how its ends are
  // checked.
  struct Clip {
    const char* name;
    double minSeconds, maxSeconds;
    bool loop;
  };
  const Clip clips[] = {
      {"buttonclick", 0.03, 0.12, false}, {"putcard", 0.05, 0.15, false},  {"dealone", 0.03, 0.1, false},
      {"collectcard", 0.15, 0.4, false},  {"hintgame", 0.2, 0.5, false},  {"wingame", 1.0, 2.0, false},
      {"lostgame", 0.8, 1.6, false},      {"shuffle", 0.5, 2.0, true},
  };
  for (const auto& c : clips) {
    SCOPED_TRACE(c.name);
    fs::path file = kAssets / "Sounds" / (std::string(c.name) + ".wav");
    Wav wav;
    ASSERT_TRUE(ParseWav(ReadAll(file), wav)) << "not a readable WAV";
    EXPECT_EQ(wav.format, 1);
    EXPECT_EQ(wav.channels, 1);
    EXPECT_EQ(wav.bits, 16);
    EXPECT_EQ(wav.rate, 44100);
    // Dividing by 44100 gives seconds only for one channel at that rate, which the checks above
    // establish.
    double seconds = wav.samples.size() / 44100.0;
    EXPECT_GE(seconds, c.minSeconds);
    EXPECT_LE(seconds, c.maxSeconds);
    int peak = 0;
    // Widened to int first, since the magnitude of -32768 doesn't fit in int16_t.
    for (int16_t v : wav.samples) peak = std::max(peak, std::abs(static_cast<int>(v)));
    EXPECT_LE(peak, 29300) << "peaks above -1 dBFS";
    // The loudest 50 ms must lie between -19.5 and -16.5 dB, so that no clip stands out against
    // the others.
    EXPECT_NEAR(LoudestWindowDb(wav.samples, c.loop), -18.0, 1.5);
    if (c.loop) {
      // the seam is no bigger a step than the clip takes elsewhere
      std::vector<int> steps;
      for (size_t i = 1; i < wav.samples.size(); ++i) steps.push_back(std::abs(wav.samples[i] - wav.samples[i - 1]));
      std::sort(steps.begin(), steps.end());
      int seam = std::abs(wav.samples.front() - wav.samples.back());
      // The jump from last to first sample may not exceed the 99.9th percentile of the steps. For
      // 22050 samples there are 22049 steps and the index is 22026, which leaves the 22 largest
      // out of the limit.
      EXPECT_LE(seam, steps[steps.size() * 999 / 1000]);
    } else {
      // A clip played once must begin and end near zero, as a sudden jump from silence is heard as
      // a click. 64 is about 0.2% of full scale.
      EXPECT_LE(std::abs(wav.samples.front()), 64) << "starts with a click";
      EXPECT_LE(std::abs(wav.samples.back()), 64) << "ends with a click";
    }
  }
}

// The device has to be open before Mix_LoadWAV, which converts each clip to the device's format.
// Chunks are freed before the mixer closes, and the audio subsystem stops last.
TEST_F(ArtAssets, EverySoundLoadsWithTheMixer) {
  ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_AUDIO), 0) << SDL_GetError();
  ASSERT_EQ(Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024), 0) << Mix_GetError();
  int count = 0;
  for (const auto& f : fs::directory_iterator(kAssets / "Sounds")) {
    if (f.path().extension() != ".wav") continue;
    ++count;
    Mix_Chunk* chunk = Mix_LoadWAV(f.path().string().c_str());
    EXPECT_NE(chunk, nullptr) << f.path() << ": " << Mix_GetError();
    if (chunk) Mix_FreeChunk(chunk);
  }
  // Matches the eight clips listed in the loudness test; a new sound has to be added there and
  // counted here.
  EXPECT_EQ(count, 8);
  Mix_CloseAudio();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

}  // namespace
