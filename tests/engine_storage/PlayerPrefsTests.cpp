/*
 * Exercises PlayerPrefs against real files: typed reads with defaults, the round trip through Save
 * and Reload, and what happens to damaged, missing or half-written files. The calls take no
 * object, so the tests share one store, and each begins with a TempFolder whose Prefs() path names
 * the file in use. Set and Delete calls change values in memory, Save puts them on disk, and
 * Reload drops memory and reads the file again. The failure tests therefore follow a fixed order:
 * prepare the file, Reload or Save, then compare values, file bytes and logged errors.
 */
#include "TempFolder.h"

#include "engine/core/Log.h"
#include "engine/storage/AtomicFile.h"

#include <gtest/gtest.h>

using engine::LogCapture;
using engine::LogType;
using engine::PlayerPrefs;

TEST(PlayerPrefs, KeepsIntsAndTextsApartAndFallsBackToDefaults) {
    TempFolder folder;
    EXPECT_FALSE(PlayerPrefs::HasKey("a"));
    EXPECT_EQ(PlayerPrefs::GetInt("a", 7), 7);
    EXPECT_EQ(PlayerPrefs::GetString("a", "none"), "none");

    PlayerPrefs::SetInt("a", -3);
    PlayerPrefs::SetString("b", "text");
    EXPECT_TRUE(PlayerPrefs::HasKey("a"));
    EXPECT_EQ(PlayerPrefs::GetInt("a"), -3);
    EXPECT_EQ(PlayerPrefs::GetString("a", "d"), "d"); // an int is not a text
    EXPECT_EQ(PlayerPrefs::GetInt("b", 9), 9);

    // A key holds one kind at a time: storing a text takes the place of the int -3. After
    // DeleteKey, HasKey must be false for both kinds, so the old int may not reappear.
    PlayerPrefs::SetString("a", "now a text");
    EXPECT_EQ(PlayerPrefs::GetString("a"), "now a text");
    PlayerPrefs::DeleteKey("a");
    EXPECT_FALSE(PlayerPrefs::HasKey("a"));
    PlayerPrefs::DeleteAll();
    EXPECT_FALSE(PlayerPrefs::HasKey("b"));
}

TEST(PlayerPrefs, ValuesSurviveARestartOnlyAfterSave) {
    TempFolder folder;
    PlayerPrefs::SetInt("LaunchCount", 3);
    PlayerPrefs::SetString("GameData", std::string(200000, 'Q')); // records are this large
    // The key holds a quote, a backslash and a newline, which JSON must escape. The value mixes a
    // two-byte UTF-8 character with a four-byte one, which lies beyond the 16-bit range.
    PlayerPrefs::SetString("odd key \"\\\n", "caf\xC3\xA9 \xF0\x9F\x83\x81");
    PlayerPrefs::Reload();
    EXPECT_FALSE(PlayerPrefs::HasKey("LaunchCount")) << "not saved, so lost";

    PlayerPrefs::SetInt("LaunchCount", 3);
    PlayerPrefs::SetInt("min", INT32_MIN);
    PlayerPrefs::SetString("GameData", std::string(200000, 'Q'));
    PlayerPrefs::SetString("odd key \"\\\n", "caf\xC3\xA9 \xF0\x9F\x83\x81");
    // The length 30 is passed because the text contains a NUL: built from the bare literal, the
    // string would stop after "nul", at 12 characters.
    PlayerPrefs::SetString("controls", std::string("tab\t cr\r nul\0 bell\x07 quote\" end", 30));
    ASSERT_TRUE(PlayerPrefs::Save());
    EXPECT_FALSE(std::filesystem::exists(engine::AtomicFile::TempPathFor(folder.Prefs())));
    PlayerPrefs::Reload();
    EXPECT_EQ(PlayerPrefs::GetInt("LaunchCount"), 3);
    EXPECT_EQ(PlayerPrefs::GetInt("min"), INT32_MIN);
    EXPECT_EQ(PlayerPrefs::GetString("GameData").size(), 200000u);
    EXPECT_EQ(PlayerPrefs::GetString("odd key \"\\\n"), "caf\xC3\xA9 \xF0\x9F\x83\x81");
    EXPECT_EQ(PlayerPrefs::GetString("controls"), std::string("tab\t cr\r nul\0 bell\x07 quote\" end", 30));
}

TEST(PlayerPrefs, InvalidUtf8IsReplacedOnTheWayIn) {
    TempFolder folder;
    // The literal is split because a hex escape takes every hex digit that follows, so "\xFFb"
    // would be read as one escape. The byte FF never occurs in valid UTF-8 and becomes U+FFFD, the
    // bytes EF BF BD.
    PlayerPrefs::SetString("k", "a\xFF" "b");
    EXPECT_EQ(PlayerPrefs::GetString("k"), "a\xEF\xBF\xBD" "b");
    ASSERT_TRUE(PlayerPrefs::Save());
    PlayerPrefs::Reload();
    EXPECT_EQ(PlayerPrefs::GetString("k"), "a\xEF\xBF\xBD" "b");
}

