/*
 * Converts points in time between a tick count from 0001-01-01, calendar parts, the system clock
 * and round-trip text. Parsed text goes through FromParts to FromTicks, so range checks on the
 * final value sit in one place, while the clock readers fill the fields directly. A Local value
 * stores the local clock reading with its UTC offset in minutes beside it.
 */
#include "data/DateTime.h"

#include "engine/crypto/InvariantText.h"

#include <cstdio>
#include <ctime>

namespace {
using namespace std::chrono;
constexpr int64_t DaysTo1970 = 719'162; // 0001-01-01 to 1970-01-01
constexpr int MaxOffsetMinutes = 14 * 60;

// Gives 0 for 0001-01-01 and 719162 for 1970-01-01. A day past the month's end would roll over, 30
// February 2023 becoming 2 March, so FromParts validates the date before calling.
int64_t DaysFromCivil(int y, int m, int d) {
    const sys_days days = year_month_day{year{y}, month{static_cast<unsigned>(m)}, day{static_cast<unsigned>(d)}};
    return days.time_since_epoch().count() + DaysTo1970;
}

// Accepts exactly n ASCII digits, with no sign or space, and writes out only on success. The
// length test lets callers probe near the end of the text.
bool Digits(std::string_view s, std::size_t at, std::size_t n, int& out) {
    if (at + n > s.size()) return false;
    int v = 0;
    for (std::size_t i = at; i < at + n; ++i) {
        if (s[i] < '0' || s[i] > '9') return false;
        v = v * 10 + (s[i] - '0');
    }
    out = v;
    return true;
}
} // namespace

std::optional<DateTime> DateTime::FromTicks(int64_t ticks, DateTimeKind kind, int offsetMinutes) {
    if (ticks < 0 || ticks > MaxTicks) return std::nullopt;
    // Only Local may carry an offset; a nonzero one on another kind is refused, not dropped.
    if (kind != DateTimeKind::Local && offsetMinutes != 0) return std::nullopt;
    if (offsetMinutes < -MaxOffsetMinutes || offsetMinutes > MaxOffsetMinutes) return std::nullopt;
    DateTime t;
    t.ticks_ = ticks;
    t.kind_ = kind;
    t.offset_ = offsetMinutes;
    return t;
}

std::optional<DateTime> DateTime::FromParts(int y, int mo, int d, int h, int mi, int s, int64_t fraction,
                                            DateTimeKind kind, int offsetMinutes) {
    if (y < 1 || y > 9999 || mo < 1 || mo > 12 || d < 1 || h < 0 || h > 23 || mi < 0 || mi > 59 || s < 0 || s > 59 ||
        fraction < 0 || fraction >= TicksPerSecond)
        return std::nullopt;
    const year_month_day ymd{year{y}, month{static_cast<unsigned>(mo)}, day{static_cast<unsigned>(d)}};
    // Month lengths and leap years are settled here: 29 February passes in 2024 and fails in 2023.
    if (!ymd.ok()) return std::nullopt;
    const int64_t ticks = DaysFromCivil(y, mo, d) * TicksPerDay + (int64_t(h) * 3600 + mi * 60 + s) * TicksPerSecond + fraction;
    return FromTicks(ticks, kind, offsetMinutes);
}

DateTime DateTime::UtcNow() {
    const auto since = duration_cast<Ticks>(system_clock::now().time_since_epoch()).count();
    DateTime t;
    t.ticks_ = since + DaysTo1970 * TicksPerDay;
    t.kind_ = DateTimeKind::Utc;
    return t;
}

DateTime DateTime::Now() {
    DateTime t = UtcNow();
    const std::time_t now = static_cast<std::time_t>((t.ticks_ - DaysTo1970 * TicksPerDay) / TicksPerSecond);
    std::tm local{};
    int offset = 0;
    // tm_gmtoff is in seconds, so 19800 gives 330 minutes. If the conversion fails, the offset
    // stays 0 and the UTC reading is returned marked Local.
    if (localtime_r(&now, &local)) offset = static_cast<int>(local.tm_gmtoff / 60);
    if (offset < -MaxOffsetMinutes || offset > MaxOffsetMinutes) offset = 0;
    t.ticks_ += int64_t(offset) * 60 * TicksPerSecond;
    t.kind_ = DateTimeKind::Local;
    t.offset_ = offset;
    return t;
}

