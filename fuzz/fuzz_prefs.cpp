// libFuzzer entry: the preferences file as a whole (its wrapper around the records),
// read as a start of the game reads it.
#include <filesystem>
#include <fstream>
#include <string>

#include "FuzzCheck.h"
#include "FuzzFolder.h"
#include "engine/core/Log.h"
#include "engine/storage/DataFolder.h"
#include "engine/storage/PlayerPrefs.h"

namespace {
std::filesystem::path folder;

std::string ReadAll(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    folder = QuietDataFolder("prefs");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Each input starts from a folder holding that file alone.
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(folder, ec)) std::filesystem::remove_all(e.path(), ec);
    const auto file = folder / engine::DataFolder::PrefsFileName;
    std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));

    engine::LogCapture log;
    engine::PlayerPrefs::Reload();
    FUZZ_CHECK(log.Count(engine::LogType::Error) <= 2, "many error lines for one file");
    // Whatever was read, what the store writes next must read back.
    engine::PlayerPrefs::SetString("FuzzProbe", "probe \"text\"\n");
    engine::PlayerPrefs::SetInt("FuzzCount", -7);
    FUZZ_CHECK(engine::PlayerPrefs::Save(), "the store could not write its file");
    const std::string written = ReadAll(file);
    log.Clear();
    engine::PlayerPrefs::Reload();
    FUZZ_CHECK(log.Count(engine::LogType::Error) == 0, "the store refuses the file it wrote");
    FUZZ_CHECK(engine::PlayerPrefs::GetString("FuzzProbe") == "probe \"text\"\n", "a stored text came back changed");
    FUZZ_CHECK(engine::PlayerPrefs::GetInt("FuzzCount") == -7, "a stored integer came back changed");
    engine::PlayerPrefs::SetString("FuzzProbe", "other");
    engine::PlayerPrefs::SetString("FuzzProbe", "probe \"text\"\n");
    FUZZ_CHECK(engine::PlayerPrefs::Save(), "the store could not write its file again");
    FUZZ_CHECK(ReadAll(file) == written, "the same values were written two ways");
    return 0;
}
