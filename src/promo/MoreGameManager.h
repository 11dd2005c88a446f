#pragma once
// The remote more-games catalogue: a configuration document (reversed XML) and a bundle
// (ZIP: pictures named by Icon / DescIcon, the text asset "English" holding a JSON table
// of strings), fetched from the file server, cached in the data folder, and assembled
// into the list the quit panel and the more-games panel show.
//
// Start-up check (Start), in order:
//   | state of the cache                                  | what happens                    |
//   |-----------------------------------------------------|---------------------------------|
//   | "LastCheckVersionTime" less than two days old and a | cached configuration and cached |
//   | cached "MoreGameConfig" that parses                 | bundle, no request              |
//   | anything else                                       | configuration from the server   |
// Server configuration (a later frame):
//   | answer                      | what happens                                          |
//   |-----------------------------|-------------------------------------------------------|
//   | parses, Version == cached   | "Kind1LunchCount" stored; cached bundle               |
//   | parses, Version != cached   | "Kind1LunchCount" stored; text saved as               |
//   |                             | "MoreGameConfig"; bundle downloaded                   |
//   | fails or does not parse     | cached configuration, if any, with the cached bundle  |
// A cached bundle that is missing is downloaded; one that does not load is not.
// A bundle download that fails is tried again in the next frame, five failures a run
// at most. A successful one writes "LastCheckVersionTime", "MoreGameAB" and
// "MoreGameConfigVersion", then assembles the catalogue.
//
// Everything downloaded is data: sizes are bounded, the cache files have fixed names,
// and the store link only ever carries a package id, percent-encoded, after "id=".
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/DateTime.h"
#include "engine/core/Component.h"
#include "engine/resources/Bundle.h"
#include "promo/MoreGameItem.h"

class MoreGameManager : public engine::Component {
public:
    static inline MoreGameManager* Instance = nullptr;
    // The persistent data folder, taken at creation.
    static inline std::string SaveDataPath;

    static constexpr const char* VersionKey = "MoreGameConfigVersion";
    static constexpr const char* BundleFileKey = "MoreGameAB";
    static constexpr const char* ConfigKey = "MoreGameConfig";
    static constexpr const char* Kind1LunchKey = "Kind1LunchCount";
    static constexpr const char* LastCheckVersionTime = "LastCheckVersionTime";

    // What downloaded or cached data may make us hold.
    static constexpr std::size_t MaxConfigBytes = 1u << 20;   // configuration text
    static constexpr std::size_t MaxBundleBytes = 4u << 20;   // bundle file
    static constexpr std::size_t MaxTextTableBytes = 1u << 20; // the "English" asset
    // The catalogue's bundle holds a few icons and pictures and a text table (about
    // 20 KB and 0.2 megapixels today): a few times that and more is refused whole, so that
    // neither unpacking it nor drawing its pictures can stall a frame.
    static engine::Bundle::Limits BundleLimits();

    // --- build settings and hooks ------------------------------------------------------
    // Amazon store build: Amazon catalogue addresses, LinkAmazon, the Amazon store link.
    static inline bool AmazonPlatform = false;
    // Whether a package is installed (the Android bridge). Unset: nothing is installed,
    // as on a desktop.
    static inline std::function<bool(const std::string& package)> isInstalled;
    // The current local time; tests replace it. Unset: DateTime::Now().
    static inline std::function<DateTime()> Clock;
    // Uniform integer in [min, max); tests replace it. Unset: engine::Random::Range.
    static inline std::function<int(int min, int max)> RandomRange;
    static DateTime Now();

    // Server addresses with a fresh "t" value (1..9999), so that no cache answers.
    static std::string ConfigUrl();
    static std::string BundleUrl();

    // --- state ---------------------------------------------------------------------------
    std::optional<MoreGameConfig> currenConfig;
    std::unique_ptr<engine::Bundle> moreGameBundle;
    // The assembled catalogue: currenConfig's own list; null until assembled.
    std::shared_ptr<std::vector<MoreGameItem>> MoreGameItemList;
    std::vector<int> AppNotInstalledIndex;
    int totalProbability = 0;
    std::optional<std::map<std::string, std::string>> textDictionary;
    static constexpr int TryDownloadMaxCount = 5;
    int trydownload = 0;
    bool canTryDownload = false;

    // --- what the views call --------------------------------------------------------------
    // One game to promote. kind 0, mustOne, or every game installed: uniformly among the
    // whole catalogue; otherwise by weight among the games not installed. Without a
    // catalogue: a built-in entry. Always a game.
    MoreGameItem GetRandomMoreGameItem(int kind, bool mustOne);
    // The bundle's picture named Icon / DescIcon; null without a bundle or picture.
    std::shared_ptr<const engine::Sprite> GetMoreGameItemIconSprite(const MoreGameItem& item) const;
    std::shared_ptr<const engine::Sprite> GetMoreGameItemAdSprite(const MoreGameItem& item) const;
    // The text table's value for Name (+ "Short", "ShortDesc", "Desc"); Name itself when
    // the table does not know the game.
    std::string GetMoreGameItemNameText(const MoreGameItem& item) const;
    std::string GetMoreGameItemShortNameText(const MoreGameItem& item) const;
    std::string GetMoreGameItemShortDescText(const MoreGameItem& item) const;
    std::string GetMoreGameItemDescText(const MoreGameItem& item) const;
    // Opens the game's store page (null: the first built-in entry); utm is appended to
    // "Cardmere" as the campaign tag ("_QuitPanel", "_MoreGameItem").
    void OnClick(const MoreGameItem* item, const std::string& utm);
    // The store link OnClick opens.
    static std::string StoreLink(const MoreGameItem& item, const std::string& utm);
    // Releases the bundle and empties the catalogue (quitting through the quit panel).
    void OnClose();

    // --- cache helpers: fixed file names in the data folder ------------------------------
    static void SaveTxtFile(std::string_view fileName, std::string_view text);
    static void SaveBundleFile(std::string_view fileName, std::string_view bytes);
    // The text, or "" when the file is missing, unreadable or too big.
    static std::string LoadTxtFile(std::string_view fileName);
    // The bytes, or nullopt when the file is missing, unreadable or too big.
    static std::optional<std::string> LoadBundleFile(std::string_view fileName);
    static int GetPlayPrefs(std::string_view key, int defaultValue);
    static std::string GetPlayPrefs(std::string_view key, std::string_view defaultValue);
    static std::string GetPlayPrefs(std::string_view key, const char* defaultValue) {
        return GetPlayPrefs(key, std::string_view(defaultValue));
    }
    // Store and flush.
    static void SetPlayPrefs(std::string_view key, int value);
    static void SetPlayPrefs(std::string_view key, std::string_view value);
    static void SetPlayPrefs(std::string_view key, const char* value) { SetPlayPrefs(key, std::string_view(value)); }

    // The configuration from its stored (reversed) text; nullopt when it does not parse.
    static std::optional<MoreGameConfig> ParseReversedConfig(std::string_view reversed);
    // Character order reversed (by UTF-8 code point; stray bytes one by one).
    static std::string ReverseText(std::string_view text);

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void CheckVersion();
    engine::Routine GetMoreGameConfig();
    engine::Routine DownloadMoreGameBundle();
    void LoadBundleFromCache();
    void InitMoreGameItemList();
    void ReadTextTable();
    static bool IsInstalled(const MoreGameItem& item);
    static int Range(int min, int max);
    std::optional<std::string> Lookup(const MoreGameItem& item, const char* suffix) const;
};
