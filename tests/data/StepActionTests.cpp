/*
 * Checks the text form of a step, in which from, to, card count and two flags are joined by
 * underscores: how it is printed, how it is read back, and which texts are refused.
 */
#include "journal/StepAction.h"

#include <gtest/gtest.h>

namespace {
StepAction Make(int from, int to, int count, bool back, bool reset) {
    StepAction a;
    a.From = from;
    a.To = to;
    a.CardCount = count;
    a.PreCardIsBack = back;
    a.IsResetWashedList = reset;
    return a;
}
}

TEST(StepAction, PrintsFromToCountAndBothFlags) {
    EXPECT_EQ(StepAction().ToString(), "-2_-2_0_False_False");
    EXPECT_EQ(Make(-2, -1, 1, false, false).ToString(), "-2_-1_1_False_False");
    EXPECT_EQ(Make(-2, -2, 0, false, true).ToString(), "-2_-2_0_False_True");
    EXPECT_EQ(Make(2, 5, 3, true, false).ToString(), "2_5_3_True_False");
}

TEST(StepAction, ReadsBothFormsAndAnyLetterCase) {
    // Among the four-field rows the last flag comes out true just where both ends are -2 and the
    // count is 0; changing the target or the count gives false. A sixth field is ignored.
    const struct { const char* text; StepAction expected; } cases[] = {
        {"2_5_3_True_False", Make(2, 5, 3, true, false)},
        {"5_3_2_true_false", Make(5, 3, 2, true, false)},
        {"-2_-2_0_FALSE_tRuE", Make(-2, -2, 0, false, true)},
        {"-2_-2_0_False", Make(-2, -2, 0, false, true)},  // four fields: the recycle is inferred
        {"-2_-1_0_False", Make(-2, -1, 0, false, false)},
        {"-2_-2_1_False", Make(-2, -2, 1, false, false)},
        {"1_8_1_False_False_extra", Make(1, 8, 1, false, false)},
    };
    for (const auto& c : cases) {
        const auto read = StepAction::StringToStepAction(c.text);
        ASSERT_TRUE(read) << c.text;
        EXPECT_EQ(*read, c.expected) << c.text;
    }
}

TEST(StepAction, RefusesTextsThatAreNotRecords) {
    // 2147483648 is one above the largest 32-bit int. An empty fifth field is refused, although a
    // missing one is accepted.
    for (const char* bad : {"", "-2_-1_1", "a_b_c_True", "1_2_3_yes", "1_2_3_True_maybe", "1__3_True", "2147483648_0_0_True",
                            "1.5_2_3_True", "-2_-1_1_False_"}) {
        EXPECT_FALSE(StepAction::StringToStepAction(bad)) << bad;
    }
}
