/*
 * Checks the round-trip text of DateTime in both directions, the texts its parser must refuse, and
 * subtraction between values of different kinds. Accepted texts are compared with values built by
 * FromParts.
 */
#include "data/DateTime.h"

#include <gtest/gtest.h>

TEST(DateTime, RoundTripTextCarriesTheKind) {
    EXPECT_EQ(DateTime().ToRoundTripString(), "0001-01-01T00:00:00");
    // The fraction counts units of 100 ns and loses its trailing zeros: 5'000'000 prints as .5 and
    // 10 as .000001. The offset is in minutes, so -(9 * 60 + 30) prints as -09:30.
    const struct { DateTime t; const char* text; } cases[] = {
        {*DateTime::FromParts(2024, 3, 9, 18, 45, 12, 5'000'000, DateTimeKind::Local, 60), "2024-03-09T18:45:12.5+01:00"},
        {*DateTime::FromParts(2019, 12, 31, 23, 59, 59, 9'999'999, DateTimeKind::Utc), "2019-12-31T23:59:59.9999999Z"},
        {*DateTime::FromParts(2000, 2, 29, 0, 0, 0, 10, DateTimeKind::Unspecified), "2000-02-29T00:00:00.000001"},
        {*DateTime::FromParts(1999, 7, 1, 6, 5, 4, 0, DateTimeKind::Local, -(9 * 60 + 30)), "1999-07-01T06:05:04-09:30"},
        {*DateTime::FromParts(9999, 12, 31, 23, 59, 59, 9'999'999), "9999-12-31T23:59:59.9999999"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.t.ToRoundTripString(), c.text);
        EXPECT_EQ(DateTime::ParseRoundTrip(c.text), c.t) << c.text;
    }
    // Parsing is more lenient than printing: a trailing zero in the fraction is accepted and gives
    // the same value.
    EXPECT_EQ(DateTime::ParseRoundTrip("2024-03-09T18:45:12.50+01:00"), cases[0].t);
}

TEST(DateTime, RefusesTextsThatAreNotRoundTripDates) {
    // Besides impossible dates and times, the parser refuses an empty fraction, more than seven
    // fraction digits, an offset of 15 hours or without minutes, and fields with a sign or too few
    // digits.
    for (const char* bad : {"", "2024-03-09", "2024-03-09 18:45:12", "2024-02-30T00:00:00", "2023-02-29T00:00:00",
                            "2024-13-01T00:00:00", "2024-01-01T24:00:00", "2024-01-01T00:60:00", "0000-01-01T00:00:00",
                            "2024-01-01T00:00:00.", "2024-01-01T00:00:00.12345678", "2024-01-01T00:00:00+15:00",
                            "2024-01-01T00:00:00+01", "2024-01-01T00:00:00+01:60", "2024-01-01T00:00:00ZZ",
                            "+2024-01-01T00:00:00", "2024-1-01T00:00:00"})
        EXPECT_FALSE(DateTime::ParseRoundTrip(bad)) << bad;
}

TEST(DateTime, NowIsLocalAndDifferencesCompareInstants) {
    const DateTime local = DateTime::Now();
    EXPECT_EQ(local.Kind(), DateTimeKind::Local);
    EXPECT_LT(std::chrono::abs(DateTime::UtcNow() - local), std::chrono::seconds(5));
    const auto paris = *DateTime::ParseRoundTrip("2024-03-09T19:45:00+01:00");
    const auto utc = *DateTime::ParseRoundTrip("2024-03-09T18:45:00Z");
    // 19:45 at +01:00 is 18:45 UTC, so subtraction must take the offsets into account to give
    // zero.
    EXPECT_EQ(paris - utc, DateTime::Ticks(0));
    const auto nextDay = *DateTime::ParseRoundTrip("2024-03-10T18:45:00.0000001Z");
    // The extra 0.0000001 s is one tick, just enough to make the difference greater than 24 hours.
    EXPECT_GT(nextDay - paris, std::chrono::hours(24));
}
