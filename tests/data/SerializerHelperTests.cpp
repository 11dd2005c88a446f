/*
 * Checks the XML that SerializerHelper writes and what it accepts when reading. A record type
 * gives its root element in XmlName and passes its members to a visitor in Members(), and this one
 * list drives both directions. Sample pins down the exact output and the round trips, while the
 * game's own records show the rules for null, missing, repeated and badly formed elements.
 * Deserialize() returns an empty result and fills in an error text when the input does not fit.
 * The locale test changes process-wide state and restores it through CommaLocale.
 */
#include "data/SerializerHelper.h"

#include "data/CommonSetting.h"
#include "data/GameData.h"
#include "data/PlayerData.h"

#include <clocale>
#include <cstdio>
#include <filesystem>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>

extern char** environ;

using QuennUtilities::SerializerHelper;

namespace {
// A small record with one member of each kind the serializer knows.
struct Sample {
    // The optional text can be null, which leaves its element out, whereas the plain string below
    // is written even when empty.
    std::optional<std::string> Text;
    std::string Plain = "plain";
    int32_t Number = 7;
    bool Flag = true;
    float Ratio = 0.5f;
    Suit CardSuit = Suit::Club;
    DateTime When;
    engine::Vec3 Where{1, 2, 3};
    std::vector<StepAction> Steps;
    std::vector<std::vector<PokerCardOptions>> Piles;

