/*
 * Turns a message and its arguments into one prefixed line and routes it by level to the platform
 * log, or to the on-screen panel when one exists. Log drops unwanted debug lines before any
 * formatting, then hands a message with arguments to CompositeFormat, which parses the
 * placeholders and asks the matching FormatArg to render itself in the style it found. The number
 * helpers take the output of std::to_chars and adjust it to .NET conventions. The development flag
 * and the level colours are process-wide state shared by all callers.
 */
#include "diagnostics/Debugger.h"
#include "diagnostics/DebuggerScreen.h"

#include "engine/core/Log.h"
#include "engine/crypto/InvariantText.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <vector>

namespace QuennUtilities {
namespace {
#ifdef NDEBUG
bool development = false;
#else
bool development = true;
#endif

std::string Chars(double v, std::chars_format fmt, int precision, bool single) {
    char buf[400];
    std::to_chars_result r;
    if (precision < 0) r = single ? std::to_chars(buf, buf + sizeof buf, static_cast<float>(v), fmt)
                                  : std::to_chars(buf, buf + sizeof buf, v, fmt);
    else r = single ? std::to_chars(buf, buf + sizeof buf, static_cast<float>(v), fmt, precision)
                    : std::to_chars(buf, buf + sizeof buf, v, fmt, precision);
    // The conversion fails only when the buffer is too short: 1e308 with 99 decimals needs 309 + 1
    // + 99 = 409 characters, more than the 400 here, and gives "?".
    if (r.ec != std::errc()) return "?";
    return std::string(buf, r.ptr);
}

std::string NonFinite(double v) {
    if (std::isnan(v)) return "NaN";
    return v < 0 ? "-Infinity" : "Infinity";
}

// .NET writes exponents as "E+XX"/"E-XX" with at least two digits.
std::string DotNetExponent(std::string s, bool upper) {
    const auto e = s.find('e');
    if (e == std::string::npos) return s;
    // The exponent arrives with a sign and at least two digits, so 1234.5 in style E2 comes in as
    // "1.23e+03" and leaves as "1.23E+003".
    std::string mant = s.substr(0, e), exp = s.substr(e + 1);
    char sign = '+';
    if (!exp.empty() && (exp[0] == '+' || exp[0] == '-')) { sign = exp[0]; exp.erase(0, 1); }
    while (exp.size() < 3) exp.insert(0, "0");
    return mant + (upper ? 'E' : 'e') + sign + exp;
}

// Puts a comma between groups of three digits in the integer part and copies the sign and the
// fraction unchanged. A comma follows a digit when the count of integer digits still to come is a
// non-zero multiple of three, so "-1234567.50" becomes "-1,234,567.50".
std::string Group(const std::string& fixed) {
    std::size_t start = fixed[0] == '-' ? 1 : 0;
    std::size_t end = fixed.find('.');
    if (end == std::string::npos) end = fixed.size();
    std::string out = fixed.substr(0, start);
    for (std::size_t i = start; i < end; ++i) {
        out.push_back(fixed[i]);
        const std::size_t left = end - i - 1;
        if (left && left % 3 == 0) out.push_back(',');
    }
    return out + fixed.substr(end);
}
} // namespace

std::string FormatArg::Format(std::string_view format) const {
    if (kind_ == Kind::Text) return text_;
    char style = format.empty() ? 'G' : format[0];
    int digits = -1;
    if (format.size() > 1) {
        int n = 0;
        auto [p, ec] = std::from_chars(format.data() + 1, format.data() + format.size(), n);
        // The whole rest of the format must be a number up to 99, otherwise the general form is
        // used: "F2" gives two digits, while "F2x" and "F100" fall back to G.
        if (ec != std::errc() || p != format.data() + format.size() || n > 99) style = 'G';
        else digits = n;
    }
    const bool upper = style >= 'A' && style <= 'Z';
    const char s = static_cast<char>(upper ? style : style - 'a' + 'A');
    const bool integer = kind_ == Kind::Signed || kind_ == Kind::Unsigned;
    const double asDouble = kind_ == Kind::Signed ? static_cast<double>(i_)
                          : kind_ == Kind::Unsigned ? static_cast<double>(u_) : d_;
    const bool single = kind_ == Kind::Float;

    if (integer && (s == 'D' || s == 'X')) {
        std::string body;
        bool negative = false;
        char buf[32];
        if (s == 'X') {
            const uint64_t bits = kind_ == Kind::Signed ? static_cast<uint64_t>(i_) : u_;
            auto r = std::to_chars(buf, buf + sizeof buf, bits, 16);
            body.assign(buf, r.ptr);
            if (upper) for (auto& c : body) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        } else {
            negative = kind_ == Kind::Signed && i_ < 0;
            // Negating in unsigned arithmetic keeps the smallest int64_t valid, whose magnitude
            // does not fit the signed type.
            const uint64_t mag = kind_ == Kind::Signed ? (negative ? 0 - static_cast<uint64_t>(i_) : static_cast<uint64_t>(i_)) : u_;
            auto r = std::to_chars(buf, buf + sizeof buf, mag);
            body.assign(buf, r.ptr);
        }
        // The zeros go in before the sign is added, so the digit count leaves the sign out: -42 in
        // style D5 gives "-00042".
        if (digits > 0 && static_cast<int>(body.size()) < digits) body.insert(0, static_cast<std::size_t>(digits) - body.size(), '0');
        return negative ? "-" + body : body;
    }
    // Infinity and NaN have to leave here, before Group could put commas into their names.
    if ((s == 'F' || s == 'N' || s == 'E') && !integer && !std::isfinite(asDouble)) return NonFinite(asDouble);
    if (s == 'F' || s == 'N') {
        const int precision = digits < 0 ? 2 : digits;
        std::string fixed;
        // Whole numbers without decimals skip the conversion to double, which would round values
        // beyond 2^53.
        if (integer && precision == 0) fixed = kind_ == Kind::Signed ? std::to_string(i_) : std::to_string(u_);
        else fixed = Chars(asDouble, std::chars_format::fixed, precision, false);
        return s == 'N' ? Group(fixed) : fixed;
    }
    if (s == 'E') return DotNetExponent(Chars(asDouble, std::chars_format::scientific, digits < 0 ? 6 : digits, false), upper);

    // General form: integers in decimal, floating point as the shortest text that reads back.
    if (kind_ == Kind::Signed) return std::to_string(i_);
    if (kind_ == Kind::Unsigned) return std::to_string(u_);
    if (!std::isfinite(d_)) return NonFinite(d_);
    // A float is stored widened to double, so the flag has to tell that it was one: 0.1f held as a
    // double reads 0.10000000149011612.
    return engine::InvariantText::ShortestText(d_, single);
}

std::string CompositeFormat(std::string_view f, std::span<const FormatArg> args, bool* ok) {
    // Every malformed case ends here and returns the whole format, so a half-filled text never
    // reaches the caller.
    const auto fail = [&] {
        if (ok) *ok = false;
        return std::string(f);
    };
    std::string out;
    out.reserve(f.size() + 16);
    std::size_t i = 0;
    while (i < f.size()) {
        const char c = f[i];
        if (c == '}') {
            if (i + 1 < f.size() && f[i + 1] == '}') { out.push_back('}'); i += 2; continue; }
            return fail();
        }
        if (c != '{') { out.push_back(c); ++i; continue; }
        // Doubled braces are settled before a placeholder is parsed; from here on i stands inside
        // one. With 3.14159 as the first argument, "{0,6:F2}" yields index 0, alignment 6 and
        // style "F2", then "3.14" padded to "  3.14".
        if (i + 1 < f.size() && f[i + 1] == '{') { out.push_back('{'); i += 2; continue; }
        ++i;
        const auto skipSpaces = [&] { while (i < f.size() && f[i] == ' ') ++i; };
        std::size_t index = 0;
        const std::size_t digitsStart = i;
        while (i < f.size() && f[i] >= '0' && f[i] <= '9') {
            index = index * 10 + static_cast<std::size_t>(f[i] - '0');
            // The limit is tested after each digit, so a long run of digits fails before the index
            // can overflow; the alignment below is held the same way.
            if (index > 1000000) return fail();
            ++i;
        }
        if (i == digitsStart) return fail();
        skipSpaces();
        long alignment = 0;
        if (i < f.size() && f[i] == ',') {
            ++i;
            skipSpaces();
            bool left = false;
            if (i < f.size() && f[i] == '-') { left = true; ++i; }
            const std::size_t aStart = i;
            while (i < f.size() && f[i] >= '0' && f[i] <= '9') {
                alignment = alignment * 10 + (f[i] - '0');
                if (alignment > 1000000) return fail();
                ++i;
            }
            if (i == aStart) return fail();
            if (left) alignment = -alignment;
            skipSpaces();
        }
        std::string_view style;
        if (i < f.size() && f[i] == ':') {
            const std::size_t sStart = ++i;
            while (i < f.size() && f[i] != '}') {
                if (f[i] == '{') return fail();
                ++i;
            }
            style = f.substr(sStart, i - sStart);
        }
        if (i >= f.size() || f[i] != '}') return fail();
        ++i;
        if (index >= args.size()) return fail();
        std::string text = args[index].Format(style);
        // The alignment is a minimum width counted in bytes, and longer text is never cut. A
        // positive value pads on the left, a negative one on the right.
        const std::size_t width = static_cast<std::size_t>(alignment < 0 ? -alignment : alignment);
        if (text.size() < width) {
            if (alignment > 0) text.insert(0, width - text.size(), ' ');
            else text.append(width - text.size(), ' ');
        }
        out += text;
    }
    if (ok) *ok = true;
    return out;
}

void Debugger::Log(LogLevel level, std::string_view message, std::initializer_list<FormatArg> args) {
    const bool screen = DebuggerScreen::Instance() != nullptr;
    // An active panel lets debug lines through even when the development flag is off.
    if (level == LogLevel::Debug && !development && !screen) return;
    std::string line(Prefix);
    // Without arguments the format is not parsed, so a message holding braces, such as JSON, comes
    // out as written.
    if (args.size() == 0) line += message;
    else line += CompositeFormat(message, std::span<const FormatArg>(args.begin(), args.size()));
    if (screen) {
        DebuggerScreen::Instance()->Enqueue({line, level});
        return;
    }
    switch (level) {
    case LogLevel::Debug: engine::Log::Info(line); break;
    case LogLevel::Warn: engine::Log::Warning(line); break;
    case LogLevel::Error: engine::Log::Error(line); break;
    }
}

namespace {
// Indexed by the numeric value of LogLevel, so the order must stay Debug, Warn, Error.
engine::Color g_colors[3] = {engine::Color::White(), {1.0f, 0.77f, 0.25f, 1}, {1, 0, 0, 1}};
}

void Debugger::EnableScreenOutput() { DebuggerScreen::Enable(); }
void Debugger::DisableScreenOutput() { DebuggerScreen::Disable(); }
bool Debugger::ScreenOutputEnabled() { return DebuggerScreen::Instance() != nullptr; }
void Debugger::SetColor(LogLevel level, engine::Color color) { g_colors[static_cast<int>(level)] = color; }
engine::Color Debugger::GetColor(LogLevel level) { return g_colors[static_cast<int>(level)]; }

void Debugger::SetDevelopmentBuild(bool value) { development = value; }
bool Debugger::IsDevelopmentBuild() { return development; }

} // namespace QuennUtilities
