#pragma once
#include "engine/core/Math.h"
// The maker's logger. Every line is "#### " followed by the message; with
// arguments the message is a composite format ("{0}", "{1,6}", "{0:F2}", "{{").
//
// | level | written to the platform log                    |
// |-------|------------------------------------------------|
// | Debug | as info, only while IsDevelopmentBuild()       |
// | Warn  | as a warning, always                           |
// | Error | as an error, always                            |
//
// The development flag defaults to true in builds without NDEBUG and false in
// optimised ones; the application sets it from its command line.
#include <concepts>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>

namespace QuennUtilities {

// One argument of a composite format, converted where the call is made.
class FormatArg {
public:
    template <class T>
        requires(std::is_integral_v<T> && !std::is_same_v<T, bool> && !std::is_same_v<T, char>)
    FormatArg(T v) {
        if constexpr (std::is_signed_v<T>) { kind_ = Kind::Signed; i_ = v; }
        else { kind_ = Kind::Unsigned; u_ = v; }
    }
    FormatArg(bool v) : kind_(Kind::Text), text_(v ? "True" : "False") {}
    FormatArg(char v) : kind_(Kind::Text), text_(1, v) {}
    FormatArg(float v) : kind_(Kind::Float), d_(v) {}
    FormatArg(double v) : kind_(Kind::Double), d_(v) {}
    FormatArg(const char* v) : kind_(Kind::Text), text_(v ? v : "") {}
    FormatArg(std::string_view v) : kind_(Kind::Text), text_(v) {}
    FormatArg(const std::string& v) : kind_(Kind::Text), text_(v) {}
    // Objects with a ToString() print through it, as they would in the game's own code.
    template <class T>
        requires requires(const T& t) { { t.ToString() } -> std::convertible_to<std::string>; }
    FormatArg(const T& v) : kind_(Kind::Text), text_(v.ToString()) {}
    // Enumerations print their member name when EnumName() knows it, else the number.
    template <class T>
        requires std::is_enum_v<T>
    FormatArg(T v) {
        if constexpr (requires { { EnumName(v) } -> std::convertible_to<std::string_view>; }) {
            const std::string_view name = EnumName(v);
            if (!name.empty()) { kind_ = Kind::Text; text_ = name; return; }
        }
        kind_ = Kind::Signed;
        i_ = static_cast<int64_t>(v);
    }

    // Formats with a .NET-style format string: D, X/x, F, N, E, G (an optional digit
    // count follows). An unsupported or empty format gives the default form.
    std::string Format(std::string_view format) const;

private:
    enum class Kind { Signed, Unsigned, Float, Double, Text };
    Kind kind_ = Kind::Text;
    int64_t i_ = 0;
    uint64_t u_ = 0;
    double d_ = 0;
    std::string text_;
};

// Fills a composite format: "{index[,alignment][:format]}", "{{" and "}}" for braces.
// A malformed format, or an index without an argument, gives the format unchanged
// and *ok false.
std::string CompositeFormat(std::string_view format, std::span<const FormatArg> args, bool* ok = nullptr);

class Debugger {
public:
    enum class LogLevel { Debug = 0, Warn = 1, Error = 2 };

    template <class... A>
    static void Debug(std::string_view message, const A&... args) { Log(LogLevel::Debug, message, {FormatArg(args)...}); }
    template <class... A>
    static void Warn(std::string_view message, const A&... args) { Log(LogLevel::Warn, message, {FormatArg(args)...}); }
    template <class... A>
    static void Error(std::string_view message, const A&... args) { Log(LogLevel::Error, message, {FormatArg(args)...}); }

    // With no arguments the message is written as it is, braces included.
    static void Log(LogLevel level, std::string_view message, std::initializer_list<FormatArg> args = {});

    // On-screen output: while enabled, lines are queued for the log panel instead of
    // the platform log. The game never enables it.
    static void EnableScreenOutput();
    static void DisableScreenOutput();
    static bool ScreenOutputEnabled();
    static void SetColor(LogLevel level, engine::Color color);
    static engine::Color GetColor(LogLevel level);

    static void SetDevelopmentBuild(bool development);
    static bool IsDevelopmentBuild();

    static constexpr std::string_view Prefix = "#### ";
};

} // namespace QuennUtilities
