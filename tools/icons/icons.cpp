// icons: renders the game's SVG icon as square PNGs for the desktop icon theme.
//
//   icons <icon.svg> <out-dir> <size>...   writes <out-dir>/<size>x<size>/<name>.png
//
// The same rasteriser as the game's sprites, so the PNGs look like the SVG in the game.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <SDL.h>
#include <SDL_image.h>

int main(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: icons <icon.svg> <out-dir> <size>...\n");
        return 2;
    }
    namespace fs = std::filesystem;
    const fs::path svg = argv[1];
    const fs::path outDir = argv[2];
    const std::string name = svg.stem().string();
    for (int i = 3; i < argc; ++i) {
        const int size = std::atoi(argv[i]);
        if (size < 8 || size > 2048) {
            std::fprintf(stderr, "icons: bad size %s\n", argv[i]);
            return 2;
        }
        SDL_RWops* rw = SDL_RWFromFile(svg.c_str(), "rb");
        SDL_Surface* surf = rw ? IMG_LoadSizedSVG_RW(rw, size, size) : nullptr;
        if (rw) SDL_RWclose(rw);
        if (!surf) {
            std::fprintf(stderr, "icons: cannot render %s: %s\n", svg.c_str(), IMG_GetError());
            return 1;
        }
        const std::string dim = std::to_string(size) + "x" + std::to_string(size);
        const fs::path dir = outDir / dim;
        std::error_code ec;
        fs::create_directories(dir, ec);
        const fs::path out = dir / (name + ".png");
        const int saved = IMG_SavePNG(surf, out.c_str());
        SDL_FreeSurface(surf);
        if (saved != 0) {
            std::fprintf(stderr, "icons: cannot write %s: %s\n", out.c_str(), IMG_GetError());
            return 1;
        }
    }
    return 0;
}
