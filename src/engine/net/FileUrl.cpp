/*
 * Breaks a URL into the two pieces requests need: its scheme, and for file URLs the local path.
 * FileUrlPath first asks UrlScheme for the scheme, then strips query, fragment and host before it
 * decodes percent escapes. Nothing here touches the disk or keeps state, so a returned path may
 * name nothing that exists.
 */
#include "engine/net/FileUrl.h"

#include <cctype>

namespace engine {

namespace {

// Value of one hex digit in either case, or -1, which FileUrlPath takes as a bad escape.
int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

std::optional<std::string> Fail(std::string* error, std::string why) {
    if (error) *error = std::move(why);
    return std::nullopt;
}

} // namespace

std::string UrlScheme(std::string_view url) {
    const size_t colon = url.find(':');
    if (colon == std::string_view::npos || colon == 0) return {};
    std::string scheme;
    for (size_t i = 0; i < colon; ++i) {
        // The character tests are undefined for negative values, which a plain char above 0x7f may
        // be.
        const unsigned char c = static_cast<unsigned char>(url[i]);
        const bool ok = std::isalpha(c) || (i > 0 && (std::isdigit(c) || c == '+' || c == '-' || c == '.'));
        if (!ok) return {};
        scheme += static_cast<char>(std::tolower(c));
    }
    return scheme;
}

std::optional<std::string> FileUrlPath(std::string_view url, std::string* error) {
    if (UrlScheme(url) != "file") return Fail(error, "not a file URL");
    // Skips "file:", five characters whatever their case.
    std::string_view rest = url.substr(5);
    rest = rest.substr(0, rest.find_first_of("?#"));
    if (rest.starts_with("//")) {
        rest.remove_prefix(2);
        const size_t slash = rest.find('/');
        std::string_view host = rest.substr(0, slash);
        if (!host.empty() && host != "localhost") return Fail(error, "file URL with a host");
        // The slash stays as the start of the path: "//localhost/a" leaves "/a". Without a slash
        // nothing is left, and the next check fails.
        rest = slash == std::string_view::npos ? std::string_view{} : rest.substr(slash);
    }
    if (rest.empty() || rest.front() != '/') return Fail(error, "file URL without an absolute path");

    std::string path;
    path.reserve(rest.size());
    for (size_t i = 0; i < rest.size(); ++i) {
        if (rest[i] != '%') { path += rest[i]; continue; }
        // An escape cut off by the end of the URL, such as "%4", yields -1 here instead of reading
        // past the view.
        const int hi = i + 1 < rest.size() ? HexValue(rest[i + 1]) : -1;
        const int lo = i + 2 < rest.size() ? HexValue(rest[i + 2]) : -1;
        if (hi < 0 || lo < 0) return Fail(error, "bad escape in file URL");
        const char c = static_cast<char>(hi * 16 + lo);
        if (c == '\0') return Fail(error, "NUL in file URL");
        path += c;
        // With the loop's own step this passes both digits, so decoded text is never decoded
        // again: "%2541" becomes "%41", not "A".
        i += 2;
    }
    return path;
}

} // namespace engine
