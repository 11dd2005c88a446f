/*
 * Translates key codes to names and back, and reads modifier words into KeyMod bits. Letters and
 * digits are found by their offset from A and Num0, other keys by searching kNamed and kMarks,
 * which serve both directions. The two reading functions leave their outputs untouched when they
 * return false.
 */
#include "engine/input/KeyNames.h"

#include <array>
#include <cctype>

namespace engine {
namespace {

struct Named { KeyCode key; std::string_view name; };

// The size must equal the number of entries. A larger one would add zeroed entries, Escape with an
// empty name, and KeyFromName would then accept empty text as Escape.
constexpr std::array<Named, 28> kNamed{{
    {KeyCode::Escape, "Escape"}, {KeyCode::Back, "Back"}, {KeyCode::Return, "Return"},
    {KeyCode::Space, "Space"}, {KeyCode::Tab, "Tab"}, {KeyCode::Left, "Left"},
    {KeyCode::Right, "Right"}, {KeyCode::Up, "Up"}, {KeyCode::Down, "Down"},
    {KeyCode::Home, "Home"}, {KeyCode::End, "End"}, {KeyCode::PageUp, "PageUp"},
    {KeyCode::PageDown, "PageDown"}, {KeyCode::Backspace, "Backspace"}, {KeyCode::Delete, "Delete"},
    {KeyCode::F1, "F1"}, {KeyCode::F2, "F2"}, {KeyCode::F3, "F3"}, {KeyCode::F4, "F4"},
    {KeyCode::F5, "F5"}, {KeyCode::F6, "F6"}, {KeyCode::F7, "F7"}, {KeyCode::F8, "F8"},
    {KeyCode::F9, "F9"}, {KeyCode::F10, "F10"}, {KeyCode::F11, "F11"}, {KeyCode::F12, "F12"},
    {KeyCode::Slash, "/"},
}};

constexpr std::array<Named, 4> kMarks{{
    {KeyCode::Minus, "-"}, {KeyCode::Equals, "="}, {KeyCode::Comma, ","}, {KeyCode::Period, "."},
}};

// The casts to unsigned char are needed because std::tolower is undefined for negative values
// other than EOF, which a plain char may hold in non-ASCII text.
bool SameText(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

// The index is the distance from KeyCode::A, so A to Z must stay consecutive in the enum and in
// this order. kDigits depends on Num0 to Num9 in the same way.
constexpr std::array<std::string_view, 26> kLetters{"a", "b", "c", "d", "e", "f", "g", "h", "i", "j", "k", "l", "m",
                                                    "n", "o", "p", "q", "r", "s", "t", "u", "v", "w", "x", "y", "z"};
constexpr std::array<std::string_view, 10> kDigits{"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"};

} // namespace

std::string_view KeyName(KeyCode key) {
    const int k = static_cast<int>(key);
    if (k >= static_cast<int>(KeyCode::A) && k <= static_cast<int>(KeyCode::Z))
        return kLetters[k - static_cast<int>(KeyCode::A)];
    if (k >= static_cast<int>(KeyCode::Num0) && k <= static_cast<int>(KeyCode::Num9))
        return kDigits[k - static_cast<int>(KeyCode::Num0)];
    for (const Named& n : kNamed)
        if (n.key == key) return n.name;
    for (const Named& n : kMarks)
        if (n.key == key) return n.name;
    // Reached for Count and values outside the enum. KeyFromName reads this text as Shift+Slash,
    // so it does not lead back to the key passed in.
    return "?";
}

bool KeyFromName(std::string_view name, KeyCode& key, int& mods) {
    if (name == "?") {
        key = KeyCode::Slash;
        mods |= KeyModShift;
        return true;
    }
    // These aliases work for reading only; KeyName answers "Return" and "Escape".
    if (SameText(name, "Enter")) { key = KeyCode::Return; return true; }
    if (SameText(name, "Esc")) { key = KeyCode::Escape; return true; }
    // Case is ignored and implies no modifier: "A" gives the same key as "a", without Shift.
    for (size_t i = 0; i < kLetters.size(); ++i)
        if (SameText(name, kLetters[i])) { key = static_cast<KeyCode>(static_cast<int>(KeyCode::A) + i); return true; }
    for (size_t i = 0; i < kDigits.size(); ++i)
        if (name == kDigits[i]) { key = static_cast<KeyCode>(static_cast<int>(KeyCode::Num0) + i); return true; }
    for (const Named& n : kNamed)
        if (SameText(name, n.name)) { key = n.key; return true; }
    for (const Named& n : kMarks)
        if (name == n.name) { key = n.key; return true; }
    return false;
}

bool ModsFromName(std::string_view text, int& mods) {
    if (text.empty()) return false;
    // Gathered apart from mods, so "shift+foo" fails without leaving Shift set.
    int found = 0;
    size_t start = 0;
    // The <= gives a trailing '+' one more pass: after "ctrl+" start is 5, equal to the size, and
    // the empty word is refused.
    while (start <= text.size()) {
        const size_t plus = text.find('+', start);
        // For "ctrl+alt" the first pass takes "ctrl" up to index 4; the second starts at 5, finds
        // no '+' and takes the rest.
        const std::string_view word = text.substr(start, plus == std::string_view::npos ? std::string_view::npos : plus - start);
        if (SameText(word, "shift")) found |= KeyModShift;
        else if (SameText(word, "ctrl") || SameText(word, "control")) found |= KeyModCtrl;
        else if (SameText(word, "alt")) found |= KeyModAlt;
        else if (SameText(word, "gui") || SameText(word, "super") || SameText(word, "cmd") || SameText(word, "meta"))
            found |= KeyModGui;
        else return false;
        if (plus == std::string_view::npos) break;
        start = plus + 1;
    }
    mods |= found;
    return true;
}

} // namespace engine
