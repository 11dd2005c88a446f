/*
 * Lists one asset folder and turns its files into sprites, clips or names. The three loaders
 * follow the same path: ListFolder picks the regular files by extension and sorts them,
 * ForUniqueNames drops repeated names, and a callback builds the result. A folder that cannot be
 * opened gives an empty list, so the loaders then return empty vectors. No state is kept between
 * calls; each one lists the folder again.
 */
#include "engine/resources/Resources.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <map>
#include <system_error>

#include "engine/core/Assets.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// Lets "Card.PNG" match ".png"; the extensions passed to ListFolder must therefore be in lower
// case and carry their dot.
std::string LowerExt(const fs::path& p) {
    std::string e = p.extension().string();
    for (char& c : e) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return e;
}

// Regular files of the folder with one of the extensions, in name order.
std::vector<fs::path> ListFolder(const std::string& folder, std::initializer_list<const char*> exts) {
    std::vector<fs::path> files;
    const fs::path dir = Assets::Path(folder);
    std::error_code ec;
    fs::directory_iterator it(dir, ec);
    if (ec) {
        Log::Error("asset folder " + dir.string() + " cannot be read: " + ec.message());
        return files;
    }
    for (const auto& entry : it) {
        std::error_code fe;
        if (!entry.is_regular_file(fe)) continue;
        const std::string ext = LowerExt(entry.path());
        if (std::any_of(exts.begin(), exts.end(), [&](const char* e) { return ext == e; }))
            files.push_back(entry.path());
    }
    // A directory is listed in no fixed order. Sorting makes results repeatable and settles which
    // duplicate ForUniqueNames keeps: "card.png" comes before "card.svg".
    std::sort(files.begin(), files.end());
    return files;
}

// Trailing slashes go first, or "Textures/GameScreen/" would give an empty key instead of
// "GameScreen".
std::string FolderKey(const std::string& folder) {
    std::string f = folder;
    while (!f.empty() && f.back() == '/') f.pop_back();
    const auto slash = f.find_last_of('/');
    return slash == std::string::npos ? f : f.substr(slash + 1);
}

// Keeps the first file of each name; a later one is an error naming both.
template <class F>
void ForUniqueNames(const std::vector<fs::path>& files, F&& take) {
    // Maps each name to the file that took it. A name is taken before the callback runs, so if
    // that file then fails to load, its duplicate is not tried.
    std::map<std::string, std::string> seen;
    for (const auto& p : files) {
        const std::string name = p.stem().string();
        auto [it, fresh] = seen.emplace(name, p.string());
        if (!fresh) {
            Log::Error("duplicate asset name \"" + name + "\": " + it->second + " and " + p.string() +
                       "; keeping the first");
            continue;
        }
        take(name, p);
    }
}

} // namespace

std::vector<std::shared_ptr<Sprite>> Resources::LoadAllSprites(const std::string& folder) {
    std::vector<std::shared_ptr<Sprite>> out;
    const std::string key = FolderKey(folder);
    ForUniqueNames(ListFolder(folder, {".svg", ".png"}), [&](const std::string&, const fs::path& p) {
        if (auto s = Sprite::FromFile(p.string(), key)) out.push_back(std::move(s));
    });
    return out;
}

std::vector<AudioClip> Resources::LoadAllClips(const std::string& folder) {
    std::vector<AudioClip> out;
    ForUniqueNames(ListFolder(folder, {".wav", ".ogg", ".mp3", ".flac"}),
                   [&](const std::string& name, const fs::path& p) {
                       auto bytes = Assets::ReadText(p.string());
                       if (!bytes) return;
                       out.push_back({name, p.string(), std::make_shared<const std::string>(std::move(*bytes))});
                   });
    return out;
}

// The files are not opened, so a listed name says nothing about whether its JSON can be parsed.
std::vector<std::string> Resources::Templates(const std::string& folder) {
    std::vector<std::string> out;
    ForUniqueNames(ListFolder(folder, {".json"}),
                   [&](const std::string& name, const fs::path&) { out.push_back(name); });
    return out;
}

} // namespace engine
