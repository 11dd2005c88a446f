/*
 * Checks the links PackageManager builds for the store, support mail and other games, mostly by
 * the exact text handed to the URL opener. A recorder installed on Application collects each
 * opened URL, so no browser or mail program is involved. The central rule is escaping: text from a
 * device or catalogue must stay inside its own field and never add a parameter, cut the link or
 * break a line.
 */
#include <string>
#include <vector>

#include "BridgeFixture.h"
#include "engine/platform/SystemInfo.h"
#include "platform/PackageManager.h"
#include "resources/Config.h"

using namespace bridge_test;
using QuennUtilities::Android::PackageManager;

namespace {

struct PackageManagerTest : BridgeTest {
    void SetUp() override {
        // The base set-up resets the engine, so it runs first and the recorder is installed on the
        // fresh state.
        BridgeTest::SetUp();
        engine::Application::openURLRecorder = [this](const std::string& url) { opened.push_back(url); };
    }
    std::vector<std::string> opened;
};

// Counts occurrences that do not overlap, moving on by the length of the part each time. The part
// must not be empty, or the search would stay in place and never end.
size_t Count(const std::string& text, const std::string& part) {
    size_t n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) ++n;
    return n;
}

TEST_F(PackageManagerTest, RateUsOpensTheStorePageOfThisApplication) {
    EXPECT_EQ(PackageManager::GetPackageName(), "com.quenn.cardmere");
    EXPECT_TRUE(PackageManager::RateUs());
    // The identifier changes between two calls and the second link follows it, so the name is read
    // at each call and not remembered.
    engine::Application::identifier = "com.quenn.cardmere.beta";
    PackageManager::RateUs();
    EXPECT_EQ(opened, (std::vector<std::string>{"market://details?id=com.quenn.cardmere",
                                                "market://details?id=com.quenn.cardmere.beta"}));
    EXPECT_TRUE(java->Calls().empty());  // a link, not a Java call
}

TEST_F(PackageManagerTest, MailLinkKeepsEveryFieldItsOwn) {
    struct Case { const char* subject; const char* body; const char* link; };
    // In the third case the CR and LF become %0D%0A, so "Bcc:" stays part of the subject and does
    // not start a header. A percent sign becomes %25, which keeps "100%" from being read as the
    // start of an escape.
    const Case cases[] = {
        {"Cardmere Classic Support-1.0.0-x", "",
         "mailto:support@cardmere.example?subject=Cardmere%20Classic%20Support-1.0.0-x&body="},
        // Device text that would end the subject, start a field, cut the link or break a line.
        {"a&body=spam?x#frag", "", "mailto:support@cardmere.example?subject=a%26body%3Dspam%3Fx%23frag&body="},
        {"100% \"ok\"\r\nBcc: x@y", "line 1\nline 2+",
         "mailto:support@cardmere.example?subject=100%25%20%22ok%22%0D%0ABcc%3A%20x%40y&body=line%201%0Aline%202%2B"},
        {"Pixel (Android 14) caf\xC3\xA9", "",
         "mailto:support@cardmere.example?subject=Pixel%20%28Android%2014%29%20caf%C3%A9&body="},
    };
    for (const Case& c : cases) {
        opened.clear();
        EXPECT_TRUE(PackageManager::ContactUs(Config::Email, c.subject, c.body));
        ASSERT_EQ(opened.size(), 1u);  // one URL, handed on as one argument
        EXPECT_EQ(opened[0], c.link);
        // Exactly one raw question mark opens the query and one raw ampersand separates subject
        // from body; any more would mean that input had leaked into the structure.
        EXPECT_EQ(Count(opened[0], "?"), 1u);
        EXPECT_EQ(Count(opened[0], "&"), 1u);
    }
    // The address keeps what an address may hold, and nothing that opens the query.
    EXPECT_EQ(PackageManager::MailtoLink("help+cards@x.example?cc=a", "", ""),
              "mailto:help+cards@x.example%3Fcc%3Da?subject=&body=");
}

TEST_F(PackageManagerTest, SupportSubjectCarriesVersionAndDevice) {
    engine::Application::platform = engine::RuntimePlatform::Android;
    const std::string subject = PackageManager::SupportSubject();
    // The operating system, device type and model are joined with no separator between them; only
    // the version has a dash on each side.
    EXPECT_EQ(subject, "Cardmere Classic Support-" + engine::Application::version() + "-" +
                           engine::SystemInfo::operatingSystem() + "Handheld" + engine::SystemInfo::deviceModel());
    PackageManager::ContactUs(Config::Email, subject, "");
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_TRUE(opened[0].starts_with("mailto:support@cardmere.example?subject=Cardmere%20Classic%20Support-"));
    // The model is escaped separately here and still matches the end of the link, since escaping
    // works byte by byte and does not depend on the neighbouring text.
    EXPECT_TRUE(opened[0].ends_with("Handheld" + PackageManager::EscapeDataString(engine::SystemInfo::deviceModel()) +
                                    "&body="));
    engine::Application::platform = engine::RuntimePlatform::LinuxPlayer;
    EXPECT_NE(PackageManager::SupportSubject().find("Desktop"), std::string::npos);
}

TEST_F(PackageManagerTest, StoreLinksOfOtherGamesCarryTheTagInAllSixKeys) {
    EXPECT_TRUE(PackageManager::OpenMoreGame("com.quenn.spider", "CardmereClassic_Setting"));
    ASSERT_EQ(opened.size(), 1u);
    const std::string& link = opened[0];
    // The referrer is itself a small query string, so its equals signs and ampersands appear as
    // %3D and %26. To the store page it is a single parameter.
    EXPECT_NE(link.find("/store/apps/details?id=com.quenn.spider&referrer=utm_source%3DCardmereClassic_Setting"
                        "%26utm_medium%3D"),
              std::string::npos);
    EXPECT_EQ(Count(link, "CardmereClassic_Setting"), 6u);
    for (const char* key : {"utm_source", "utm_medium", "utm_term", "utm_content", "utm_campaign", "anid"})
        EXPECT_NE(link.find(std::string(key) + "%3DCardmereClassic_Setting"), std::string::npos) << key;
    // A catalogue package name cannot add parameters; a tag stays one referrer value.
    const std::string odd = PackageManager::MoreGameLink("a&b=c", "x&y");
    // The tag is escaped twice: "x&y" becomes "x%26y" as a value inside the referrer, then
    // "x%2526y" when the whole referrer is escaped. The package name sits directly in the outer
    // query and is escaped once.
    EXPECT_NE(odd.find("id=a%26b%3Dc&referrer=utm_source%3Dx%2526y%26"), std::string::npos);
    EXPECT_EQ(Count(odd, "&"), 1u);
}

} // namespace
