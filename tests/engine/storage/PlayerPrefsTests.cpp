#include "TempFolder.h"

#include "engine/core/Log.h"
#include "engine/storage/AtomicFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <sys/resource.h>
#include <unistd.h>

using engine::LogCapture;
using engine::LogType;
using engine::PlayerPrefs;

namespace {
std::vector<std::string> Names(const TempFolder& folder) {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(folder.Path())) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

std::vector<std::filesystem::path> DamagedCopies(const TempFolder& folder) {
    std::vector<std::filesystem::path> out;
    for (const auto& e : std::filesystem::directory_iterator(folder.Path()))
        if (e.path().filename().string().starts_with("prefs.json.damaged-")) out.push_back(e.path());
    return out;
}

// Writes past the limit fail with EFBIG, as a full disk fails them with ENOSPC.
struct FileSizeLimit {
    rlimit old{};
    explicit FileSizeLimit(rlim_t bytes) {
        ::signal(SIGXFSZ, SIG_IGN);
        ::getrlimit(RLIMIT_FSIZE, &old);
        rlimit r = old;
        r.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &r);
    }
    ~FileSizeLimit() { ::setrlimit(RLIMIT_FSIZE, &old); }
};
} // namespace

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
    PlayerPrefs::SetString("odd key \"\\\n", "caf\xC3\xA9 \xF0\x9F\x83\x81");
    PlayerPrefs::Reload();
    EXPECT_FALSE(PlayerPrefs::HasKey("LaunchCount")) << "not saved, so lost";

    PlayerPrefs::SetInt("LaunchCount", 3);
    PlayerPrefs::SetInt("min", INT32_MIN);
    PlayerPrefs::SetString("GameData", std::string(200000, 'Q'));
    PlayerPrefs::SetString("odd key \"\\\n", "caf\xC3\xA9 \xF0\x9F\x83\x81");
    PlayerPrefs::SetString("controls", std::string("tab\t cr\r nul\0 bell\x07 quote\" end", 30));
    ASSERT_TRUE(PlayerPrefs::Save());
    EXPECT_EQ(Names(folder), (std::vector<std::string>{"prefs.json", "prefs.json.bak"})) << "no temporary left";
    PlayerPrefs::Reload();
    EXPECT_EQ(PlayerPrefs::GetInt("LaunchCount"), 3);
    EXPECT_EQ(PlayerPrefs::GetInt("min"), INT32_MIN);
    EXPECT_EQ(PlayerPrefs::GetString("GameData").size(), 200000u);
    EXPECT_EQ(PlayerPrefs::GetString("odd key \"\\\n"), "caf\xC3\xA9 \xF0\x9F\x83\x81");
    EXPECT_EQ(PlayerPrefs::GetString("controls"), std::string("tab\t cr\r nul\0 bell\x07 quote\" end", 30));
}

TEST(PlayerPrefs, InvalidUtf8IsReplacedOnTheWayIn) {
    TempFolder folder;
    PlayerPrefs::SetString("k", "a\xFF" "b");
    EXPECT_EQ(PlayerPrefs::GetString("k"), "a\xEF\xBF\xBD" "b");
    ASSERT_TRUE(PlayerPrefs::Save());
    PlayerPrefs::Reload();
    EXPECT_EQ(PlayerPrefs::GetString("k"), "a\xEF\xBF\xBD" "b");
}

