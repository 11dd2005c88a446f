#pragma once
// URL pieces the request code needs, without a general URL parser.
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// Lower-cased scheme before the first ':' ("http", "file"); empty when there is none.
std::string UrlScheme(std::string_view url);

// Local path of a file URL: "file:///a/b%20c?t=1#x" -> "/a/b c". The query and
// fragment are dropped before decoding, so "%3F" stays part of the name. Accepts an
// empty host or "localhost". Fails (nullopt, reason in *error) on another host, a
// relative or empty path, a bad escape or an escaped NUL.
std::optional<std::string> FileUrlPath(std::string_view url, std::string* error = nullptr);

} // namespace engine
