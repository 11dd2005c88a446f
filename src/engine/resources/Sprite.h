#pragma once
// A picture the renderer can draw: SVG (rasterised at whatever pixel scale it is
// drawn at) or PNG (drawn from its pixels). The size is measured from the file's
// header, so it is known without a renderer (headless runs, layout).
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Math.h"

namespace engine {

class Sprite {
public:
    enum class Format { Svg, Png };

    // Measures the picture. Null, with one log line naming `origin`, when the bytes are
    // not a picture of that format or its size is unusable.
    //   name    what lookups use (file name without extension)
    //   folder  the folder key ("GameScreen" for "Textures/GameScreen"), empty for bundles
    //   origin  file path or "bundle entry" text, for log lines
    //   pixelsPerUnit   PNG only: pixels per design unit (1: a 100 px PNG is 100 units)
    static std::shared_ptr<Sprite> FromBytes(std::string name, std::string folder, Format format,
                                             std::shared_ptr<const std::string> bytes, std::string origin,
                                             float pixelsPerUnit = 1.0f);
    // Reads and measures a .svg or .png file; the name is the file name without extension.
    static std::shared_ptr<Sprite> FromFile(const std::string& path, std::string folder);
    // The picture's size in pixels from its header (PNG) or root element (SVG), without
    // decoding it; nullopt when the bytes are not a picture of that format.
    static std::optional<Vec2> Measure(Format format, const std::string& bytes);
    // Svg or Png from a file name's extension (case-insensitive), else nullopt.
    static std::optional<Format> FormatOf(std::string_view fileName);

    const std::string& Name() const { return name_; }
    const std::string& Folder() const { return folder_; }
    // Size in design units.
    Vec2 Size() const { return size_; }
    Format GetFormat() const { return format_; }
    const std::string& Origin() const { return origin_; }
    const std::string& Bytes() const { return *bytes_; }
    // Unique per sprite object in this process; renderers key their texture caches on it.
    std::uint64_t Id() const { return id_; }

    // Largest picture accepted, in pixels: a side, and width x height (a picture is
    // decoded whole before it is scaled, so the area bounds its memory and time).
    static constexpr float kMaxPixels = 8192;
    static constexpr double kMaxArea = 4096.0 * 4096.0;

private:
    Sprite() = default;
    std::string name_;
    std::string folder_;
    std::string origin_;
    Format format_ = Format::Svg;
    Vec2 size_{};
    std::shared_ptr<const std::string> bytes_;
    std::uint64_t id_ = 0;
};

} // namespace engine
