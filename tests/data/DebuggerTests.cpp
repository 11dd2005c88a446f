/*
 * Checks the text formatter CompositeFormat and the Debugger log calls built on it. Formatter
 * tests go through Fill and look at both the text and the success flag. Logger tests capture the
 * engine's log and compare level and text; where debug lines matter, they first fix the build flag
 * through DevelopmentFlag, because it is shared state.
 */
#include "diagnostics/Debugger.h"

#include "engine/core/Log.h"
#include "journal/StepAction.h"
#include "table/values/Suit.h"

#include <gtest/gtest.h>

using QuennUtilities::CompositeFormat;
using QuennUtilities::Debugger;
using QuennUtilities::FormatArg;

namespace {
// Lets a test write the arguments as a braced list. The span just points into that list, which
// lives until the call is over.
std::string Fill(std::string_view format, std::initializer_list<FormatArg> args, bool* ok = nullptr) {
    return CompositeFormat(format, std::span<const FormatArg>(args.begin(), args.size()), ok);
}

// Sets the development flag for one scope and restores the previous value on leaving, even when an
// ASSERT returns early.
class DevelopmentFlag {
public:
    explicit DevelopmentFlag(bool on) : old_(Debugger::IsDevelopmentBuild()) { Debugger::SetDevelopmentBuild(on); }
    ~DevelopmentFlag() { Debugger::SetDevelopmentBuild(old_); }
private:
    bool old_;
};
}

TEST(CompositeFormat, FillsIndexAlignmentAndFormat) {
    // Just these two fields are set; the other parts of the expected "-2_-1_1_False_False" are
    // defaults.
    StepAction draw;
    draw.To = -1;
    draw.CardCount = 1;
    // Double braces stand for one literal brace, so "{{{0}}}" is a brace, the argument and a
    // brace. A value halfway between two results can round down: 2.5 with F0 gives "2".
    const struct { std::string_view format; std::initializer_list<FormatArg> args; std::string expected; } cases[] = {
        {"{0}_{1}_{2}", {-2, -1, 1}, "-2_-1_1"},
        {"{1}{0}{1}", {"a", "b"}, "bab"},
        {"{0:F2}", {59 / 1.02f}, "57.84"},
        {"{0:F0}|{0:F3}", {2.5}, "2|2.500"},
        {"{0:F2}", {7}, "7.00"},
        {"{0:D3}|{1:X}|{1:x4}", {7, 255}, "007|FF|00ff"},
        {"{0:N0}|{1:N1}", {1234567, -9876.54}, "1,234,567|-9,876.5"},
        {"[{0,5}][{0,-5}]", {42}, "[   42][42   ]"},
        {"{0} {1} {2}", {true, 'c', std::string("text")}, "True c text"},
        {"{0}|{1}|{2}", {0.1f, 1e-5, 1e15}, "0.1|1E-05|1E+15"},
        {"{{0}} {{{0}}}", {3}, "{0} {3}"},
        {"{0} {1}", {Suit::Heart, draw}, "Heart -2_-1_1_False_False"},
        {"{0:Q}", {12}, "12"}, // unknown format letters fall back to the plain form
    };
    for (const auto& c : cases) {
        // Starts at the opposite of the expected result, as it does in the next test, so a call
        // that leaves the flag unset fails.
        bool ok = false;
        EXPECT_EQ(Fill(c.format, c.args, &ok), c.expected) << c.format;
        EXPECT_TRUE(ok) << c.format;
    }
}

TEST(CompositeFormat, MalformedFormatsComeBackUnchanged) {
    // One argument is passed, so "{1}" fails because its index is out of range, not because of its
    // syntax.
    for (std::string_view bad : {"{", "}", "{0", "{x}", "{1}", "{0,}", "{0,x}", "a } b", "{0:F2", "{-1}"}) {
        bool ok = true;
        EXPECT_EQ(Fill(bad, {5}, &ok), bad);
        EXPECT_FALSE(ok) << bad;
    }
}

TEST(Debugger, WritesPrefixedLinesAtTheirLevels) {
    DevelopmentFlag dev(true);
    engine::LogCapture log;
    // Without arguments the text is not formatted at all: placeholders stay and "{{" is not
    // reduced to one brace.
    Debugger::Debug("{0} braces {1} {{ kept }} without arguments");
    Debugger::Warn("loaded {0} in {1:F1} ms", "GameData", 0.26);
    Debugger::Error("failed: {0}", "bad padding");
    ASSERT_EQ(log.Lines().size(), 3u);
    EXPECT_EQ(log.Lines()[0].type, engine::LogType::Info);
    EXPECT_EQ(log.Lines()[0].text, "#### {0} braces {1} {{ kept }} without arguments");
    EXPECT_EQ(log.Lines()[1].type, engine::LogType::Warning);
    EXPECT_EQ(log.Lines()[1].text, "#### loaded GameData in 0.3 ms");
    EXPECT_EQ(log.Lines()[2].type, engine::LogType::Error);
    EXPECT_EQ(log.Lines()[2].text, "#### failed: bad padding");
}

TEST(Debugger, ReleaseBuildsDropDebugLinesOnly) {
    DevelopmentFlag release(false);
    engine::LogCapture log;
    Debugger::Debug("hidden {0}", 1);
    Debugger::Warn("shown");
    Debugger::Error("shown too");
    // The debug line is dropped, so the warning becomes the first captured line.
    ASSERT_EQ(log.Lines().size(), 2u);
    EXPECT_EQ(log.Lines()[0].text, "#### shown");
}

TEST(Debugger, AMalformedFormatIsWrittenAsItIs) {
    engine::LogCapture log;
    // A bad format must not lose the message: the raw text is logged with the usual prefix and the
    // argument is left out.
    Debugger::Error("odd {0 format", 1);
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0].text, "#### odd {0 format");
}