std::string DateTime::ToRoundTripString() const {
    const int64_t days = ticks_ / TicksPerDay;
    const int64_t inDay = ticks_ % TicksPerDay;
    const year_month_day ymd{sys_days{std::chrono::days{days - DaysTo1970}}};
    const int64_t secs = inDay / TicksPerSecond;
    int64_t fraction = inDay % TicksPerSecond;
    char buf[48];
    int n = std::snprintf(buf, sizeof buf, "%04d-%02u-%02uT%02d:%02d:%02d", static_cast<int>(ymd.year()),
                          static_cast<unsigned>(ymd.month()), static_cast<unsigned>(ymd.day()),
                          static_cast<int>(secs / 3600), static_cast<int>(secs / 60 % 60), static_cast<int>(secs % 60));
    std::string s(buf, static_cast<std::size_t>(n));
    // Padding to seven digits keeps leading zeros before the trailing ones go: 1230 becomes
    // "0001230", then ".000123". A zero fraction writes no point, and the nonzero test also
    // guarantees that the trimming loop stops.
    if (fraction) {
        char f[16];
        std::snprintf(f, sizeof f, "%07lld", static_cast<long long>(fraction));
        std::string digits(f);
        while (digits.back() == '0') digits.pop_back();
        s += '.';
        s += digits;
    }
    if (kind_ == DateTimeKind::Utc) s += 'Z';
    else if (kind_ == DateTimeKind::Local) {
        // The sign is split off first because dividing a negative offset would put a minus in both
        // parts; -210 prints as "-03:30".
        const int a = offset_ < 0 ? -offset_ : offset_;
        n = std::snprintf(buf, sizeof buf, "%c%02d:%02d", offset_ < 0 ? '-' : '+', a / 60, a % 60);
        s.append(buf, static_cast<std::size_t>(n));
    }
    return s;
}

std::optional<DateTime> DateTime::ParseRoundTrip(std::string_view text) {
    const std::string_view t = engine::InvariantText::Trim(text);
    int y, mo, d, h, mi, s;
    // The size test must come before the direct indexing; 19 is the length of the text up to the
    // seconds.
    if (!Digits(t, 0, 4, y) || t.size() < 19 || t[4] != '-' || !Digits(t, 5, 2, mo) || t[7] != '-' ||
        !Digits(t, 8, 2, d) || t[10] != 'T' || !Digits(t, 11, 2, h) || t[13] != ':' || !Digits(t, 14, 2, mi) ||
        t[16] != ':' || !Digits(t, 17, 2, s))
        return std::nullopt;
    std::size_t i = 19;
    int64_t fraction = 0;
    if (i < t.size() && t[i] == '.') {
        ++i;
        std::size_t n = 0;
        while (i < t.size() && t[i] >= '0' && t[i] <= '9') {
            // An eighth digit fails the parse instead of being rounded away.
            if (++n > 7) return std::nullopt;
            fraction = fraction * 10 + (t[i] - '0');
            ++i;
        }
        if (n == 0) return std::nullopt;
        // Scales short fractions up to ticks: ".5" reads as 5 and becomes 5000000.
        for (; n < 7; ++n) fraction *= 10;
    }
    DateTimeKind kind = DateTimeKind::Unspecified;
    int offset = 0;
    if (i < t.size() && t[i] == 'Z') {
        kind = DateTimeKind::Utc;
        ++i;
    } else if (i < t.size() && (t[i] == '+' || t[i] == '-')) {
        int oh, om;
        // Hours are not limited here; FromTicks refuses offsets beyond 14 hours, so "+14:30", 870
        // minutes, still fails.
        if (!Digits(t, i + 1, 2, oh) || i + 3 >= t.size() || t[i + 3] != ':' || !Digits(t, i + 4, 2, om) || om > 59)
            return std::nullopt;
        offset = (oh * 60 + om) * (t[i] == '-' ? -1 : 1);
        kind = DateTimeKind::Local;
        i += 6;
    }
    // Anything left after the suffix makes the whole text invalid.
    if (i != t.size()) return std::nullopt;
    return FromParts(y, mo, d, h, mi, s, fraction, kind, offset);
}