// A damaged file reads as empty with one error line, stays on disk untouched through
// reads and an unchanged Save, and is replaced by the next Save after a change.
TEST(PlayerPrefs, DamagedFileIsReadAsEmptyAndKeptUntilTheNextStore) {
    // Where an entry is present it uses the key "a", so a partly accepted file would show up in
    // HasKey. 4294967296 is 2^32, which would turn into 0 if it were cut to 32 bits instead of
    // being rejected.
    const std::string damaged[] = {
        "{\"format\": \"cardmere-prefs\", \"version\": 1, \"ints\": {\"a\": 1",   // cut short
        "not json at all",
        "[1, 2, 3]",
        "{\"format\": \"other\", \"version\": 1}",
        "{\"format\": \"cardmere-prefs\", \"version\": 2}",
        "{\"format\": \"cardmere-prefs\", \"version\": 1, \"ints\": {\"a\": \"x\"}}",
        "{\"format\": \"cardmere-prefs\", \"version\": 1, \"ints\": {\"a\": 4294967296}}",
        "{\"format\": \"cardmere-prefs\", \"version\": 1, \"ints\": {\"a\": 1.5}}",
        "{\"format\": \"cardmere-prefs\", \"version\": 1, \"strings\": {\"a\": 5}}",
        "{\"format\": \"cardmere-prefs\", \"version\": 1, \"strings\": {\"a\": \"\xFF\"}}",
        std::string("\0\0\0", 3),
    };
    for (const std::string& text : damaged) {
        TempFolder folder;
        TempFolder::Write(folder.Prefs(), text);
        LogCapture log;
        PlayerPrefs::Reload();
        EXPECT_FALSE(PlayerPrefs::HasKey("a")) << text;
        EXPECT_EQ(log.Count(LogType::Error), 1) << text;
        // Save reports success here although it writes nothing, because reading a damaged file
        // does not count as a change.
        EXPECT_TRUE(PlayerPrefs::Save());
        EXPECT_EQ(TempFolder::Read(folder.Prefs()), text) << "nothing changed, nothing written";

        PlayerPrefs::SetInt("a", 2);
        ASSERT_TRUE(PlayerPrefs::Save());
        PlayerPrefs::Reload();
        EXPECT_EQ(PlayerPrefs::GetInt("a"), 2) << text;
        // The capture spans both Reload calls, so a count still at 1 shows that the rewritten file
        // loaded without a second error.
        EXPECT_EQ(log.Count(LogType::Error), 1) << text;
    }
}

TEST(PlayerPrefs, MissingFileIsSilent) {
    TempFolder folder;
    LogCapture log;
    // No file was ever written in this folder. That is the normal first start, so it must not log
    // the error a damaged file does.
    PlayerPrefs::Reload();
    EXPECT_FALSE(PlayerPrefs::HasKey("a"));
    EXPECT_EQ(log.Lines().size(), 0u);
}

// A crash between writing the temporary file and the rename leaves a stale (maybe
// half-written) temporary beside the real file: the real file is what loads, and the
// next Save replaces both.
TEST(PlayerPrefs, InterruptedWriteLeavesThePreviousFileWhole) {
    TempFolder folder;
    PlayerPrefs::SetInt("Kind1LunchCount", 4);
    ASSERT_TRUE(PlayerPrefs::Save());
    const std::string before = TempFolder::Read(folder.Prefs());
    const auto temp = engine::AtomicFile::TempPathFor(folder.Prefs());
    TempFolder::Write(temp, before.substr(0, before.size() / 2));

    PlayerPrefs::Reload();
    EXPECT_EQ(PlayerPrefs::GetInt("Kind1LunchCount"), 4);
    PlayerPrefs::SetInt("Kind1LunchCount", 5);
    ASSERT_TRUE(PlayerPrefs::Save());
    EXPECT_FALSE(std::filesystem::exists(temp));
    PlayerPrefs::Reload();
    EXPECT_EQ(PlayerPrefs::GetInt("Kind1LunchCount"), 5);
}

// A write that cannot complete (here the temporary name is taken by a folder) fails
// with one error line, the old file stays whole, and a later Save still writes.
TEST(PlayerPrefs, FailedSaveKeepsTheOldFileAndRetriesLater) {
    TempFolder folder;
    PlayerPrefs::SetInt("a", 1);
    ASSERT_TRUE(PlayerPrefs::Save());
    const std::string before = TempFolder::Read(folder.Prefs());
    const auto temp = engine::AtomicFile::TempPathFor(folder.Prefs());
    std::filesystem::create_directory(temp);

    PlayerPrefs::SetInt("a", 2);
    LogCapture log;
    EXPECT_FALSE(PlayerPrefs::Save());
    EXPECT_EQ(log.Count(LogType::Error), 1);
    EXPECT_EQ(TempFolder::Read(folder.Prefs()), before);

    std::filesystem::remove(temp);
    // No value is set between the two Saves, so the failed one must leave the change pending. If
    // it were marked as saved, this call would succeed without writing and the Reload would bring
    // back 1.
    EXPECT_TRUE(PlayerPrefs::Save());
    PlayerPrefs::Reload();
    EXPECT_EQ(PlayerPrefs::GetInt("a"), 2);
}

TEST(PlayerPrefs, ChangingTheDataFolderReadsTheOtherFile) {
    TempFolder first;
    PlayerPrefs::SetInt("where", 1);
    ASSERT_TRUE(PlayerPrefs::Save());
    {
        // Creating the second folder moves the store to another file with no Reload call, so the
        // value 1 held in memory must not leak into it. Pointing the data folder back at the first
        // one finds the saved 1 again.
        TempFolder second;
        EXPECT_FALSE(PlayerPrefs::HasKey("where"));
        engine::DataFolder::Set(first.Path());
        EXPECT_EQ(PlayerPrefs::GetInt("where"), 1);
    }
}
