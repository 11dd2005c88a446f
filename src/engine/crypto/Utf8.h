#pragma once
// UTF-8 checks. Text in the game is UTF-8 throughout; bytes that are not valid
// UTF-8 become U+FFFD, one per maximal invalid subsequence (the usual decoder rule).
#include <string>
#include <string_view>

namespace engine {

class Utf8 {
public:
    static bool IsValid(std::string_view bytes);
    // Returns the text unchanged when valid, else with replacement characters.
    static std::string Sanitize(std::string_view bytes);
};

} // namespace engine
