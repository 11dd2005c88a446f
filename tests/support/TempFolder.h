/*
 * Makes a uniquely named directory and sets it as the engine's data folder until the object is
 * destroyed, which unsets it and then deletes the directory. Read and Write handle whole files as
 * bytes, without any newline conversion.
 */
#pragma once
// A fresh data folder per test, so that tests running side by side never share files.
#include "engine/storage/DataFolder.h"
#include "engine/storage/PlayerPrefs.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

class TempFolder {
public:
    TempFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "cardmere-test-XXXXXX").string();
        // mkdtemp creates the directory and writes its name over the X's in `pattern`; on failure
        // the path is left empty.
        path_ = ::mkdtemp(pattern.data()) ? pattern : std::string();
        engine::DataFolder::Set(path_);
    }
    ~TempFolder() {
        engine::DataFolder::Set({});
        // With an error code a failed removal does not throw out of the destructor.
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    const std::filesystem::path& Path() const { return path_; }
    std::filesystem::path Prefs() const { return path_ / engine::DataFolder::PrefsFileName; }

    static std::string Read(const std::filesystem::path& p) {
        std::ifstream in(p, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    static void Write(const std::filesystem::path& p, std::string_view text) {
        std::ofstream out(p, std::ios::binary | std::ios::trunc);
        out.write(text.data(), static_cast<std::streamsize>(text.size()));
    }

private:
    std::filesystem::path path_;
};
