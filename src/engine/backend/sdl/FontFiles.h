#pragma once
// Which font files the texts are drawn with. Texts are laid out for DejaVu Sans, so
// fontconfig is asked for that family, and a match of another family is refused (its
// metrics would break the layouts); without DejaVu the game's own fallback font in
// the assets (DejaVu's outlines and metrics under another name) is used.
#include <string>

namespace engine {

class FontFiles {
public:
    // fontconfig's DejaVu Sans (Book or Bold), else the assets' fallback file.
    static std::string Find(bool bold);
    // One weight of `family` through fontconfig; "" when fontconfig has no such family.
    static std::string Lookup(const std::string& family, bool bold);
    // The fallback shipped with the game: <assets>/Fonts/CardmereSans[-Bold].ttf.
    static std::string Fallback(bool bold);
};

} // namespace engine
