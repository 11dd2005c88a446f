/*
 * Checks the text protocol that drives the game without a window, at two levels. ProtocolTest
 * boots the app inside the test process and hands single command lines to a HeadlessSession, whose
 * answers are parsed as JSON. ExecutableTest runs the built program through the shell and judges
 * its exit status, its output and the files it leaves. Both work in temporary folders named after
 * the process id and remove them afterwards.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "app/App.h"
#include "app/HeadlessSession.h"
#include "engine/core/Engine.h"
#include "engine/core/Template.h"
#include "engine/storage/DataFolder.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/ui/Button.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// Boots the app on an empty data folder with a fixed seed for each test. The session exists only
// between Boot and Shutdown.
struct ProtocolTest : ::testing::Test {
    fs::path dataDir;
    void SetUp() override {
        dataDir = fs::path(::testing::TempDir()) / ("cardmere_protocol_" + std::to_string(::getpid()));
        // A run that was killed may have left a folder with the same process id, and old
        // preferences would spoil the checks.
        fs::remove_all(dataDir);
        app::Options o;
        o.dataDir = dataDir.string();
        o.seed = 7;
        std::string error;
        ASSERT_TRUE(app::App::Boot(o, error)) << error;
        session = std::make_unique<app::HeadlessSession>(o);
    }
    void TearDown() override {
        // The session goes first, while the app it works on is still up.
        session.reset();
        app::App::Shutdown();
        fs::remove_all(dataDir);
    }
    // The parse throws on anything but JSON, so each command run through here also proves that its
    // answer is well formed, refusals included.
    json Run(const std::string& line) { return json::parse(session->Execute(line)); }

    // A canvas with a picture, a label and a button that counts its clicks.
    int* BuildLayout() {
        // Static so that the listener can count without a capture and the returned pointer
        // outlives this call; reset because tests share it.
        static int clicks;
        clicks = 0;
        // Positions are relative to the parent: the panel at (100, 50) and the button at (0, -60)
        // put the button at (100, -10) on the canvas.
        json layout = {
            {"name", "Canvas"},
            {"rect", {{"size", {800, 480}}}},
            {"components", {{{"type", "Canvas"}}}},
            {"children",
             {{{"name", "panel"},
               {"rect", {{"size", {300, 200}}, {"pos", {100, 50}}}},
               {"components", {{{"type", "Image"}, {"sprite", "Setting/bg_cardback_0"}}}},
               {"children",
                {{{"name", "label"},
                  {"rect", {{"size", {200, 40}}}},
                  {"components", {{{"type", "Text"}, {"text", "Hello <size=30>big</size>"}, {"fontSize", 16}}}}},
                 {{"name", "btnOk"},
                  {"rect", {{"size", {120, 50}}, {"pos", {0, -60}}}},
                  {"components", {{{"type", "Image"}, {"color", {0.2, 0.6, 0.2, 1}}}, {{"type", "Button"}}}}}}}}}}};
        engine::Node* root = engine::Templates::Build(layout, nullptr);
        EXPECT_NE(root, nullptr);
        root->Find("panel/btnOk")->GetComponent<engine::Button>()->onClick.AddListener([] { ++clicks; });
        return &clicks;
    }
    std::unique_ptr<app::HeadlessSession> session;
};

TEST_F(ProtocolTest, StepsTapsAndDescribesNodes) {
    int* clicks = BuildLayout();
    // Without a count, time is cut into sixtieths of a second; the second form names its own
    // number of frames, 10 for half a second.
    EXPECT_EQ(Run("step 1")["frames"], 60);
    EXPECT_EQ(Run("step 0.5 10")["frames"], 10);
    EXPECT_TRUE(Run("tap panel/btnOk")["ok"]);
    // No step comes between, so tap has delivered the click by the time it answers.
    EXPECT_EQ(*clicks, 1);
    // A press and release by coordinates: the button sits at (100, -10) on the canvas.
    Run("down 100 -10");
    Run("up 100 -10");
    Run("step 0.1");
    EXPECT_EQ(*clicks, 2);
    // Dragging off the button before release is no click.
    Run("down 100 -10");
    // A frame after each pointer command lets the press, the move and the release be handled one
    // by one.
    Run("step 0.02 1");
    Run("move 300 200");
    Run("step 0.02 1");
    Run("up 300 200");
    Run("step 0.02 1");
    EXPECT_EQ(*clicks, 2);

    json label = Run("node Canvas/panel/label");
    EXPECT_TRUE(label["ok"]);
    EXPECT_EQ(label["text"], "Hello <size=30>big</size>");
    // The label has no position of its own, so this is the panel's x: the answer is in canvas
    // coordinates, not relative to the parent.
    EXPECT_EQ(label["position"][0], 100);
    json panel = Run("node panel");  // a first name that is no top-level node is found anywhere
    EXPECT_EQ(panel["sprite"], "Setting/bg_cardback_0");
    EXPECT_EQ(panel["children"], json::array({"label", "btnOk"}));
    EXPECT_FALSE(Run("node panel/nothing")["ok"]);
    EXPECT_FALSE(Run("tap nothing")["ok"]);
}

TEST_F(ProtocolTest, RefusesMalformedCommands) {
    // Among these, nan needs a check of its own: it can parse as a number, and every ordering
    // comparison with it is false, so a test for negative values lets it through.
    for (const char* line : {"", "bogus", "step", "step -1", "step nan", "step 1 0", "down 1", "move a b",
                             "seed x", "pref", "pref get", "pref frob k", "screenshot", "node"}) {
        json a = Run(line);
        EXPECT_FALSE(a["ok"]) << line;
        EXPECT_TRUE(a["error"].is_string()) << line;
    }
}

TEST_F(ProtocolTest, PreferencesAreStoredRawAndFlushed) {
    // A key that was never set is answered with null, not with an error.
    EXPECT_TRUE(Run("pref get GameData")["value"].is_null());
    // Only the first word is the key; the rest of the line, spaces included, is the value.
    EXPECT_TRUE(Run("pref set Some key with spaces")["ok"]);
    EXPECT_EQ(Run("pref get Some")["value"], "key with spaces");
    engine::PlayerPrefs::SetInt("Count", 12);
    // An integer preference comes back as its text.
    EXPECT_EQ(Run("pref get Count")["value"], "12");
    engine::PlayerPrefs::Reload();  // what a restart reads back
    EXPECT_EQ(Run("pref get Some")["value"], "key with spaces");
}

TEST_F(ProtocolTest, ScreenshotWritesAPicture) {
    BuildLayout();
    Run("step 0.1");
    const std::string file = (dataDir / "shot.png").string();
    json a = Run("screenshot " + file);
    ASSERT_TRUE(a["ok"]) << a.dump();
    ASSERT_TRUE(fs::exists(file));
    // More than 1000 bytes rules out an empty file or a bare header.
    EXPECT_GT(fs::file_size(file), 1000u);
    EXPECT_FALSE(Run("screenshot /no/such/dir/x.png")["ok"]);
}

// A picture that could not be written whole is a failure, with the reason.
TEST_F(ProtocolTest, ScreenshotThatCannotBeWrittenFails) {
    BuildLayout();
    Run("step 0.1");
    // Two ways to fail: the device opens but refuses every write for lack of space, while a folder
    // cannot be opened for writing at all.
    for (const std::string& target : {std::string("/dev/full"), dataDir.string()}) {
        json a = Run("screenshot " + target);
        EXPECT_FALSE(a["ok"]) << target;
        EXPECT_NE(a["error"].get<std::string>().find(target), std::string::npos) << a.dump();
    }
    // Clearing away a failed picture must not take the device with it.
    EXPECT_TRUE(fs::is_character_file("/dev/full"));
}

// The real executable: exit codes and the one-shot screenshot.
struct ExecutableTest : ::testing::Test {
    std::string exe = std::string(CARDMERE_BINARY_DIR) + "/m/src_app/cardmere";
    fs::path dir = fs::path(::testing::TempDir()) / ("cardmere_exe_" + std::to_string(::getpid()));
    void SetUp() override { fs::create_directories(dir); }
    void TearDown() override { fs::remove_all(dir); }
    // Returns the exit status, or -1 if the shell did not exit normally. Both output streams go to
    // out.txt, which each run overwrites, so read it before the next one. The prefix is placed
    // directly before the program's path and must end in a separator or in exec with a space.
    int Run(const std::string& args, const std::string& shellPrefix = "") {
        const std::string cmd = shellPrefix + exe + " " + args + " >" + (dir / "out.txt").string() + " 2>&1";
        const int status = std::system(cmd.c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
};

// Status 2 stands for a command line that was refused, whether the option, its value or the file
// it names is at fault; asking for help is a success.
TEST_F(ExecutableTest, BadCommandLinesExitWithStatusTwo) {
    EXPECT_EQ(Run("--frobnicate"), 2);
    EXPECT_EQ(Run("--seed banana"), 2);
    EXPECT_EQ(Run("--script /no/such/script --data-dir " + dir.string()), 2);
    EXPECT_EQ(Run("--help"), 0);
}

// Files the game cannot use are refused at once with the real reason, before any
// byte of a device is read.
TEST_F(ExecutableTest, UnusableDealAndScriptFilesExitWithStatusTwo) {
    const std::string data = " --data-dir " + (dir / "data").string();
    const struct {
        std::string args, says;
    } cases[] = {
        {"--deal @/dev/zero", "deal file /dev/zero is not a regular file"},
        {"--deal @" + dir.string(), "deal file " + dir.string() + " is a folder, not a file"},
        {"--script " + dir.string(), "script " + dir.string() + " is a folder, not a file"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Run("--headless " + c.args + data), 2) << c.args;
        std::ifstream in(dir / "out.txt");
        // The extra parentheses keep this from being read as a function declaration.
        const std::string out((std::istreambuf_iterator<char>(in)), {});
        EXPECT_NE(out.find("cardmere: " + c.says), std::string::npos) << out;
    }
}

TEST_F(ExecutableTest, ScriptAnswersOneJsonLinePerCommand) {
    // Five lines give three answers: the comment gets none, quit is answered itself, and the last
    // step is not reached.
    std::ofstream(dir / "script.txt") << "step 0.25\n# a comment\nnode nothing\nquit\nstep 1\n";
    ASSERT_EQ(Run("--script " + (dir / "script.txt").string() + " --data-dir " + (dir / "data").string()), 0);
    std::ifstream out(dir / "out.txt");
    std::vector<json> answers;
    // Error output lands in the same file, so only lines that open a JSON object are taken.
    for (std::string line; std::getline(out, line);)
        if (!line.empty() && line[0] == '{') answers.push_back(json::parse(line));
    ASSERT_EQ(answers.size(), 3u);  // nothing runs after quit
    // A quarter of a second at 60 frames a second is 15 frames.
    EXPECT_EQ(answers[0]["frames"], 15);
    // A command that fails does not end the script: quit is still answered and the exit status
    // stays 0.
    EXPECT_FALSE(answers[1]["ok"]);
}

TEST_F(ExecutableTest, OneShotScreenshot) {
    const fs::path png = dir / "shot.png";
    ASSERT_EQ(Run("--screenshot " + png.string() + " --data-dir " + (dir / "data").string()), 0);
    EXPECT_TRUE(fs::exists(png));
}

// A disk that fills up while the picture is written: the file size limit makes every
// write past 16 KB fail as a full disk would (its signal ignored, as the shell leaves it).
TEST_F(ExecutableTest, OneShotScreenshotOnAFullDiskExitsOneAndLeavesNoFile) {
    // A folder of its own, because out.txt and the data folder sit in dir and would defeat the
    // check for emptiness.
    const fs::path shots = dir / "shots";
    fs::create_directories(shots);
    const fs::path png = shots / "shot.png";
    // The limit and the ignored signal are set in the shell, and exec hands both on to the
    // program. If the signal were not ignored, it would kill the program at the limit instead of
    // letting the write return an error.
    const int status = Run("--screenshot " + png.string() + " --data-dir " + (dir / "data").string(),
                           "trap '' XFSZ; ulimit -f 16; exec ");
    EXPECT_EQ(status, 1);
    EXPECT_TRUE(fs::is_empty(shots)) << "a partial picture was left";
    std::ifstream in(dir / "out.txt");
    const std::string out((std::istreambuf_iterator<char>(in)), {});
    // This is the system's own text for a write past the size limit, so the real cause has to
    // reach the user.
    EXPECT_NE(out.find("File too large"), std::string::npos) << out;
}

} // namespace
