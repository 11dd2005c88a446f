#pragma once
// The scene drawn by SDL's software renderer into a plain surface: no video system,
// no display. The headless backend's pictures come from here.
#include <memory>
#include <string>

namespace engine {

class SdlRenderer;

class SdlOffscreen {
public:
    SdlOffscreen();
    ~SdlOffscreen();
    SdlOffscreen(const SdlOffscreen&) = delete;
    SdlOffscreen& operator=(const SdlOffscreen&) = delete;

    // Draws the current scene at w x h pixels (a new surface when the size changed).
    bool Render(int w, int h, std::string& error);
    // The last picture drawn as PNG bytes, encoded in memory so that a failing disk
    // can be told apart from a failing encoder.
    bool EncodePng(std::string& bytes, std::string& error) const;
    // Textures the renderer holds (0 before the first picture).
    int SpriteTextureCount() const;
    int TextTextureCount() const;

private:
    struct Surface;
    std::unique_ptr<Surface> surface_;
};

} // namespace engine