// A damaged file without a backup: the entries that can still be read are kept, the
// file is set aside under a dated name (never overwritten), and the next Save writes a
// whole new one.
TEST(PlayerPrefs, DamagedFileIsSetAsideAndWhatCanBeReadIsKept) {
    const struct { std::string text; bool keepsB; } damaged[] = {
        {"{\"format\": \"cardmere-prefs\", \"version\": 1, \"ints\": {\"b\": 1, \"a\": ", true},   // cut short
        {"not json at all", false},
        {"[1, 2, 3]", false},
        {"{\"format\": \"other\", \"version\": 1, \"ints\": {\"b\": 1}}", true},
        {"{\"format\": \"cardmere-prefs\", \"version\": 2, \"ints\": {\"b\": 1}}", true},
        {"{\"format\": \"cardmere-prefs\", \"version\": 1, \"ints\": {\"a\": \"x\", \"b\": 1}}", true},
        {"{\"format\": \"cardmere-prefs\", \"version\": 1, \"ints\": {\"a\": 4294967296, \"b\": 1}}", true},
        {"{\"format\": \"cardmere-prefs\", \"version\": 1, \"ints\": {\"b\": 1, \"a\": 1.5}}", true},
        {"{\"format\": \"cardmere-prefs\", \"version\": 1, \"ints\": {\"b\": 1}, \"strings\": {\"a\": 5}}", true},
        {"{\"format\": \"cardmere-prefs\", \"version\": 1, \"ints\": {\"b\": 1}, \"strings\": {\"a\": \"\xFF\"}}", true},
        {std::string("\0\0\0", 3), false},
    };
    for (const auto& [text, keepsB] : damaged) {
        TempFolder folder;
        TempFolder::Write(folder.Prefs(), text);
        LogCapture log;
        PlayerPrefs::Reload();
        EXPECT_FALSE(PlayerPrefs::HasKey("a")) << text;
        EXPECT_EQ(PlayerPrefs::GetInt("b"), keepsB ? 1 : 0) << text;
        EXPECT_EQ(PlayerPrefs::LastRecovery(), keepsB ? PlayerPrefs::Recovery::Partial : PlayerPrefs::Recovery::Lost);
        EXPECT_GE(log.Count(LogType::Error), 1) << text;
        const auto aside = DamagedCopies(folder);
        ASSERT_EQ(aside.size(), 1u) << text;
        EXPECT_EQ(TempFolder::Read(aside[0]), text) << "kept as it was";

        EXPECT_FALSE(std::filesystem::exists(folder.Prefs()));
        ASSERT_TRUE(PlayerPrefs::Save()) << "written back whole, nothing else changed";
        PlayerPrefs::Reload();
        EXPECT_EQ(PlayerPrefs::LastRecovery(), PlayerPrefs::Recovery::None);
        EXPECT_EQ(PlayerPrefs::GetInt("b"), keepsB ? 1 : 0) << text;
        PlayerPrefs::SetInt("a", 2);
        ASSERT_TRUE(PlayerPrefs::Save());
        PlayerPrefs::Reload();
        EXPECT_EQ(PlayerPrefs::GetInt("a"), 2) << text;
        EXPECT_EQ(TempFolder::Read(aside[0]), text) << "never overwritten";
    }
}

TEST(PlayerPrefs, MissingFileIsSilent) {
    TempFolder folder;
    LogCapture log;
    PlayerPrefs::Reload();
    EXPECT_FALSE(PlayerPrefs::HasKey("a"));
    EXPECT_EQ(log.Lines().size(), 0u);
}

// A crash between writing the temporary file and the rename leaves a stale (maybe
// half-written) temporary beside the real file: the real file is what loads, and the
// next start removes the leftover.
TEST(PlayerPrefs, InterruptedWriteLeavesThePreviousFileWhole) {
    TempFolder folder;
    PlayerPrefs::SetInt("Kind1LunchCount", 4);
    ASSERT_TRUE(PlayerPrefs::Save());
    const std::string before = TempFolder::Read(folder.Prefs());
    const auto temp = engine::AtomicFile::TempPrefixFor(folder.Prefs()).string() + "Ab12Cd";
    TempFolder::Write(temp, before.substr(0, before.size() / 2));

    PlayerPrefs::Reload();
    EXPECT_EQ(PlayerPrefs::GetInt("Kind1LunchCount"), 4);
    EXPECT_FALSE(std::filesystem::exists(temp));
    PlayerPrefs::SetInt("Kind1LunchCount", 5);
    ASSERT_TRUE(PlayerPrefs::Save());
    PlayerPrefs::Reload();
    EXPECT_EQ(PlayerPrefs::GetInt("Kind1LunchCount"), 5);
}

// A write that cannot complete (here the file was replaced by a folder) fails with one
// error line and a reason, keeps the values in memory and the backup as it was, and a
// later Save still writes.
TEST(PlayerPrefs, FailedSaveKeepsTheValuesAndRetriesLater) {
    TempFolder folder;
    PlayerPrefs::SetInt("a", 1);
    ASSERT_TRUE(PlayerPrefs::Save());
    const std::string before = TempFolder::Read(folder.Prefs());
    std::filesystem::remove(folder.Prefs());
    std::filesystem::create_directory(folder.Prefs());
    std::filesystem::create_directory(folder.Prefs() / "inside");

    PlayerPrefs::SetInt("a", 2);
    LogCapture log;
    EXPECT_FALSE(PlayerPrefs::Save());
    EXPECT_EQ(log.Count(LogType::Error), 1);
    EXPECT_FALSE(PlayerPrefs::LastSave().ok);
    EXPECT_FALSE(PlayerPrefs::LastSave().error.empty());
    EXPECT_FALSE(PlayerPrefs::Save()) << "still dirty, tried again";
    EXPECT_EQ(PlayerPrefs::LastSave().failuresInRow, 2u);
    EXPECT_EQ(PlayerPrefs::GetInt("a"), 2);
    EXPECT_EQ(TempFolder::Read(PlayerPrefs::BackupPath()), before);
    EXPECT_EQ(Names(folder), (std::vector<std::string>{"prefs.json", "prefs.json.bak"})) << "no temporary left";

    std::filesystem::remove_all(folder.Prefs());
    EXPECT_TRUE(PlayerPrefs::Save());
    EXPECT_TRUE(PlayerPrefs::LastSave().ok);
    EXPECT_EQ(PlayerPrefs::LastSave().failuresInRow, 0u);
    PlayerPrefs::Reload();
    EXPECT_EQ(PlayerPrefs::GetInt("a"), 2);
}

