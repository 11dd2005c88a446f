/*
 * Turns calendar dates into day counts and back with integer arithmetic alone. DaysFromEpoch and
 * FromDayNumber are inverses built on years that begin on 1 March, and kEpochOfDayZero shifts
 * between 1970-01-01 and 0001-01-01 as day 0. Parse hands its numbers to FromParts, which checks
 * the ranges; the day number conversions check nothing.
 */
#include "stats/CivilDate.h"

#include <cstdio>

#include "data/DateTime.h"

namespace {

// Days since 1970-01-01 and back, counted in eras of 400 years (146,097 days each).
int64_t DaysFromEpoch(int64_t y, int m, int d) {
    // January and February belong to the year before, so a leap day falls at the very end of a
    // year and shifts no later month.
    y -= m <= 2;
    // Rounds down for negative years too: -1 gives era -1 and year 399 of it, where plain division
    // would give era 0.
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const int64_t yoe = y - era * 400;
    const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

// Works out as 306 - 719468 = -719162.
const int64_t kEpochOfDayZero = DaysFromEpoch(1, 1, 1);

bool IsLeap(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

int DaysIn(int y, int m) {
    static constexpr int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return m == 2 && IsLeap(y) ? 29 : days[m - 1];
}

} // namespace

std::optional<CivilDate> CivilDate::FromParts(int year, int month, int day) {
    // The month is tested before DaysIn runs, since DaysIn indexes its table with it.
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 || day > DaysIn(year, month))
        return std::nullopt;
    return CivilDate{year, month, day};
}

CivilDate CivilDate::FromDayNumber(int64_t days) {
    const int64_t z = days + kEpochOfDayZero + 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const int64_t doe = z - era * 146097;
    // Takes the leap days out before dividing: the era's last day, 146096, becomes 145999 and
    // stays in year 399.
    const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const int64_t mp = (5 * doy + 2) / 153;
    const int d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    const int m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    const int64_t y = yoe + era * 400 + (m <= 2);
    return CivilDate{static_cast<int>(y), m, d};
}

CivilDate CivilDate::Of(const DateTime& time) { return FromDayNumber(time.WallTicks() / DateTime::TicksPerDay); }

int64_t CivilDate::DayNumber() const { return DaysFromEpoch(year, month, day) - kEpochOfDayZero; }

int CivilDate::Weekday() const {
    // The remainder keeps the sign of the day number: day -1 gives -1, which becomes 6, a Sunday.
    const int64_t n = DayNumber() % 7; // 0001-01-01 was a Monday
    return static_cast<int>(n < 0 ? n + 7 : n);
}

std::string CivilDate::ToString() const {
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", year, month, day);
    return text;
}

std::optional<CivilDate> CivilDate::Parse(std::string_view text) {
    // The length test comes first, so the fixed positions read below exist.
    if (text.size() != 10 || text[4] != '-' || text[7] != '-') return std::nullopt;
    int parts[3] = {0, 0, 0};
    const std::size_t starts[3] = {0, 5, 8}, lengths[3] = {4, 2, 2};
    for (int p = 0; p < 3; ++p)
        for (std::size_t i = starts[p]; i < starts[p] + lengths[p]; ++i) {
            if (text[i] < '0' || text[i] > '9') return std::nullopt;
            parts[p] = parts[p] * 10 + (text[i] - '0');
        }
    return FromParts(parts[0], parts[1], parts[2]);
}
