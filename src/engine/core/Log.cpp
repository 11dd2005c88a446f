/*
 * Filters each line by the minimum level, then hands it either to the installed sink or to
 * standard error, never both.
 */
#include "engine/core/Log.h"

#include <cstdio>

namespace engine {
namespace {
// A static inside a function is built on first use, so logging works even during static
// initialisation.
Log::Sink& CurrentSink() { static Log::Sink sink; return sink; }
LogType& Minimum() { static LogType level = LogType::Info; return level; }
}

void Log::Write(LogType type, std::string_view line) {
    if (static_cast<int>(type) < static_cast<int>(Minimum())) return;
    if (auto& sink = CurrentSink()) { sink(type, line); return; }
    const char* prefix = type == LogType::Error ? "E " : type == LogType::Warning ? "W " : "I ";
    // The view need not end in a zero byte, so its length is passed explicitly.
    std::fprintf(stderr, "%s%.*s\n", prefix, static_cast<int>(line.size()), line.data());
}

Log::Sink Log::SetSink(Sink sink) {
    Sink old = std::move(CurrentSink());
    CurrentSink() = std::move(sink);
    return old;
}

void Log::SetMinimum(LogType type) { Minimum() = type; }

LogCapture::LogCapture() {
    previous_ = Log::SetSink([this](LogType t, std::string_view s) { lines_.push_back({t, std::string(s)}); });
}
// Captures may nest if they end in reverse order, each restoring the sink it replaced.
LogCapture::~LogCapture() { Log::SetSink(std::move(previous_)); }

int LogCapture::Count(LogType type) const {
    int n = 0;
    for (auto& l : lines_) n += l.type == type;
    return n;
}
bool LogCapture::Contains(std::string_view fragment) const {
    for (auto& l : lines_) if (l.text.find(fragment) != std::string::npos) return true;
    return false;
}

} // namespace engine
