// What a downloaded catalogue bundle can cost a frame: refusing bombs from their
// headers, and loading the largest bundle the catalogue accepts and decoding all its
// pictures at once (what the first frame of the more-games list can ask for). The goal
// is that no frame spends more than 50 ms on any download.
#include <benchmark/benchmark.h>

#include <SDL.h>
#include <SDL_image.h>
#include <zip.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Log.h"
#include "engine/resources/Bundle.h"
#include "promo/MoreGameManager.h"

namespace {

using Entries = std::vector<std::pair<std::string, std::string>>;

std::string Zip(const Entries& entries) {
    zip_error_t err;
    zip_error_init(&err);
    zip_source_t* src = zip_source_buffer_create(nullptr, 0, 0, &err);
    zip_source_keep(src);
    zip_t* za = zip_open_from_source(src, ZIP_TRUNCATE, &err);
    for (const auto& [name, bytes] : entries)
        zip_file_add(za, name.c_str(), zip_source_buffer(za, bytes.data(), bytes.size(), 0), ZIP_FL_OVERWRITE);
    zip_close(za);
    std::string out;
    zip_source_open(src);
    zip_source_seek(src, 0, SEEK_END);
    out.resize(static_cast<size_t>(zip_source_tell(src)));
    zip_source_seek(src, 0, SEEK_SET);
    zip_source_read(src, out.data(), out.size());
    zip_source_close(src);
    zip_source_free(src);
    return out;
}

// A PNG of w x h pixels: noise in the low bits of a pattern, so that it packs under
// the catalogue's 1 MB an entry and still decodes slowly.
std::string NoisePng(int w, int h) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    std::mt19937 r(7);
    auto* p = static_cast<uint32_t*>(s->pixels);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) p[y * w + x] = ((x ^ y) * 0x010203u) | (r() & 0x00000101u) | 0xFF000000u;
    const std::string file = "/tmp/cardmere-bench-noise.png";
    IMG_SavePNG(s, file.c_str());
    SDL_FreeSurface(s);
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// A PNG header that declares w x h pixels.
std::string DeclaredPng(uint32_t w, uint32_t h) {
    std::string png = NoisePng(1, 1);
    for (int i = 0; i < 4; ++i) {
        png[16 + i] = static_cast<char>(w >> (24 - 8 * i));
        png[20 + i] = static_cast<char>(h >> (24 - 8 * i));
    }
    return png;
}

const std::string& Bomb(int kind) {
    static std::vector<std::string> bombs = [] {
        std::vector<std::string> b;
        Entries many, zeros, pictures;
        for (int i = 0; i < 300; ++i) many.emplace_back("e" + std::to_string(i), "x");
        for (int i = 0; i < 60; ++i) zeros.emplace_back("z" + std::to_string(i), std::string(1u << 20, '\0'));
        for (int i = 0; i < 4; ++i) pictures.emplace_back("p" + std::to_string(i) + ".png", DeclaredPng(8192, 8192));
        b.push_back(Zip(many));
        b.push_back(Zip(zeros));
        b.push_back(Zip(pictures));
        return b;
    }();
    return bombs[static_cast<size_t>(kind)];
}

void BM_CatalogueBombRefused(benchmark::State& state) {
    const std::string& bytes = Bomb(static_cast<int>(state.range(0)));
    engine::Log::SetSink([](engine::LogType, std::string_view) {});
    for (auto _ : state) {
        std::string why;
        auto b = engine::Bundle::FromBytes(bytes, MoreGameManager::BundleLimits(), &why);
        if (b) state.SkipWithError("a bomb was loaded");
        benchmark::DoNotOptimize(why);
    }
    state.SetLabel(std::to_string(bytes.size()) + " bytes on the wire");
}
// 0: 300 entries; 1: 60 MB of zeros; 2: four pictures of 8192 x 8192.
BENCHMARK(BM_CatalogueBombRefused)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

// The largest bundle the catalogue takes: its pictures at the pixel limit, as noise.
void BM_LargestCatalogueBundleLoadedAndDecoded(benchmark::State& state) {
    const auto limits = MoreGameManager::BundleLimits();
    Entries entries;
    const int side = 512;
    const int count = static_cast<int>(limits.maxTotalPixels / (side * side));
    for (int i = 0; i < count; ++i) entries.emplace_back("p" + std::to_string(i) + ".png", NoisePng(side, side));
    entries.emplace_back("English.json", "{}");
    const std::string bytes = Zip(entries);
    for (auto _ : state) {
        auto b = engine::Bundle::FromBytes(bytes, limits);
        if (!b) {
            std::string why;
            engine::Bundle::FromBytes(bytes, limits, &why);
            state.SkipWithError(why.c_str());
            break;
        }
        for (int i = 0; i < count; ++i) {
            auto sprite = b->GetSprite("p" + std::to_string(i));
            SDL_RWops* rw = SDL_RWFromConstMem(sprite->Bytes().data(), static_cast<int>(sprite->Bytes().size()));
            SDL_Surface* s = IMG_LoadTyped_RW(rw, 1, "PNG");
            benchmark::DoNotOptimize(s);
            SDL_FreeSurface(s);
        }
    }
    state.SetLabel(std::to_string(count) + " pictures of " + std::to_string(side) + " x " + std::to_string(side) + ", " +
                   std::to_string(bytes.size() >> 10) + " KB");
}
BENCHMARK(BM_LargestCatalogueBundleLoadedAndDecoded)->Unit(benchmark::kMillisecond);

} // namespace
