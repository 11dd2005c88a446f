/*
 * Checks how the application opens URLs, quits, pauses and describes its platform and device. URL
 * opening is tested twice: through a recorder callback that only receives the string, and through
 * a real script that writes its arguments to a file. The settings are static and shared, so the
 * fixture resets the engine before and after each test. The SystemInfo tests at the end need no
 * engine.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/Application.h"
#include "engine/platform/SystemInfo.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

struct ApplicationTest : ::testing::Test {
    void SetUp() override { Engine::Reset(); }
    void TearDown() override { Engine::Reset(); }
    LogCapture log;
};

// URLs the game builds from settings and downloaded data: each must arrive as is.
const std::vector<std::string> kUrls = {
    "market://details?id=com.quenn.cardmere",
    "mailto:support@example.com?subject=Cardmere Classic Support-1.0.0-Linux 6.1 (Debian)&body=",
    "https://example.com/a b?x=\"q\"&y='s'&z=$(touch pwned);`id`|cat>x",
    "https://example.com/\xe2\x82\xac?utm_source%3DCardmere_QuitPanel%26anid%3Dx",
};

TEST_F(ApplicationTest, OpenUrlHandsTheUrlUnchangedToTheRecorder) {
    std::vector<std::string> seen;
    // The recorder holds a reference to a local, so it must not be called once this test has
    // returned.
    Application::openURLRecorder = [&](const std::string& url) { seen.push_back(url); };
    for (const auto& url : kUrls) EXPECT_TRUE(Application::OpenURL(url));
    EXPECT_EQ(seen, kUrls);
}

TEST_F(ApplicationTest, OpenUrlRefusesEmptyOptionLikeAndControlCharacters) {
    int seen = 0;
    Application::openURLRecorder = [&](const std::string&) { ++seen; };
    for (std::string url : {std::string(), std::string("--help"), std::string("http://x/\nrm"),
                            std::string("http://x/\0y", 11)}) {
        EXPECT_FALSE(Application::OpenURL(url)) << url;
    }
    EXPECT_EQ(seen, 0);
    // One warning for each of the four refused strings.
    EXPECT_EQ(log.Count(LogType::Warning), 4);
}

// Waits up to five seconds for a file the launched program writes.
std::string WaitForFile(const fs::path& p) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (std::chrono::steady_clock::now() < deadline) {
        // Opened afresh on every pass, since the file may not exist yet.
        std::ifstream in(p);
        std::stringstream s;
        s << in.rdbuf();
        // The end marker proves that the script's whole output is there.
        if (s.str().find("<end>") != std::string::npos) return s.str();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // Differs from every expected text, so a script that never ran fails the comparison instead of
    // hanging the test.
    return "<timed out>";
}

TEST_F(ApplicationTest, OpenUrlStartsTheOpenerWithTheUrlAsItsOneArgument) {
    char pattern[] = "/tmp/cardmere-open-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const fs::path dir = pattern;
    const fs::path script = dir / "opener";
    const fs::path out = dir / "args";
    {
        // The enclosing block closes the stream before the launch; Linux refuses to execute a file
        // that is still open for writing.
        std::ofstream s(script);
        // The script prints the argument count, then each argument on its own line. It writes to a
        // temporary name and renames it, so the reader does not see a half-written file.
        s << "#!/bin/sh\n"
          << "cd '" << dir.string() << "'\n"
          << "{ echo \"$#\"; for a in \"$@\"; do printf '%s\\n' \"$a\"; done; echo '<end>'; } > args.tmp\n"
          << "mv args.tmp args\n";
    }
    fs::permissions(script, fs::perms::owner_all);
    Application::urlOpener = script.string();
    for (const auto& url : kUrls) {
        // Otherwise the wait below could read the previous URL's output.
        fs::remove(out);
        ASSERT_TRUE(Application::OpenURL(url)) << url;
        // OpenURL can return before the script has finished, so the result has to be waited for.
        // The leading 1 shows that spaces and quotes did not split the URL.
        EXPECT_EQ(WaitForFile(out), "1\n" + url + "\n<end>\n");
    }
    EXPECT_FALSE(fs::exists(dir / "pwned"));  // nothing went through a shell
    fs::remove_all(dir);
}

TEST_F(ApplicationTest, OpenUrlLaunchesThroughPathAndReportsAMissingProgram) {
    // A bare name, so it has to be found through PATH.
    Application::urlOpener = "true";
    EXPECT_TRUE(Application::OpenURL("https://example.com/"));
    Application::urlOpener = "cardmere-no-such-opener";
    EXPECT_FALSE(Application::OpenURL("https://example.com/"));
    EXPECT_TRUE(log.Contains("could not start cardmere-no-such-opener"));
}

struct QuitProbe : Component {
    int quits = 0;
    // Starts as true so that the expected false must have been written by the quit handler.
    bool requestedDuringQuit = true;
    void OnApplicationQuit() override {
        ++quits;
        // Read before the nested Quit, so it shows the state in which the handler was entered.
        requestedDuringQuit = Engine::Get().quitRequested;
        Application::Quit();  // re-entry does nothing
    }
    int pauses = 0;
    void OnApplicationPause(bool) override { ++pauses; }
};

TEST_F(ApplicationTest, QuitSendsTheQuitEventOnceThenEndsTheLoop) {
    auto& probe = Engine::Get().CreateNode("probe")->AddComponent<QuitProbe>();
    Engine::Get().Step(1.0f / 60);
    EXPECT_TRUE(Application::isPlaying());
    Application::Quit();
    Application::Quit();
    // Two calls here and one nested in the handler still give a single event.
    EXPECT_EQ(probe.quits, 1);
    EXPECT_FALSE(probe.requestedDuringQuit);  // the save sequence runs before the loop is told
    EXPECT_TRUE(Engine::Get().quitRequested);
    EXPECT_FALSE(Application::isPlaying());
    Engine::Reset();
    EXPECT_TRUE(Application::isPlaying());
    EXPECT_FALSE(Engine::Get().quitRequested);
}

TEST_F(ApplicationTest, PauseEventsGoOutOnChangeOnly) {
    auto& probe = Engine::Get().CreateNode("probe")->AddComponent<QuitProbe>();
    Engine::Get().Step(1.0f / 60);
    // From the unpaused start, the first, third and fifth calls change the state and send an
    // event; the repeats send none, which gives 3.
    for (bool p : {true, true, false, false, true}) Application::SetPaused(p);
    EXPECT_EQ(probe.pauses, 3);
    EXPECT_TRUE(Application::isPaused());
}

TEST_F(ApplicationTest, FactsAndSettingsWithTheirDefaults) {
    EXPECT_EQ(Application::version(), CARDMERE_PROJECT_VERSION);
    EXPECT_EQ(Application::identifier, "com.quenn.cardmere");
    EXPECT_EQ(Application::platform, RuntimePlatform::LinuxPlayer);
    EXPECT_FALSE(Application::isMobilePlatform());
    EXPECT_EQ(SystemInfo::deviceType(), DeviceType::Desktop);

    Application::identifier = "com.example.other";
    Application::platform = RuntimePlatform::Android;
    Application::urlOpener = "true";
    // The device type follows the platform setting: Android counts as handheld.
    EXPECT_EQ(SystemInfo::deviceType(), DeviceType::Handheld);
    Engine::Reset();
    EXPECT_EQ(Application::identifier, "com.quenn.cardmere");
    EXPECT_EQ(Application::platform, RuntimePlatform::LinuxPlayer);
    EXPECT_EQ(Application::urlOpener, "xdg-open");
}

TEST(SystemInfo, DescribesTheDevice) {
    EXPECT_FALSE(SystemInfo::operatingSystem().empty());
    EXPECT_TRUE(SystemInfo::operatingSystem().starts_with("Linux ")) << SystemInfo::operatingSystem();
    EXPECT_FALSE(SystemInfo::deviceModel().empty());
    const std::string& id = SystemInfo::deviceUniqueIdentifier();
    EXPECT_EQ(id, SystemInfo::deviceUniqueIdentifier());
    // A machine may offer no usable id, so "unknown" is accepted; anything else must be 32
    // lowercase hex digits.
    if (id != "unknown") {
        EXPECT_EQ(id.size(), 32u);
        EXPECT_EQ(id.find_first_not_of("0123456789abcdef"), std::string::npos);
    }
}

TEST(SystemInfo, DeviceIdIsAStableSaltedHash) {
    const std::string a = SystemInfo::HashDeviceId("4c4c4544004e3510804bb4c04f4d3132\n");
    // A trailing newline, as found when an id is read from a text file, must not change the hash.
    EXPECT_EQ(a, SystemInfo::HashDeviceId("4c4c4544004e3510804bb4c04f4d3132"));
    EXPECT_NE(a, SystemInfo::HashDeviceId("4c4c4544004e3510804bb4c04f4d3133"));
    // The start of the raw id must not show in the result.
    EXPECT_EQ(a.find("4c4c4544"), std::string::npos);
    // Empty or blank input gives "unknown" instead of a hash that would look like a real id.
    EXPECT_EQ(SystemInfo::HashDeviceId(""), "unknown");
    EXPECT_EQ(SystemInfo::HashDeviceId(" \n"), "unknown");
}

} // namespace
