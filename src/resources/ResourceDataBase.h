#pragma once
// The game's resource tables: sprites by folder key and name, sound clips and
// templates by name. Built once, on first use, before the first scene loads.
#include <map>
#include <memory>
#include <string>

#include "engine/resources/AudioClip.h"
#include "engine/resources/Sprite.h"

enum class Language { English, Chinese };

class ResourceDataBase {
public:
    using SpriteTable = std::map<std::string, std::shared_ptr<const engine::Sprite>>;

    // English whatever the device says; the first call builds the tables.
    static void Intial();
    static std::string SpriteCultureSuffixGet();
    // The sprite, or null (also for an empty folder key or name).
    static std::shared_ptr<const engine::Sprite> SpriteGet(const std::string& folderKey, const std::string& spriteName,
                                                           bool language = false);
    // Null when the clip is not in the sound table.
    static const engine::AudioClip* ClipGet(const std::string& name);
    static bool HasTemplate(const std::string& name);

    static const std::map<std::string, SpriteTable>& Textures();
    static const std::map<std::string, engine::AudioClip>& Sounds();
    static const std::map<std::string, bool>& TemplateNames();

    static inline ::Language Language = ::Language::English;

    // Forgets the tables (tests).
    static void Reset();

private:
    static void Build();
};