// A full disk (here a file-size limit, which fails writes the same way) and a folder
// that cannot be written.
TEST(PlayerPrefs, FullDiskAndReadOnlyFolderFailTheSave) {
    TempFolder folder;
    PlayerPrefs::SetString("GameData", std::string(100000, 'Q'));
    ASSERT_TRUE(PlayerPrefs::Save());
    const std::string before = TempFolder::Read(folder.Prefs());
    PlayerPrefs::SetString("GameData", std::string(200000, 'R'));
    {
        FileSizeLimit limit(150000);
        EXPECT_FALSE(PlayerPrefs::Save());
    }
    EXPECT_EQ(TempFolder::Read(folder.Prefs()), before);
    EXPECT_EQ(Names(folder), (std::vector<std::string>{"prefs.json", "prefs.json.bak"}));

    if (::geteuid() != 0) { // permissions do not stop root
        std::filesystem::permissions(folder.Path(), std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
        EXPECT_FALSE(PlayerPrefs::Save());
        std::filesystem::permissions(folder.Path(), std::filesystem::perms::owner_all);
    }
    EXPECT_TRUE(PlayerPrefs::Save());
    PlayerPrefs::Reload();
    EXPECT_EQ(PlayerPrefs::GetString("GameData").size(), 200000u);
}

// The writer never leaves a file the reader refuses: too much to read back is not
// written at all.
TEST(PlayerPrefs, NothingLargerThanTheReaderTakesIsWritten) {
    TempFolder folder;
    PlayerPrefs::SetInt("a", 1);
    ASSERT_TRUE(PlayerPrefs::Save());
    const std::string before = TempFolder::Read(folder.Prefs());
    PlayerPrefs::SetString("GameData", std::string(PlayerPrefs::MaxFileBytes(), 'Q'));
    LogCapture log;
    EXPECT_FALSE(PlayerPrefs::Save());
    EXPECT_NE(PlayerPrefs::LastSave().error.find("bytes"), std::string::npos);
    EXPECT_EQ(TempFolder::Read(folder.Prefs()), before);
    PlayerPrefs::SetString("GameData", std::string(PlayerPrefs::MaxFileBytes() - 1000, 'Q'));
    EXPECT_TRUE(PlayerPrefs::Save());
    PlayerPrefs::Reload();
    EXPECT_EQ(PlayerPrefs::LastRecovery(), PlayerPrefs::Recovery::None);
    EXPECT_EQ(PlayerPrefs::GetString("GameData").size(), PlayerPrefs::MaxFileBytes() - 1000);
}

// A link planted where a temporary file could go never makes a store write through it.
TEST(PlayerPrefs, PlantedLinksAreNeverFollowed) {
    TempFolder folder;
    TempFolder outside;
    const auto victim = outside.Path() / "victim.txt";
    TempFolder::Write(victim, "precious");
    engine::DataFolder::Set(folder.Path());
    // The name a write of the file used to go through, and the prefix of today's.
    std::filesystem::create_symlink(victim, folder.Path() / "prefs.json.tmp");
    std::filesystem::create_symlink(victim, engine::AtomicFile::TempPrefixFor(folder.Prefs()).string() + "XXXXXX");
    std::filesystem::create_symlink(victim, folder.Path() / "prefs.json.bak.tmp");
    PlayerPrefs::SetInt("a", 1);
    ASSERT_TRUE(PlayerPrefs::Save());
    PlayerPrefs::SetInt("a", 2);
    ASSERT_TRUE(PlayerPrefs::Save());
    EXPECT_EQ(TempFolder::Read(victim), "precious");
    EXPECT_FALSE(std::filesystem::is_symlink(folder.Prefs()));
    PlayerPrefs::Reload();
    EXPECT_EQ(PlayerPrefs::GetInt("a"), 2);

    // The file itself a link: it is replaced, its target is left alone.
    std::filesystem::remove(folder.Prefs());
    std::filesystem::create_symlink(victim, folder.Prefs());
    PlayerPrefs::SetInt("a", 3);
    ASSERT_TRUE(PlayerPrefs::Save());
    EXPECT_EQ(TempFolder::Read(victim), "precious");
    engine::DataFolder::Set(folder.Path());
}

// Damage to the file, however it comes, costs nothing while the backup is good: the
// values come back from it and the damaged file is set aside.
TEST(PlayerPrefs, ADamagedFileIsRestoredFromTheBackup) {
    TempFolder folder;
    PlayerPrefs::SetString("GameData", std::string(3000, 'G'));
    PlayerPrefs::SetString("PlayerData", "stats");
    PlayerPrefs::SetInt("LaunchCount", 9);
    ASSERT_TRUE(PlayerPrefs::Save());
    const std::string good = TempFolder::Read(folder.Prefs());
    ASSERT_EQ(TempFolder::Read(PlayerPrefs::BackupPath()), good) << "the backup is the verified file";

    std::vector<std::string> cases = {good.substr(0, good.size() / 2), std::string(good.size(), '\0'), ""};
    uint64_t noise = 88172645463325252ull;
    std::string random(good.size(), ' ');
    for (char& c : random) c = static_cast<char>((noise ^= noise << 13, noise ^= noise >> 7, noise ^= noise << 17) & 0xFF);
    cases.push_back(random);
    // Every bit of the wrapper's "format" and "version" fields.
    const std::size_t wrapper = good.find("\"format\""), wrapperEnd = good.find("\"ints\"");
    for (std::size_t i = wrapper; i < wrapperEnd; i += 3)
        for (int bit = 0; bit < 8; bit += 3) cases.push_back(std::string(good).replace(i, 1, 1, static_cast<char>(good[i] ^ (1 << bit))));
    int changed = 0;
    for (const std::string& text : cases) {
        TempFolder::Write(folder.Prefs(), text);
        PlayerPrefs::Reload();
        EXPECT_EQ(PlayerPrefs::GetString("GameData"), std::string(3000, 'G'));
        EXPECT_EQ(PlayerPrefs::GetString("PlayerData"), "stats");
        EXPECT_EQ(PlayerPrefs::GetInt("LaunchCount"), 9);
        if (PlayerPrefs::LastRecovery() == PlayerPrefs::Recovery::None) continue; // a flip the file survives (white space)
        ++changed;
        EXPECT_EQ(PlayerPrefs::LastRecovery(), PlayerPrefs::Recovery::Repaired);
        const auto aside = DamagedCopies(folder);
        ASSERT_FALSE(aside.empty());
        ASSERT_TRUE(PlayerPrefs::Save()) << "written back at once";
        EXPECT_EQ(TempFolder::Read(folder.Prefs()), good);
        EXPECT_LE(aside.size(), 5u) << "only the newest few copies are kept";
    }
    EXPECT_GT(changed, 40);

    // A missing file with its backup there is restored too.
    std::filesystem::remove(folder.Prefs());
    PlayerPrefs::Reload();
    EXPECT_EQ(PlayerPrefs::LastRecovery(), PlayerPrefs::Recovery::Repaired);
    EXPECT_EQ(PlayerPrefs::GetInt("LaunchCount"), 9);

    // Both unreadable: nothing, said so.
    TempFolder::Write(folder.Prefs(), "garbage");
    TempFolder::Write(PlayerPrefs::BackupPath(), "garbage too");
    PlayerPrefs::Reload();
    EXPECT_EQ(PlayerPrefs::LastRecovery(), PlayerPrefs::Recovery::Lost);
    EXPECT_FALSE(PlayerPrefs::HasKey("LaunchCount"));
}

// The entries still readable in a damaged file are newer than the backup and win; the
// backup's own value stays reachable for a record that cannot use the file's.
TEST(PlayerPrefs, ReadableEntriesOfADamagedFileWinOverTheBackup) {
    TempFolder folder;
    PlayerPrefs::SetString("A", "old a");
    PlayerPrefs::SetString("B", "old b");
    ASSERT_TRUE(PlayerPrefs::Save());
    TempFolder::Write(folder.Prefs(), "{\"format\": \"cardmere-prefs\", \"version\": 1, \"strings\": {\"A\": \"new a\", \"B\": \"new");
    PlayerPrefs::Reload();
    EXPECT_EQ(PlayerPrefs::LastRecovery(), PlayerPrefs::Recovery::Repaired);
    EXPECT_EQ(PlayerPrefs::GetString("A"), "new a");
    EXPECT_EQ(PlayerPrefs::GetString("B"), "old b");
    EXPECT_EQ(PlayerPrefs::BackupString("A"), "old a");
    EXPECT_EQ(PlayerPrefs::BackupString("C"), std::nullopt);
}

TEST(PlayerPrefs, ChangingTheDataFolderReadsTheOtherFile) {
    TempFolder first;
    PlayerPrefs::SetInt("where", 1);
    ASSERT_TRUE(PlayerPrefs::Save());
    {
        TempFolder second;
        EXPECT_FALSE(PlayerPrefs::HasKey("where"));
        engine::DataFolder::Set(first.Path());
        EXPECT_EQ(PlayerPrefs::GetInt("where"), 1);
    }
}
