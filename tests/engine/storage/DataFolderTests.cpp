/*
 * Checks where the data folder lies by default, that a folder is created when used, and how small
 * files in it are written, read, deleted and refused by name. The folder in use is static state
 * behind DataFolder, so the tests that touch files make a TempFolder first and the calls after it
 * work inside that folder. Env swaps the variables behind the default path and puts them back.
 */
#include "TempFolder.h"

#include "engine/core/Log.h"
#include "engine/storage/AtomicFile.h"

#include <gtest/gtest.h>

using engine::DataFolder;

namespace {
// Sets or clears an environment variable for one scope.
class Env {
public:
    // The old value is copied into a string before setenv, because the pointer from getenv may not
    // stay valid after it. A null value unsets the variable.
    Env(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        if (value) ::setenv(name, value, 1);
        else ::unsetenv(name);
    }
    ~Env() {
        if (old_) ::setenv(name_, old_->c_str(), 1);
        else ::unsetenv(name_);
    }
private:
    // Held as a bare pointer, so the name must outlive the object; string literals do.
    const char* name_;
    std::optional<std::string> old_;
};
}

TEST(DataFolder, DefaultFollowsXdgThenHome) {
    {
        Env xdg("XDG_DATA_HOME", "/srv/xdg");
        EXPECT_EQ(DataFolder::DefaultPath(), "/srv/xdg/cardmere");
    }
    {
        // A relative XDG_DATA_HOME counts as unset, so the path comes from HOME.
        Env xdg("XDG_DATA_HOME", "relative/ignored");
        Env home("HOME", "/home/player");
        EXPECT_EQ(DataFolder::DefaultPath(), "/home/player/.local/share/cardmere");
    }
    {
        Env xdg("XDG_DATA_HOME", nullptr);
        Env home("HOME", "/home/player");
        EXPECT_EQ(DataFolder::DefaultPath(), "/home/player/.local/share/cardmere");
    }
}

TEST(DataFolder, SetFolderIsCreatedOnFirstUse) {
    TempFolder base;
    const auto nested = base.Path() / "a" / "b";
    DataFolder::Set(nested);
    EXPECT_EQ(DataFolder::Get(), nested);
    EXPECT_TRUE(std::filesystem::is_directory(nested));
}

TEST(DataFolder, CachedFilesRoundTripUnderPlainNamesOnly) {
    TempFolder folder;
    EXPECT_FALSE(DataFolder::ReadFile("MoreGameConfig"));
    EXPECT_FALSE(DataFolder::FileExists("MoreGameConfig"));
    // The length is given because the zero byte would end a plain literal: 3 + 1 + 1 + 4 = 9
    // bytes.
    const std::string bytes("<x>\0\xFF</x>", 9);
    ASSERT_TRUE(DataFolder::WriteFileAtomic("MoreGameConfig", bytes));
    EXPECT_TRUE(DataFolder::FileExists("MoreGameConfig"));
    const auto back = DataFolder::ReadFile("MoreGameConfig");
    ASSERT_TRUE(back);
    EXPECT_EQ(std::string(back->begin(), back->end()), bytes);
    EXPECT_TRUE(DataFolder::DeleteFile("MoreGameConfig"));
    EXPECT_FALSE(DataFolder::FileExists("MoreGameConfig"));
    // A temporary an interrupted write left goes with the next write of that file.
    const auto stale = engine::AtomicFile::TempPrefixFor(folder.Path() / "MoreGameConfig").string() + "Zz9Yy8";
    TempFolder::Write(stale, "half");
    ASSERT_TRUE(DataFolder::WriteFileAtomic("MoreGameConfig", bytes));
    EXPECT_FALSE(std::filesystem::exists(stale));

    engine::LogCapture log;
    for (const char* bad : {"", ".", "..", "../escape", "sub/file", "a\\b", "prefs.json", "MoreGameAB.tmp",
                            "prefs.json.bak", "prefs.json.damaged-20261225-120000", "MoreGameAB.tmp-a1B2c3"}) {
        EXPECT_FALSE(DataFolder::IsAllowedName(bad)) << bad;
        EXPECT_FALSE(DataFolder::WriteFileAtomic(bad, std::string_view("x"))) << bad;
    }
    // Where "../escape" would have landed, beside the folder.
    EXPECT_FALSE(std::filesystem::exists(folder.Path().parent_path() / "escape"));
    EXPECT_TRUE(DataFolder::IsAllowedName("MoreGameAB"));
}

TEST(DataFolder, ReadingSomethingThatIsNotAFileFailsWithOneLine) {
    TempFolder folder;
    std::filesystem::create_directory(folder.Path() / "MoreGameAB");
    engine::LogCapture log;
    EXPECT_FALSE(DataFolder::ReadFile("MoreGameAB"));
    EXPECT_EQ(log.Count(engine::LogType::Error), 1);
}
