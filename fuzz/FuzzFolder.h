#pragma once
// A data folder of the entry's own for the whole run, removed when the process ends,
// with the log silenced: refusals are what the entries are fed.
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

#include "engine/core/Log.h"
#include "engine/storage/DataFolder.h"

inline std::filesystem::path QuietDataFolder(const std::string& entry) {
    static std::filesystem::path folder;
    std::string pattern = (std::filesystem::temp_directory_path() / ("cardmere-fuzz-" + entry + "-XXXXXX")).string();
    if (!::mkdtemp(pattern.data())) std::abort();
    folder = pattern;
    engine::DataFolder::Set(folder);
    engine::Log::SetSink([](engine::LogType, std::string_view) {});
    std::atexit([] {
        std::error_code ec;
        std::filesystem::remove_all(folder, ec);
    });
    return folder;
}
