/*
 * Measures SVG and PNG bytes and wraps them in sprites that keep the bytes undecoded. FromFile
 * takes format and name from the path, reads the file and hands over to FromBytes, which measures,
 * checks the size and only then creates the object. Measure picks the reader for the format and
 * applies no size limits itself, so code that calls it directly must judge the result.
 */
#include "engine/resources/Sprite.h"

#include <atomic>
#include <cctype>
#include <charconv>
#include <cstdlib>
#include <sstream>

#include <pugixml.hpp>

#include "engine/core/Assets.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

// Starts at 1, so the member default 0 marks no finished sprite; atomic, so sprites made on
// several threads still get different ids.
std::uint64_t NextId() {
    static std::atomic<std::uint64_t> next{1};
    return next++;
}

std::string Lower(std::string_view s) {
    std::string r(s);
    for (char& c : r) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return r;
}

// An SVG length in user units (px); nullopt for percentages and nonsense.
std::optional<float> ParseLength(std::string_view text) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
    if (text.empty()) return std::nullopt;
    const std::string s(text);
    char* end = nullptr;
    // strtof stops at the first character that is not part of the number, and the rest is the
    // unit: "72pt" gives 72 and "pt", hence 96 px; "50%" leaves "%", which no case below accepts.
    const float v = std::strtof(s.c_str(), &end);
    if (end == s.c_str()) return std::nullopt;
    const std::string unit = Lower(std::string_view(end));
    // Same factors as the rasteriser uses (96 px per inch).
    if (unit.empty() || unit == "px") return v;
    if (unit == "pt") return v * 96.0f / 72.0f;
    if (unit == "pc") return v * 16.0f;
    if (unit == "mm") return v * 96.0f / 25.4f;
    if (unit == "cm") return v * 96.0f / 2.54f;
    if (unit == "in") return v * 96.0f;
    return std::nullopt;
}

std::optional<Vec2> MeasureSvg(const std::string& bytes) {
    pugi::xml_document doc;
    if (!doc.load_buffer(bytes.data(), bytes.size(), pugi::parse_default)) return std::nullopt;
    pugi::xml_node svg = doc.document_element();
    if (Lower(svg.name()) != "svg") return std::nullopt;
    auto w = ParseLength(svg.attribute("width").as_string());
    auto h = ParseLength(svg.attribute("height").as_string());
    if (!w || !h) {
        // No absolute size: the viewBox gives it.
        std::istringstream vb(svg.attribute("viewBox").as_string());
        std::string part;
        float v[4];
        int n = 0;
        // Splits at white space, then at commas, so "0 0 200 100" and "0,0,200,100" both yield
        // four numbers. Both loops stop at n == 4 to stay inside v.
        while (n < 4 && vb >> part) {
            for (char& c : part) if (c == ',') c = ' ';
            std::istringstream ps(part);
            float x;
            while (n < 4 && ps >> x) v[n++] = x;
        }
        if (n != 4) return std::nullopt;
        // Only the missing side comes from the viewBox: width "50%" and height "80" with viewBox
        // "0 0 200 100" measure 200 x 80.
        if (!w) w = v[2];
        if (!h) h = v[3];
    }
    return Vec2{*w, *h};
}

std::optional<Vec2> MeasurePng(const std::string& b) {
    static const unsigned char sig[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    // Signature (8 bytes), chunk length (4), chunk type (4), width (4) and height (4) add up to
    // 24, so the reads below stay in range.
    if (b.size() < 24) return std::nullopt;
    for (int i = 0; i < 8; ++i)
        if (static_cast<unsigned char>(b[i]) != sig[i]) return std::nullopt;
    if (b.compare(12, 4, "IHDR") != 0) return std::nullopt;
    auto be32 = [&](size_t at) {
        std::uint32_t v = 0;
        // Most significant byte first: 00 00 01 F4 gives 500. The cast keeps a negative char from
        // spreading its sign over the other bits.
        for (int i = 0; i < 4; ++i) v = (v << 8) | static_cast<unsigned char>(b[at + i]);
        return v;
    };
    return Vec2{static_cast<float>(be32(16)), static_cast<float>(be32(20))};
}

} // namespace

std::optional<Vec2> Sprite::Measure(Format format, const std::string& bytes) {
    return format == Format::Svg ? MeasureSvg(bytes) : MeasurePng(bytes);
}

std::optional<Sprite::Format> Sprite::FormatOf(std::string_view fileName) {
    const auto dot = fileName.rfind('.');
    if (dot == std::string_view::npos) return std::nullopt;
    const std::string ext = Lower(fileName.substr(dot + 1));
    if (ext == "svg") return Format::Svg;
    if (ext == "png") return Format::Png;
    return std::nullopt;
}

std::shared_ptr<Sprite> Sprite::FromBytes(std::string name, std::string folder, Format format,
                                          std::shared_ptr<const std::string> bytes, std::string origin,
                                          float pixelsPerUnit) {
    if (!bytes) {
        Log::Error("sprite " + origin + ": no data");
        return nullptr;
    }
    std::optional<Vec2> px = Measure(format, *bytes);
    if (!px) {
        Log::Error("sprite " + origin + ": not a readable " + (format == Format::Svg ? "SVG" : "PNG") + " picture");
        return nullptr;
    }
    // Negated as a whole so that NaN fails as well. Both limits matter: 8192 x 8192 passes the
    // side limit but not the area, while 8192 x 2048 just fits.
    if (!(px->x > 0 && px->y > 0 && px->x <= kMaxPixels && px->y <= kMaxPixels &&
          static_cast<double>(px->x) * px->y <= kMaxArea)) {
        Log::Error("sprite " + origin + ": unusable size " + std::to_string(px->x) + " x " + std::to_string(px->y));
        return nullptr;
    }
    if (!(pixelsPerUnit > 0)) pixelsPerUnit = 1;
    auto s = std::shared_ptr<Sprite>(new Sprite());
    s->name_ = std::move(name);
    s->folder_ = std::move(folder);
    s->origin_ = std::move(origin);
    s->format_ = format;
    // A 200 px wide PNG at 2 pixels per unit becomes 100 units wide; an SVG's measured size is
    // taken as design units directly.
    s->size_ = format == Format::Png ? Vec2{px->x / pixelsPerUnit, px->y / pixelsPerUnit} : *px;
    s->bytes_ = std::move(bytes);
    s->id_ = NextId();
    return s;
}

std::shared_ptr<Sprite> Sprite::FromFile(const std::string& path, std::string folder) {
    const auto format = FormatOf(path);
    if (!format) {
        Log::Error("sprite " + path + ": not an .svg or .png file");
        return nullptr;
    }
    auto bytes = Assets::ReadText(path);  // logs the path when it cannot
    if (!bytes) return nullptr;
    const auto slash = path.find_last_of('/');
    std::string file = slash == std::string::npos ? path : path.substr(slash + 1);
    // FormatOf accepted the extension, so the last dot lies in the file name and rfind finds it:
    // "UI/card.back.png" gives "card.back".
    std::string name = file.substr(0, file.rfind('.'));
    return FromBytes(std::move(name), std::move(folder), *format,
                     std::make_shared<const std::string>(std::move(*bytes)), path);
}

} // namespace engine
