#pragma once
// The platform log: one line per call, written to standard error (logcat on Android).
// Tests can capture lines with Log::SetSink.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogType { Info, Warning, Error };

class Log {
public:
    using Sink = std::function<void(LogType, std::string_view)>;

    static void Info(std::string_view line) { Write(LogType::Info, line); }
    static void Warning(std::string_view line) { Write(LogType::Warning, line); }
    static void Error(std::string_view line) { Write(LogType::Error, line); }
    static void Write(LogType type, std::string_view line);

    // Replaces where lines go; an empty sink restores standard error. Returns the old sink.
    static Sink SetSink(Sink sink);
    // Lines below this level are dropped (the game passes Warning for quiet runs).
    static void SetMinimum(LogType type);
};

// Captures log lines for the lifetime of the object (tests).
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;
    struct Line { LogType type; std::string text; };
    const std::vector<Line>& Lines() const { return lines_; }
    int Count(LogType type) const;
    bool Contains(std::string_view fragment) const;
    void Clear() { lines_.clear(); }
private:
    std::vector<Line> lines_;
    Log::Sink previous_;
};

} // namespace engine
