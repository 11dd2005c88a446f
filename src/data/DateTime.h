#pragma once
// A calendar date and time in 100 ns ticks since 0001-01-01T00:00:00, with its kind:
// unspecified, universal (UTC) or local. A local time keeps the offset it had when it
// was taken or read, so its instant survives a trip through a text in any time zone.
// Stored as the round-trip ISO 8601 text "yyyy-MM-ddTHH:mm:ss.FFFFFFFK": trailing
// zero fractions dropped, "+01:00" for local, "Z" for UTC, nothing for unspecified.
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

enum class DateTimeKind { Unspecified = 0, Utc = 1, Local = 2 };

class DateTime {
public:
    using Ticks = std::chrono::duration<int64_t, std::ratio<1, 10'000'000>>;
    static constexpr int64_t TicksPerSecond = 10'000'000;
    static constexpr int64_t TicksPerDay = 86'400 * TicksPerSecond;
    static constexpr int64_t MaxTicks = 3'652'059 * TicksPerDay - 1; // 9999-12-31T23:59:59.9999999

    // The empty date-time: 0001-01-01T00:00:00, unspecified.
    constexpr DateTime() = default;

    // Empty when a part is out of range (offset up to +/-14:00, local times only).
    static std::optional<DateTime> FromParts(int year, int month, int day, int hour, int minute, int second,
                                             int64_t fractionTicks = 0, DateTimeKind kind = DateTimeKind::Unspecified,
                                             int offsetMinutes = 0);
    static std::optional<DateTime> FromTicks(int64_t ticks, DateTimeKind kind = DateTimeKind::Unspecified,
                                             int offsetMinutes = 0);
    // This machine's local time, with its current offset.
    static DateTime Now();
    static DateTime UtcNow();

    int64_t WallTicks() const { return ticks_; }
    DateTimeKind Kind() const { return kind_; }
    int OffsetMinutes() const { return offset_; }
    // The instant as UTC ticks; an unspecified time is taken as UTC.
    int64_t UtcTicks() const { return ticks_ - int64_t(offset_) * 60 * TicksPerSecond; }

    std::string ToRoundTripString() const;
    static std::optional<DateTime> ParseRoundTrip(std::string_view text);

    // Time between the two instants.
    friend Ticks operator-(const DateTime& a, const DateTime& b) { return Ticks(a.UtcTicks() - b.UtcTicks()); }
    bool operator==(const DateTime&) const = default;

private:
    int64_t ticks_ = 0;
    DateTimeKind kind_ = DateTimeKind::Unspecified;
    int offset_ = 0; // minutes east of UTC, local times only
};
