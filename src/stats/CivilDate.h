#pragma once
// A calendar date (proleptic Gregorian), counted as days since 0001-01-01 so that
// streaks and calendars are plain integer arithmetic across month and year ends.
#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

class DateTime;

struct CivilDate {
    int year = 1;
    int month = 1;
    int day = 1;

    // Empty when the parts are no real date (30 February, month 13, year 0).
    static std::optional<CivilDate> FromParts(int year, int month, int day);
    static CivilDate FromDayNumber(int64_t days);
    // The date on the wall clock of the time (its own offset), not the UTC date.
    static CivilDate Of(const DateTime& time);

    int64_t DayNumber() const;
    CivilDate AddDays(int64_t days) const { return FromDayNumber(DayNumber() + days); }
    // 0 Monday .. 6 Sunday.
    int Weekday() const;

    // "2026-12-25", and back (exactly that form).
    std::string ToString() const;
    static std::optional<CivilDate> Parse(std::string_view text);

    auto operator<=>(const CivilDate&) const = default;
};
