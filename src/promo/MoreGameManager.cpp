/*
 * Builds the list of promoted games from a downloaded configuration and picture bundle, and picks
 * games, texts and store links from it. Start leads through CheckVersion either to the cached
 * files or to GetMoreGameConfig, and both ways end in LoadBundleFromCache or
 * DownloadMoreGameBundle, which call InitMoreGameItemList. That step needs currenConfig and
 * moreGameBundle together, so the configuration is always set before the bundle is loaded.
 * Downloads are coroutines that share these members with Update, which starts the retries.
 */
#include "promo/MoreGameManager.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <limits>

#include <nlohmann/json.hpp>

#include "data/SerializerHelper.h"
#include "diagnostics/Debugger.h"
#include "engine/core/BoundedFile.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/net/WebRequest.h"
#include "engine/platform/Application.h"
#include "engine/storage/DataFolder.h"
#include "engine/storage/PlayerPrefs.h"
#include "promo/MoreGameLocalAdsList.h"
#include "resources/Config.h"

namespace {

constexpr int64_t kRecheckTicks = 2 * DateTime::TicksPerDay;
constexpr std::string_view kAmazonStorePage = "https://www.amazon.com/gp/mas/dl/android?p={0}";

// Starts from the default settings, so that only the body limit differs from an ordinary request.
engine::WebRequest::Options Limited(std::size_t maxBody) {
    engine::WebRequest::Options o;
    o.settings = engine::WebRequest::DefaultSettings();
    o.settings->maxBodyBytes = maxBody;
    return o;
}

// Meaningful only once isDone() is true; both coroutines wait for that first.
bool Failed(const engine::WebRequest& r) { return r.isNetworkError() || r.isHttpError(); }

// Length of the well-formed UTF-8 sequence at s[i], or 1 for a stray byte.
std::size_t SequenceLength(std::string_view s, std::size_t i) {
    const auto b = static_cast<unsigned char>(s[i]);
    // The high bits of the lead byte give the length: 0xC3 >> 5 is 0x6, so two bytes; 0xE2 >> 4 is
    // 0xE, so three. A lone continuation byte such as 0x80 matches no case and counts as one.
    const std::size_t n = b < 0x80 ? 1 : (b >> 5) == 0x6 ? 2 : (b >> 4) == 0xE ? 3 : (b >> 3) == 0x1E ? 4 : 1;
    // A sequence cut off by the end of the text counts as a single byte, which keeps the loop
    // below and the copy in ReverseText inside the buffer.
    if (n == 1 || i + n > s.size()) return 1;
    for (std::size_t k = 1; k < n; ++k)
        if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return 1;
    return n;
}

// Android package ids are letters, digits, '_' and '.'; anything else a catalogue sends
// is escaped so that it cannot change the link's shape.
std::string EscapeForLink(std::string_view text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    for (const char c : text) {
        // Unsigned, because a plain char may be negative from 0x80 up and would then index outside
        // kHex. '&' (0x26) comes out as %26.
        const auto u = static_cast<unsigned char>(c);
        if ((u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') || c == '.' || c == '_' ||
            c == '-') {
            out += c;
        } else {
            out += '%';
            out += kHex[u >> 4];
            out += kHex[u & 15];
        }
    }
    return out;
}

// Returns a reference into item, so the result must not outlive the record.
const std::string& PackageOf(const MoreGameItem& item) {
    return MoreGameManager::AmazonPlatform ? item.LinkAmazon : item.LinkAndroid;
}

std::string CatalogueFolder() { return MoreGameManager::AmazonPlatform ? "Amazon/" : "Android/"; }

} // namespace

// --- settings and addresses ----------------------------------------------------------------

DateTime MoreGameManager::Now() { return Clock ? Clock() : DateTime::Now(); }

// max itself is never drawn, so a container's size can be passed as it is. Callers here make sure
// that max is above min.
int MoreGameManager::Range(int min, int max) { return RandomRange ? RandomRange(min, max) : engine::Random::Range(min, max); }

std::string MoreGameManager::ConfigUrl() {
    return Config::ServerBaseUrl() + CatalogueFolder() + "moregameconfig?t=" + std::to_string(Range(1, 10000));
}

std::string MoreGameManager::BundleUrl() {
    return Config::ServerBaseUrl() + CatalogueFolder() + "moregamedata?t=" + std::to_string(Range(1, 10000));
}

// --- lifecycle -------------------------------------------------------------------------------

void MoreGameManager::Awake() {
    Instance = this;
    SaveDataPath = engine::DataFolder::Get().string();
}

void MoreGameManager::Start() {
    AppNotInstalledIndex.clear();
    CheckVersion();
}

void MoreGameManager::Update() {
    if (canTryDownload) {
        // Cleared before the coroutine starts, so that a new failure can set it again and each
        // failure gives one retry.
        canTryDownload = false;
        StartCoroutine(DownloadMoreGameBundle());
    }
}

void MoreGameManager::OnDestroy() {
    // Another manager may have taken over Instance since; destroying this one must not clear that.
    if (Instance == this) Instance = nullptr;
}

// Chooses between the cache and the server. In this class only DownloadMoreGameBundle writes the
// time stamp, so an answer with an unchanged version does not renew it by itself.
void MoreGameManager::CheckVersion() {
    if (engine::PlayerPrefs::HasKey(LastCheckVersionTime)) {
        const auto last = DateTime::ParseRoundTrip(GetPlayPrefs(LastCheckVersionTime, ""));
        // A stamp that does not parse counts as old. 47 hours after the stamp the cache is used;
        // at exactly 48 hours the difference is no longer smaller and the server is asked.
        if (last && (Now() - *last).count() < kRecheckTicks) {
            const std::string cached = LoadTxtFile(ConfigKey);
            if (!cached.empty()) {
                currenConfig = ParseReversedConfig(cached);
                if (currenConfig) {
                    LoadBundleFromCache();
                    return;
                }
                // A damaged cache would leave the catalogue empty for days; ask the server.
                engine::Log::Warning("more games: the cached configuration does not parse; asking the server");
            }
        }
    }
    StartCoroutine(GetMoreGameConfig());
}

engine::Routine MoreGameManager::GetMoreGameConfig() {
    auto request = engine::WebRequest::Get(ConfigUrl(), {}, Limited(MaxConfigBytes));
    // A named awaiter: g++ 12 destroys a temporary one of a co_await twice.
    const engine::WaitUntil finished{[r = request.get()] { return r->isDone(); }};
    // The waiter holds a bare pointer to the request, so the request has to stay alive until this
    // wait is over.
    co_await finished;

    std::string response;
    // Emptied first, so that after this block a value can only mean a usable answer from the
    // server.
    currenConfig.reset();
    if (Failed(*request)) {
        engine::Log::Warning("more games: configuration download failed: " + request->error());
    } else {
        response = request->text();
        currenConfig = ParseReversedConfig(response);
    }
    // The text has been copied out, so the request need not be kept during the bundle download
    // that may follow.
    request.reset();

    if (currenConfig) {
        SetPlayPrefs(Kind1LunchKey, currenConfig->Kind1LunchCount);
        // -1 stands for no stored version: on a first run a configuration with Version 3 differs
        // from it, is saved and has its bundle fetched.
        if (currenConfig->Version == GetPlayPrefs(VersionKey, -1)) {
            LoadBundleFromCache();
        } else {
            SaveTxtFile(ConfigKey, response);
            co_await DownloadMoreGameBundle();
        }
        co_return;
    }

    // The server gave nothing usable, so the cached text serves whatever its age.
    const std::string cached = LoadTxtFile(ConfigKey);
    if (cached.empty()) co_return;  // no catalogue in this run
    currenConfig = ParseReversedConfig(cached);
    if (currenConfig) LoadBundleFromCache();
}

engine::Bundle::Limits MoreGameManager::BundleLimits() {
    engine::Bundle::Limits l;
    l.maxEntries = 64;
    l.maxEntryBytes = 1u << 20;
    l.maxTotalBytes = 4u << 20;
    // Both pixel limits are 1024 x 1024 = 1048576, so a single picture of that size uses up the
    // allowance of the whole bundle.
    l.maxPicturePixels = 1024.0 * 1024;
    l.maxTotalPixels = 1024.0 * 1024;
    return l;
}

void MoreGameManager::LoadBundleFromCache() {
    auto bytes = LoadBundleFile(BundleFileKey);
    if (!bytes) {
        moreGameBundle.reset();
        // The download assembles the list itself when it succeeds, so there is nothing more to do
        // here.
        StartCoroutine(DownloadMoreGameBundle());
        return;
    }
    std::string why;
    moreGameBundle = engine::Bundle::FromBytes(std::move(*bytes), BundleLimits(), &why);
    if (!moreGameBundle) {
        engine::Log::Warning("more games: the cached bundle does not load (" + why + "); no catalogue in this run");
        return;
    }
    InitMoreGameItemList();
}

engine::Routine MoreGameManager::DownloadMoreGameBundle() {
    auto request = engine::WebRequest::Get(BundleUrl(), {}, Limited(MaxBundleBytes));
    // A named awaiter: g++ 12 destroys a temporary one of a co_await twice.
    const engine::WaitUntil finished{[r = request.get()] { return r->isDone(); }};
    co_await finished;

    if (Failed(*request)) {
        engine::Log::Warning("more games: bundle download failed: " + request->error());
        moreGameBundle.reset();
        ++trydownload;
        // The first four failures set the flag and the fifth does not (5 < 5 is false). A success
        // does not set the count back, so the limit holds for the life of this object.
        if (trydownload < TryDownloadMaxCount) canTryDownload = true;
        co_return;
    }

    SetPlayPrefs(LastCheckVersionTime, Now().ToRoundTripString());
    moreGameBundle.reset();  // pictures the views still hold stay valid on their own
    std::string bytes = request->text();
    request.reset();
    std::string why;
    // Passed without a move, because the same bytes are still needed for the cache file.
    moreGameBundle = engine::Bundle::FromBytes(bytes, BundleLimits(), &why);
    if (!moreGameBundle) {
        engine::Log::Warning("more games: the downloaded bundle does not load (" + why + ")");
        co_return;
    }
    // Written only after the bundle has loaded, so a damaged download does not replace the cached
    // file.
    SaveBundleFile(BundleFileKey, bytes);
    InitMoreGameItemList();
    // Stored last. After a failed download the old number stays, so the next server answer with
    // this version still differs and fetches the bundle again.
    if (currenConfig) SetPlayPrefs(VersionKey, currenConfig->Version);
}

// --- the catalogue -------------------------------------------------------------------------

void MoreGameManager::InitMoreGameItemList() {
    // Without both parts the previous list, indices and weights stay untouched.
    if (!moreGameBundle || !currenConfig) return;
    totalProbability = 0;
    AppNotInstalledIndex.clear();
    if (!currenConfig->MoreGameList) currenConfig->MoreGameList = std::make_shared<std::vector<MoreGameItem>>();
    // Shared, not copied: the additions and removals below also change the list inside
    // currenConfig. The Name test keeps a second run over the same configuration from adding the
    // built-in games twice.
    MoreGameItemList = currenConfig->MoreGameList;
    auto& list = *MoreGameItemList;

    for (const MoreGameItem& builtIn : MoreGameLocalAdsList::MoreGameAds) {
        // A server entry with the same Name wins; the built-in record, with its id and shipped
        // pictures, is then left out.
        const bool listed = std::any_of(list.begin(), list.end(),
                                        [&](const MoreGameItem& g) { return g.Name == builtIn.Name; });
        if (!listed) list.push_back(builtIn);
    }

    int64_t total = 0;
    for (std::size_t i = 0; i < list.size();) {
        // The application does not promote itself. After the erase the next entry has moved to i,
        // hence no ++i: in [A, own, B] B moves to 1 and is examined there. Indices stored earlier
        // are all below i and stay right.
        if (list[i].Name == Config::AppSymbol) {
            list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        if (!IsInstalled(list[i])) {
            total += list[i].Probability;
            AppNotInstalledIndex.push_back(static_cast<int>(i));
        }
        ++i;
    }
    // Weights come from the server: keep their sum inside an int.
    totalProbability = static_cast<int>(std::clamp<int64_t>(total, std::numeric_limits<int>::min(),
                                                            std::numeric_limits<int>::max()));
    ReadTextTable();
}

void MoreGameManager::ReadTextTable() {
    const auto text = moreGameBundle ? moreGameBundle->GetText("English") : std::nullopt;
    if (!text) {
        engine::Log::Warning("more games: the bundle has no \"English\" text table");
        return;
    }
    // Checked before parsing, so that the limit also bounds the parser's work.
    if (text->size() > MaxTextTableBytes) {
        engine::Log::Warning("more games: the \"English\" text table is too big");
        return;
    }
    // Document order, so that a bad member stops the copy where it stands.
    const auto json = nlohmann::ordered_json::parse(*text, nullptr, false);
    // With exceptions turned off, a syntax error comes back as a discarded value instead of a
    // throw.
    if (json.is_discarded() || !json.is_object()) {
        engine::Log::Warning("more games: the \"English\" text table is not a JSON object");
        return;
    }
    // Replaced only after the checks above, so a rejected table leaves the earlier one in use.
    // From here on entries are kept as they are read: {"A":"x","B":5,"C":"y"} leaves just A.
    textDictionary.emplace();
    for (const auto& [key, value] : json.items()) {
        if (!value.is_string()) {
            engine::Log::Warning("more games: text table member \"" + key + "\" is not a string");
            return;
        }
        (*textDictionary)[key] = value.get<std::string>();
    }
}

bool MoreGameManager::IsInstalled(const MoreGameItem& item) { return isInstalled && isInstalled(PackageOf(item)); }

// Returns a copy, so the caller's game survives a later OnClose or a rebuilt list.
MoreGameItem MoreGameManager::GetRandomMoreGameItem(int kind, bool mustOne) {
    const auto& ads = MoreGameLocalAdsList::MoreGameAds;
    if (!MoreGameItemList || MoreGameItemList->empty()) {
        std::vector<int> installed;
        for (std::size_t i = 0; i < ads.size(); ++i)
            if (IsInstalled(ads[i])) installed.push_back(static_cast<int>(i));
        // installed holds positions in ads, hence the double lookup: with installed = {1} the draw
        // gives 0 and the result is ads[1].
        if (!installed.empty()) return ads[installed[Range(0, static_cast<int>(installed.size()))]];
        return ads[Range(0, static_cast<int>(ads.size()))];
    }
    const auto& list = *MoreGameItemList;
    const auto game = [&](int index) -> const MoreGameItem& {
        // An index outside the list falls back to the first entry, which exists because the empty
        // list was dealt with above.
        return index >= 0 && static_cast<std::size_t>(index) < list.size() ? list[index] : list.front();
    };
    const auto anyNotInstalled = [&]() -> const MoreGameItem& {
        return game(AppNotInstalledIndex[Range(0, static_cast<int>(AppNotInstalledIndex.size()))]);
    };

    // Past this line AppNotInstalledIndex has at least one entry, which anyNotInstalled relies on
    // for its draw.
    if (kind == 0 || mustOne || AppNotInstalledIndex.empty()) return list[Range(0, static_cast<int>(list.size()))];

    if (totalProbability <= 0) {
        int64_t total = totalProbability;
        for (const int index : AppNotInstalledIndex) total += game(index).Probability;
        totalProbability = static_cast<int>(std::clamp<int64_t>(total, std::numeric_limits<int>::min(),
                                                                std::numeric_limits<int>::max()));
        // Without a positive sum there is nothing to weigh by, so the games not installed get
        // equal chances.
        if (totalProbability <= 0) return anyNotInstalled();
    }
    // Walks the weights until the draw is used up. With weights 50 and 30 the draw is 0 to 79: 20
    // falls to -30 at the first game and picks it; 60 leaves 10, then falls to -20 at the second.
    // 64 bits, since subtracting a large negative weight could overflow an int.
    int64_t r = Range(0, totalProbability);
    for (const int index : AppNotInstalledIndex) {
        r -= game(index).Probability;
        if (r <= 0) return game(index);
    }
    return anyNotInstalled();
}

std::shared_ptr<const engine::Sprite> MoreGameManager::GetMoreGameItemIconSprite(const MoreGameItem& item) const {
    if (!moreGameBundle || item.Icon.empty()) return nullptr;
    return moreGameBundle->GetSprite(item.Icon);
}

std::shared_ptr<const engine::Sprite> MoreGameManager::GetMoreGameItemAdSprite(const MoreGameItem& item) const {
    if (!moreGameBundle || item.DescIcon.empty()) return nullptr;
    return moreGameBundle->GetSprite(item.DescIcon);
}

// The plain Name decides whether the table knows the game, then the suffixed key is read. For
// "Spiderlane" and "Short" both "Spiderlane" and "SpiderlaneShort" must be present; otherwise the
// callers show Name.
std::optional<std::string> MoreGameManager::Lookup(const MoreGameItem& item, const char* suffix) const {
    if (!textDictionary || textDictionary->empty() || !textDictionary->contains(item.Name)) return std::nullopt;
    const auto it = textDictionary->find(item.Name + suffix);
    if (it == textDictionary->end()) return std::nullopt;  // a table without all four keys: show the name
    return it->second;
}

std::string MoreGameManager::GetMoreGameItemNameText(const MoreGameItem& item) const {
    return Lookup(item, "").value_or(item.Name);
}

std::string MoreGameManager::GetMoreGameItemShortNameText(const MoreGameItem& item) const {
    return Lookup(item, "Short").value_or(item.Name);
}

std::string MoreGameManager::GetMoreGameItemShortDescText(const MoreGameItem& item) const {
    return Lookup(item, "ShortDesc").value_or(item.Name);
}

std::string MoreGameManager::GetMoreGameItemDescText(const MoreGameItem& item) const {
    return Lookup(item, "Desc").value_or(item.Name);
}

std::string MoreGameManager::StoreLink(const MoreGameItem& item, const std::string& utm) {
    std::string pattern = Config::AppMoreGameLink();
    if (AmazonPlatform) {
        // Only the part before the referrer is exchanged. A pattern ending in "&referrer=x{1}"
        // keeps that tail behind the Amazon address, so {1} is still filled; one without a
        // referrer becomes the bare page address.
        const auto referrer = pattern.find("&referrer=");
        pattern = std::string(kAmazonStorePage) + (referrer == std::string::npos ? "" : pattern.substr(referrer));
    }
    // The order matters: the package fills {0} and the campaign tag {1}.
    const std::array<QuennUtilities::FormatArg, 2> args{EscapeForLink(PackageOf(item)),
                                                        EscapeForLink(Config::AppSymbol + utm)};
    return QuennUtilities::CompositeFormat(pattern, args);
}

void MoreGameManager::OnClick(const MoreGameItem* item, const std::string& utm) {
    engine::Application::OpenURL(StoreLink(item ? *item : MoreGameLocalAdsList::MoreGameAds[0], utm));
}

void MoreGameManager::OnClose() {
    moreGameBundle.reset();
    // The pointer stays set and the list is the one in currenConfig, so both are now empty.
    // GetRandomMoreGameItem then takes its built-in branch through the empty() test.
    if (MoreGameItemList) MoreGameItemList->clear();
}

// --- configuration text ----------------------------------------------------------------------

std::string MoreGameManager::ReverseText(std::string_view text) {
    // Filled from the back, one whole code point at a time, because reversing single bytes would
    // break multi-byte characters. For "aé" (61 C3 A9) 'a' goes to position 2 and the pair C3 A9
    // to position 0. The lengths add up to the text's size, so end finishes at 0.
    std::string out(text.size(), '\0');
    std::size_t end = text.size();
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t n = SequenceLength(text, i);
        end -= n;
        std::copy_n(text.data() + i, n, out.data() + end);
        i += n;
    }
    return out;
}

std::optional<MoreGameConfig> MoreGameManager::ParseReversedConfig(std::string_view reversed) {
    // No text is an ordinary case and is not logged.
    if (reversed.empty()) return std::nullopt;
    // Tested before ReverseText allocates a second buffer of the same size.
    if (reversed.size() > MaxConfigBytes) {
        engine::Log::Warning("more games: the configuration is too big");
        return std::nullopt;
    }
    std::string why;
    auto config = QuennUtilities::SerializerHelper::Deserialize<MoreGameConfig>(ReverseText(reversed), &why);
    if (!config) engine::Log::Warning("more games: the configuration does not parse: " + why);
    return config;
}

// --- cache helpers ---------------------------------------------------------------------------

namespace {

// The file's bytes when it exists and holds at most `limit` bytes.
std::optional<std::string> ReadCached(std::string_view name, std::size_t limit) {
    // Checked before the name is joined to the folder, so a name that is not allowed never reaches
    // the file system.
    if (!engine::DataFolder::IsAllowedName(name)) return std::nullopt;
    auto r = engine::ReadBoundedFile(engine::DataFolder::Get() / std::string(name), limit, "more games cache");
    // Nothing cached yet is normal on a first run, so it gives no log entry; other failures are
    // logged. Callers see nullopt for both.
    if (r.failure == engine::BoundedRead::Failure::Missing) return std::nullopt;
    if (!r.ok()) {
        engine::Log::Error(r.error);
        return std::nullopt;
    }
    // The explicit move is needed: a member of a local is not moved on return by itself.
    return std::move(r.bytes);
}

} // namespace

void MoreGameManager::SaveTxtFile(std::string_view fileName, std::string_view text) {
    engine::DataFolder::WriteFileAtomic(fileName, text);
}

void MoreGameManager::SaveBundleFile(std::string_view fileName, std::string_view bytes) {
    engine::DataFolder::WriteFileAtomic(fileName, bytes);
}

std::string MoreGameManager::LoadTxtFile(std::string_view fileName) {
    // Missing and empty become the same "", which both callers read as no cached configuration.
    return ReadCached(fileName, MaxConfigBytes).value_or(std::string());
}

// Nullopt stays distinct from an empty file, because LoadBundleFromCache starts a download only
// for nullopt.
std::optional<std::string> MoreGameManager::LoadBundleFile(std::string_view fileName) {
    return ReadCached(fileName, MaxBundleBytes);
}

int MoreGameManager::GetPlayPrefs(std::string_view key, int defaultValue) {
    return engine::PlayerPrefs::HasKey(key) ? engine::PlayerPrefs::GetInt(key, defaultValue) : defaultValue;
}

std::string MoreGameManager::GetPlayPrefs(std::string_view key, std::string_view defaultValue) {
    return engine::PlayerPrefs::HasKey(key) ? engine::PlayerPrefs::GetString(key, defaultValue)
                                            : std::string(defaultValue);
}

// Flushed for each value, so settings written one after another are stored in that order, such as
// the time stamp before the version.
void MoreGameManager::SetPlayPrefs(std::string_view key, int value) {
    engine::PlayerPrefs::SetInt(key, value);
    engine::PlayerPrefs::Save();
}

void MoreGameManager::SetPlayPrefs(std::string_view key, std::string_view value) {
    engine::PlayerPrefs::SetString(key, value);
    engine::PlayerPrefs::Save();
}