    static constexpr const char* XmlName = "Sample";
    // Self is deduced as const for writing and as non-const for reading. The order of the calls is
    // the order of the elements, so a member added here also changes the expected XML in the first
    // test.
    template <class Self, class V>
    static void Members(Self& s, V&& v) {
        v("Text", s.Text);
        v("Plain", s.Plain);
        v("Number", s.Number);
        v("Flag", s.Flag);
        v("Ratio", s.Ratio);
        v("CardSuit", s.CardSuit);
        v("When", s.When);
        v("Where", s.Where);
        v("Steps", s.Steps);
        v("Piles", s.Piles);
    }
};

// Puts the declaration and newline that Serialize() writes in front of the body.
std::string Doc(std::string_view body) { return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n" + std::string(body); }
}

TEST(SerializerHelper, WritesTheFixedXmlForm) {
    Sample s;
    s.Text = "a < b & c > d";
    s.Plain = "";
    s.Number = -52;
    s.Ratio = -226.5f;
    s.When = *DateTime::ParseRoundTrip("2024-03-09T18:45:12.5Z");
    // A list has no wrapper element: its member name is repeated once per entry, with the entry's
    // members directly inside.
    s.Steps.resize(1);
    // For a list of lists the member name is repeated once per inner list, and each entry inside
    // gets an element named after its type. The empty first list still writes an element, so the
    // second one keeps its place.
    s.Piles = {{}, {PokerCardOptions{}}};
    EXPECT_EQ(SerializerHelper::Serialize(s), Doc(R"(<Sample>
  <Text>a &lt; b &amp; c &gt; d</Text>
  <Plain />
  <Number>-52</Number>
  <Flag>true</Flag>
  <Ratio>-226.5</Ratio>
  <CardSuit>Club</CardSuit>
  <When>2024-03-09T18:45:12.5Z</When>
  <Where>
    <x>1</x>
    <y>2</y>
    <z>3</z>
  </Where>
  <Steps>
    <IsResetWashedList>false</IsResetWashedList>
    <From>-2</From>
    <To>-2</To>
    <PreCardIsBack>false</PreCardIsBack>
    <CardCount>0</CardCount>
  </Steps>
  <Piles />
  <Piles>
    <PokerCardOptions>
      <Id>0</Id>
      <CardSuit>Spade</CardSuit>
      <CardNumber>0</CardNumber>
      <CardColumn>0</CardColumn>
      <CardPosition>
        <x>0</x>
        <y>0</y>
        <z>0</z>
      </CardPosition>
      <Isback>false</Isback>
    </PokerCardOptions>
  </Piles>
</Sample>)"));
}

TEST(SerializerHelper, NullTextsAreLeftOutAndReadBackAsNull) {
    GameData g; // all three texts are null in a new record
    const std::string xml = SerializerHelper::Serialize(g);
    // The last two names are empty lists, which leave no trace in the XML, just like null texts.
    for (const char* name : {"PokerCardsForRestartStringList", "StepActionList", "playTimeShow", "stepActions", "PokerCardOptionsLists"})
        EXPECT_EQ(xml.find(name), std::string::npos) << name;
    const auto back = SerializerHelper::Deserialize<GameData>(xml);
    ASSERT_TRUE(back);
    EXPECT_FALSE(back->PokerCardsForRestartStringList);
    EXPECT_FALSE(back->StepActionList);
    EXPECT_FALSE(back->playTimeShow);
    // A missing list reads back as an empty journal and not as a null pointer, so callers can push
    // to it at once.
    EXPECT_TRUE(back->stepActions && back->stepActions->empty());

    // Empty is not null: it is written as an empty element and must come back as an empty text.
    g.playTimeShow = "";
    const auto empty = SerializerHelper::Deserialize<GameData>(SerializerHelper::Serialize(g));
    ASSERT_TRUE(empty);
    EXPECT_EQ(empty->playTimeShow, std::optional<std::string>(""));
}

TEST(SerializerHelper, TextsAndFloatsRoundTripExactly) {
    Sample s;
    // Collects what XML handling tends to alter: spaces at the ends, CR LF, which parsers turn
    // into LF, a control character that XML 1.0 does not allow, and the CDATA end mark.
    s.Text = "  spaces kept \t\n line\r\nCR \x01 caf\xC3\xA9 ]]> \"quotes\" 'single' ";
    s.Plain = " ";
    // Covers fractions without an exact binary form, the largest finite float, negative zero and
    // the smallest positive float.
    for (float f : {0.1f, -163.37f, 1.0f / 3.0f, 1e-7f, 3.4028235e38f, -0.0f, 1e-45f}) {
        s.Ratio = f;
        // For the largest float f * 3 overflows to infinity, so infinity has to survive the round
        // trip as well.
        s.Where = {f, -f, f * 3};
        const auto back = SerializerHelper::Deserialize<Sample>(SerializerHelper::Serialize(s));
        ASSERT_TRUE(back);
        EXPECT_EQ(back->Text, s.Text);
        EXPECT_EQ(back->Plain, s.Plain);
        // Compares bits, because == would accept 0.0 in place of -0.0.
        EXPECT_EQ(std::memcmp(&back->Ratio, &f, sizeof f), 0) << f;
        EXPECT_EQ(back->Where, s.Where);
    }
}

// Switches the C locale to one with a decimal comma, building it with localedef into a
// temporary folder when the system has none installed.
class CommaLocale {
public:
    CommaLocale() {
        // An installed locale is enough; the rest runs only when there is none.
        if (Try()) return;
        std::string dir = (std::filesystem::temp_directory_path() / "cardmere-locale-XXXXXX").string();
        // mkdtemp replaces the X characters in place, hence the writable buffer.
        if (!::mkdtemp(dir.data())) return;
        // Set only once the folder exists, so the destructor removes nothing that was not made
        // here.
        dir_ = dir;
        std::string out = dir + "/de_DE.UTF-8";
        std::vector<std::string> args{"localedef", "-i", "de_DE", "-f", "UTF-8", out};
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        pid_t pid;
        int status = 0;
        // Leaves active_ false, so the test skips instead of failing.
        if (posix_spawnp(&pid, "localedef", nullptr, nullptr, argv.data(), environ) != 0) return;
        waitpid(pid, &status, 0);
        ::setenv("LOCPATH", dir.c_str(), 1);
        // Needs LOCPATH set first, since that is where the C library looks for the new locale.
        // This second try also decides whether localedef succeeded, as its exit status is not
        // examined.
        Try();
    }
    // Puts back the plain C locale so that later tests are not run with a comma. The error code
    // overload keeps remove_all from throwing in a destructor.
    ~CommaLocale() {
        std::setlocale(LC_ALL, "C");
        ::unsetenv("LOCPATH");
        std::error_code ec;
        if (!dir_.empty()) std::filesystem::remove_all(dir_, ec);
    }
    bool active() const { return active_; }

private:
    bool Try() {
        if (!std::setlocale(LC_ALL, "de_DE.UTF-8")) return false;
        char buf[16];
        // The name alone does not prove a decimal comma, so a number is printed as a probe: 1.5
        // must come out as 1,5.
        std::snprintf(buf, sizeof buf, "%.1f", 1.5);
        active_ = std::string(buf) == "1,5";
        return active_;
    }
    std::string dir_;
    bool active_ = false;
};

TEST(SerializerHelper, FloatsUseADotInEveryLocale) {
    // Stays in scope to the end, so writing and reading both run under the comma locale.
    CommaLocale comma;
    if (!comma.active()) GTEST_SKIP() << "no locale with a decimal comma can be made here";
    Sample s;
    s.Ratio = 24.1f;
    s.Where = {-226.5f, 1e-5f, 3e20f};
    const std::string xml = SerializerHelper::Serialize(s);
    EXPECT_NE(xml.find("<Ratio>24.1</Ratio>"), std::string::npos);
    EXPECT_NE(xml.find("<x>-226.5</x>"), std::string::npos);
    // Small values use the exponent form, with a capital E and two digits.
    EXPECT_NE(xml.find("<y>1E-05</y>"), std::string::npos);
    const auto back = SerializerHelper::Deserialize<Sample>(xml);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->Ratio, 24.1f);
    EXPECT_EQ(back->Where, s.Where);
    // The underscore form of a card must read the dot too; its sixth field is the x position.
    EXPECT_EQ(PokerCardOptions::StringToPokerCard("3_1_12_4_False_-77.5_31_0")->CardPosition.x, -77.5f);
}

// Unknown elements are skipped, members are matched by name in any order, a missing
// member keeps its constructor value (not the reset value), and repeated single
// members keep the first.
TEST(SerializerHelper, ReadsLeniently) {
    const auto p = SerializerHelper::Deserialize<PlayerData>(Doc(R"(<PlayerData>
  <Unknown><Deep>1</Deep></Unknown>
  <Coins> 5 </Coins>
  <Name>Ann</Name>
  <!-- a comment -->
  <Coins>9</Coins>
  <NotFirstGame>1</NotFirstGame>
</PlayerData>
)"));
    ASSERT_TRUE(p);
    // Spaces around a number are ignored, and the later Coins of 9 does not replace the first.
    EXPECT_EQ(p->Coins, 5);
    EXPECT_EQ(p->Name, "Ann");
    // 1 is accepted as true, although the writer uses the word.
    EXPECT_TRUE(p->NotFirstGame);
    EXPECT_EQ(p->OneCardVegasHighScore, 0) << "constructor value, not the reset -52";
    EXPECT_EQ(p->userId, "");

    // Neither the declaration nor any member is required.
    const auto bare = SerializerHelper::Deserialize<CommonSetting>("<CommonSetting/>");
    ASSERT_TRUE(bare);
    EXPECT_FALSE(bare->Version128);
    EXPECT_EQ(bare->OpenGameTime, DateTime());
}

TEST(SerializerHelper, SnapshotsOfAnyLengthKeepTheirLists) {
    // A full snapshot has 13 lists. The lengths on either side show that reading neither pads nor
    // cuts to that number.
    for (std::size_t lists : {0u, 1u, 12u, 13u, 14u, 20u}) {
        GameData g;
        g.PokerCardOptionsLists.resize(lists);
        // Only the last list gets cards, so the empty ones before it must keep their places.
        if (lists) g.PokerCardOptionsLists.back().resize(2);
        const auto back = SerializerHelper::Deserialize<GameData>(SerializerHelper::Serialize(g));
        ASSERT_TRUE(back);
        // Stops the test on a mismatch, because back() below needs a list that is not empty.
        ASSERT_EQ(back->PokerCardOptionsLists.size(), lists);
        if (lists) {
            EXPECT_EQ(back->PokerCardOptionsLists.back().size(), 2u);
        }
    }
}

TEST(SerializerHelper, RefusesTextsThatDoNotFitTheRecord) {
    // Most cases break a single rule. Enumerations are matched by exact name and booleans in lower
    // case, 2147483648 is one above the largest 32-bit integer, and 1e39 is beyond the range of a
    // float.
    const struct { const char* why; std::string xml; } cases[] = {
        {"empty", ""},
        {"not XML", "GameData"},
        {"cut short", Doc("<GameData>\n  <steps>1</steps>\n  <sco")},
        {"unclosed", Doc("<GameData><steps>1</steps>")},
        {"mismatched tags", Doc("<GameData><steps>1</score></GameData>")},
        {"other root", Doc("<PlayerData />")},
        {"two roots", Doc("<GameData /><GameData />")},
        {"text after root", "<GameData />trailing"},
        {"unknown enumeration name", Doc("<GameData><state>Paused</state></GameData>")},
        {"enumeration by number", Doc("<GameData><state>1</state></GameData>")},
        {"enumeration in other case", Doc("<GameData><state>playing</state></GameData>")},
        {"integer too large", Doc("<GameData><steps>2147483648</steps></GameData>")},
        {"huge integer", Doc("<GameData><score>-99999999999999999999999999</score></GameData>")},
        {"not an integer", Doc("<GameData><steps>1.0</steps></GameData>")},
        {"empty integer", Doc("<GameData><steps /></GameData>")},
        {"boolean word", Doc("<GameData><IsContinue>yes</IsContinue></GameData>")},
        {"boolean in capitals", Doc("<GameData><IsContinue>True</IsContinue></GameData>")},
        {"huge float", Doc("<GameData><PokerCardOptionsLists><PokerCardOptions><CardPosition><x>1e39</x></CardPosition></PokerCardOptions></PokerCardOptionsLists></GameData>")},
        {"float with comma", Doc("<GameData><PokerCardOptionsLists><PokerCardOptions><CardPosition><y>1,5</y></CardPosition></PokerCardOptions></PokerCardOptionsLists></GameData>")},
        {"bad suit in a snapshot", Doc("<GameData><PokerCardOptionsLists><PokerCardOptions><CardSuit>Joker</CardSuit></PokerCardOptions></PokerCardOptionsLists></GameData>")},
        {"bad step", Doc("<GameData><stepActions><From>x</From></stepActions></GameData>")},
        {"elements in a value", Doc("<GameData><steps><b>1</b></steps></GameData>")},
        {"bad date", Doc("<CommonSetting><OpenGameTime>yesterday</OpenGameTime></CommonSetting>")},
    };
    for (const auto& c : cases) {
        std::string error;
        // Only the date case uses CommonSetting, so the record type is picked by looking for its
        // name in the text.
        const bool common = c.xml.find("CommonSetting") != std::string::npos;
        const bool ok = common ? SerializerHelper::Deserialize<CommonSetting>(c.xml, &error).has_value()
                               : SerializerHelper::Deserialize<GameData>(c.xml, &error).has_value();
        EXPECT_FALSE(ok) << c.why;
        // A refusal without a reason counts as a failure too.
        EXPECT_FALSE(error.empty()) << c.why;
    }
}

TEST(SerializerHelper, ErrorsNameTheElementButNotItsValue) {
    std::string error;
    EXPECT_FALSE(SerializerHelper::Deserialize<GameData>(Doc("<GameData><stepActions><From>secret</From></stepActions></GameData>"), &error));
    // The message gives the element and its parent, which is enough to find the place in a nested
    // record.
    EXPECT_NE(error.find("<From> in <stepActions>"), std::string::npos) << error;
    // The value must stay out of the message, in line with the record tests, which require that no
    // log line shows a record's text.
    EXPECT_EQ(error.find("secret"), std::string::npos) << error;
}
