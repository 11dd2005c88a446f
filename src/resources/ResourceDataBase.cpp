/*
 * Loads sprites, clips and template names into one shared set of tables and answers lookups from
 * it. The lookups call Build first, which does its work only once, so callers need no set-up
 * order. Reset empties the tables, and the next lookup loads them again.
 */
#include "resources/ResourceDataBase.h"

#include "engine/core/Log.h"
#include "engine/resources/Resources.h"

namespace {

struct Tables {
    bool built = false;
    std::map<std::string, ResourceDataBase::SpriteTable> textures;
    std::map<std::string, engine::AudioClip> sounds;
    std::map<std::string, bool> templates;
};

// A function-local static is constructed on the first call, so use during another file's static
// initialisation still finds it ready.
Tables& T() {
    static Tables t;
    return t;
}

const char* const kSpriteFolders[][2] = {
    {"GameScreen", "Textures/GameScreen"}, {"MenuScreen", "Textures/MenuScreen"},
    {"Moregame", "Textures/Moregame"},     {"QuitScreen", "Textures/QuitScreen"},
    {"Setting", "Textures/Setting"},       {"TRoot", "Textures/TRoot"},
    {"ModeScreen", "Textures/ModeScreen"},
};

} // namespace

void ResourceDataBase::Build() {
    Tables& t = T();
    if (t.built) return;
    t.built = true;
    for (const auto& [key, path] : kSpriteFolders) {
        auto& table = t.textures[key];
        // emplace keeps the first sprite of a given name in a folder; a later duplicate is
        // dropped.
        for (auto& s : engine::Resources::LoadAllSprites(path)) table.emplace(s->Name(), s);
    }
    for (auto& clip : engine::Resources::LoadAllClips("Sounds")) {
        // Copied before the clip is moved into the table, so the key does not depend on a
        // moved-from object.
        const std::string name = clip.name;
        t.sounds.emplace(name, std::move(clip));
    }
    for (auto& name : engine::Resources::Templates("Prefabs")) t.templates.emplace(name, true);
    engine::Log::Info("resources: " + std::to_string(t.textures.size()) + " sprite folders, " +
                      std::to_string(t.sounds.size()) + " sounds, " + std::to_string(t.templates.size()) +
                      " templates");
}

void ResourceDataBase::Intial() {
    // Set on each call, unlike the tables, so calling again switches Chinese back to English.
    Language = ::Language::English;
    Build();
}

std::string ResourceDataBase::SpriteCultureSuffixGet() { return Language == ::Language::Chinese ? "_chn" : ""; }

std::shared_ptr<const engine::Sprite> ResourceDataBase::SpriteGet(const std::string& folderKey,
                                                                  const std::string& spriteName, bool language) {
    if (folderKey.empty() || spriteName.empty()) return nullptr;
    Build();
    // With Chinese set, "title" is looked up as "title_chn"; there is no fall-back to the plain
    // name, so a missing variant gives null.
    const std::string name = language ? spriteName + SpriteCultureSuffixGet() : spriteName;
    auto& textures = T().textures;
    auto f = textures.find(folderKey);
    if (f == textures.end()) return nullptr;
    auto s = f->second.find(name);
    return s == f->second.end() ? nullptr : s->second;
}

const engine::AudioClip* ResourceDataBase::ClipGet(const std::string& name) {
    Build();
    auto it = T().sounds.find(name);
    // Points into the table, so it is valid only until Reset.
    return it == T().sounds.end() ? nullptr : &it->second;
}

bool ResourceDataBase::HasTemplate(const std::string& name) {
    Build();
    return T().templates.count(name) > 0;
}

const std::map<std::string, ResourceDataBase::SpriteTable>& ResourceDataBase::Textures() { Build(); return T().textures; }
const std::map<std::string, engine::AudioClip>& ResourceDataBase::Sounds() { Build(); return T().sounds; }
const std::map<std::string, bool>& ResourceDataBase::TemplateNames() { Build(); return T().templates; }

// Clip pointers handed out earlier dangle after this; sprites survive while a caller holds their
// shared_ptr.
void ResourceDataBase::Reset() { T() = Tables{}; Language = ::Language::English; }
