/*
 * Asks whether to leave the game, showing a native ad or a promoted game's card beside the choice.
 * Show picks the area and slides it in; the configured buttons, the ad item's close action and the
 * back key all end in OnClick, which acts by index. Closing goes through Hide, which destroys the
 * node once any slide is over, while quitting runs a coroutine that saves first. closing_ and
 * quitting_ are set once and never cleared, which shuts out later clicks. Configure has to fill
 * buttons_ before Awake connects them.
 */
#include "promo/QuitPanel.h"

#include <filesystem>

#include <nlohmann/json.hpp>

#include "ads/ADController.h"
#include "ads/AdmobNativeAdManager.h"
#include "ads/AdmobNativeItem.h"
#include "engine/core/Assets.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Random.h"
#include "engine/platform/Application.h"
#include "engine/resources/Sprite.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "platform/GameHelper.h"
#include "promo/MoreGameLocalAdsList.h"
#include "promo/MoreGameManager.h"
#include "resources/ResourceDataBase.h"
#include "screens/BackKeyManager.h"
#include "screens/Extension.h"
#include "screens/GameRoot.h"

namespace {

// A null root, a missing node and a missing component all give null, so Awake can pass gameAd
// unchecked and each widget of the card stays optional.
template <class T>
T* Named(engine::Node* root, const char* name) {
    engine::Node* n = root ? root->FindDeep(name) : nullptr;
    return n ? n->GetComponent<T>() : nullptr;
}

// Does nothing when there is no ad controller.
void Banner(bool show) {
    if (ADController::Init) ADController::Init->LoadLevelCheck(show, engine::sdk::AdPosition::Bottom);
}

} // namespace

// Each key is a node path and each value the index handed to OnClick; entries whose value is not
// an integer are skipped.
void QuitPanel::Configure(const nlohmann::json& j) {
    auto it = j.find("buttons");
    if (it == j.end() || !it->is_object()) return;
    for (auto& [path, index] : it->items())
        if (index.is_number_integer()) buttons_.emplace_back(path, index.get<int>());
}

void QuitPanel::Awake() {
    Instance = this;
    engine::Node* n = node();
    nativeAdTransform = n->FindDeep("ad");
    gameAd = n->FindDeep("prize");
    // Searched below the card rather than the whole panel, so an equal name elsewhere is not
    // picked up.
    BtnAdImage = Named<engine::Image>(gameAd, "picture");
    IconImage = Named<engine::Image>(gameAd, "icon");
    NameText = Named<engine::Text>(gameAd, "name");
    DescText = Named<engine::Text>(gameAd, "desc");
    if (!nativeAdTransform || !gameAd) engine::Log::Error("quit panel " + n->name + ": no \"ad\" or \"prize\" area");
    for (const auto& [path, index] : buttons_) {
        engine::Node* b = n->Find(path);
        // A plain copy for the lambda to capture, since the binding refers into buttons_.
        const int i = index;
        Extension::AddListener(b ? b->GetComponent<engine::Button>() : nullptr, [this, i] { OnClick(i); });
    }
}

void QuitPanel::Show() {
    // Canvases draw in screen space here, so there is no camera to hand the panel to.
    if (shown_) return;
    shown_ = true;
    // Both areas start hidden because Hide later tells from their active state which one to slide
    // out.
    if (nativeAdTransform) nativeAdTransform->SetActive(false);
    if (gameAd) gameAd->SetActive(false);
    if (!NativeItem) NativeItem = node()->GetComponent<AdmobNativeItem>();
    if (NativeItem) NativeItem->CloseAction = [this] { OnClick(0); };

    AdmobNativeAdManager* ads = AdmobNativeAdManager::Instance;
    // The ad needs a manager, a loaded ad, an item to render it and an area to hold it. If one of
    // these is lacking, the card is used.
    if (ads && ads->CheckNativeAdLoaded(true) && NativeItem && nativeAdTransform) {
        NativeItem->Show();
        SlideIn(nativeAdTransform);
    } else {
        FillCard();
    }

    // Remembered because the entry must be rescinded under the very name it was registered with,
    // even if the node is renamed meanwhile.
    backKeyName_ = node()->name;
    registered_ = BackKeyManager::TryRegister(backKeyName_, [this](const std::string& key) { return OnBackKeyPressed(key); },
                                              false, 1);
    Banner(false);
}

std::shared_ptr<const engine::Sprite> QuitPanel::LoadRecommendPicture(const std::string& descIcon) {
    if (descIcon.empty() || descIcon.find_first_of("/\\") != std::string::npos || descIcon.find("..") != std::string::npos) {
        engine::Log::Warning("quit panel: no promotional picture for \"" + descIcon + "\"");
        return nullptr;
    }
    const std::string base = engine::Assets::Path(std::string(RecommendFolder) + descIcon);
    // The order matters: when both files exist, the .svg is used.
    for (const char* ext : {".svg", ".png"}) {
        // With an error code, a file system failure counts as a missing picture instead of
        // throwing.
        std::error_code ec;
        if (std::filesystem::exists(base + ext, ec)) return engine::Sprite::FromFile(base + ext, "RecommendGame");
    }
    engine::Log::Warning("quit panel: no promotional picture " + std::string(RecommendFolder) + descIcon);
    return nullptr;
}

void QuitPanel::FillCard() {
    const MoreGameItem game = MoreGameManager::Instance
                                  ? MoreGameManager::Instance->GetRandomMoreGameItem(1, true)
                                  : MoreGameLocalAdsList::MoreGameAds[static_cast<size_t>(
                                        engine::Random::Range(0, static_cast<int>(MoreGameLocalAdsList::MoreGameAds.size())))];
    // Kept so that index 1 opens the store page of the game on the card. When the native ad is
    // shown instead, this stays empty.
    _moreGameItem = game;
    auto set = [](engine::Image* img, std::shared_ptr<const engine::Sprite> s) {
        // Without a sprite the image keeps what the layout gave it.
        if (img && s) img->SetSprite(std::move(s));
    };
    auto write = [](engine::Text* t, const std::string& s) {
        if (t) t->text = s;
    };
    if (game.IsBuiltIn()) {
        set(IconImage, ResourceDataBase::SpriteGet("Moregame", game.Icon));
        set(BtnAdImage, LoadRecommendPicture(game.DescIcon));
        write(NameText, MoreGameLocalAdsList::LocalText(game.Name));
        // The description's text key is the name with "Desc" added: a Name of "Foo" looks up
        // "FooDesc".
        write(DescText, MoreGameLocalAdsList::LocalText(game.Name + "Desc"));
    } else if (auto picture = MoreGameManager::Instance->GetMoreGameItemAdSprite(game)) {
        set(BtnAdImage, picture);
        set(IconImage, MoreGameManager::Instance->GetMoreGameItemIconSprite(game));
        write(NameText, MoreGameManager::Instance->GetMoreGameItemNameText(game));
        write(DescText, MoreGameManager::Instance->GetMoreGameItemDescText(game));
    }
    // Without its picture a catalogue game leaves the card as designed.
    SlideIn(gameAd);
}

void QuitPanel::SlideIn(engine::Node* area) {
    if (!area) return;
    area->SetActive(true);
    // Ends earlier moves first, so that two tweens never drive the same y.
    engine::Tweens::KillMoves(area);
    engine::Tweens::MoveLocalY(area, 0, SlideTime).SetEase(engine::Ease::OutBack).SetUpdate(true);
}

// The node outlives the call until the tween completes, so OnDestroy, and with it the release of
// the back key, comes about 0.6 s after closing starts. Back presses in between are ignored
// through closing_.
void QuitPanel::SlideOut(engine::Node* area, bool hideNativeAd) {
    engine::Tweens::KillMoves(area);
    engine::Tweens::MoveLocalY(area, SlideOutY, SlideTime)
        .SetEase(engine::Ease::OutBack)
        .SetUpdate(true)
        .OnComplete([this, hideNativeAd] {
            if (hideNativeAd && NativeItem) NativeItem->Hide();
            engine::Node::Destroy(node());
        });
}

void QuitPanel::Hide() {
    // A second call would restart the slide and delay the destruction.
    if (closing_) return;
    closing_ = true;
    // Show activates at most one area, so the order of these tests matters only if other code has
    // activated both.
    if (nativeAdTransform && nativeAdTransform->ActiveSelf()) SlideOut(nativeAdTransform, true);
    else if (gameAd && gameAd->ActiveSelf()) SlideOut(gameAd, false);
    else engine::Node::Destroy(node());
    Banner(true);
}

void QuitPanel::OnClick(int index) {
    if (closing_ || quitting_ || node()->IsDestroying()) return;
    if (GameRoot::Instance) GameRoot::Instance->PlayButtonClick();
    switch (index) {
    case 0:
        Hide();
        break;
    case 1: {
        // Null while no card has been filled, as when the native ad is showing.
        const MoreGameItem* game = _moreGameItem ? &*_moreGameItem : nullptr;
        if (MoreGameManager::Instance) MoreGameManager::Instance->OnClick(game, Utm);
        else engine::Application::OpenURL(MoreGameManager::StoreLink(game ? *game : MoreGameLocalAdsList::MoreGameAds[0], Utm));
        break;
    }
    case 2:
        // Set before the coroutine starts, so further taps during its wait cannot start a second
        // one.
        quitting_ = true;
        StartCoroutine(QuitGame());
        break;
    default:
        engine::Log::Warning("quit panel: no control index " + std::to_string(index));
        break;
    }
}

bool QuitPanel::OnBackKeyPressed(const std::string& /*key*/) {
    // Taking the same route as the close button, the back key gets the same click sound and
    // guards.
    OnClick(0);
    return false;
}

engine::Routine QuitPanel::QuitGame() {
    // Saved before the wait: the process may end the moment it is asked to quit.
    if (GameRoot::Instance) GameRoot::Instance->DataSave();
    else engine::Log::Warning("quit panel: no application root, nothing saved");
    // Comes after the save, and before the wait for the same reason.
    if (MoreGameManager::Instance) MoreGameManager::Instance->OnClose();
    co_await engine::WaitForSeconds{QuitDelay};
    engine::Application::Quit();
    GameHelper::QuitGame();
}

void QuitPanel::OnDestroy() {
    if (registered_) {
        registered_ = false;
        BackKeyManager::Rescind(backKeyName_);
    }
    // The action captures this panel, so it must not stay behind once the panel is gone.
    if (NativeItem) NativeItem->CloseAction = nullptr;
    // Cleared only if it still points here, since another panel's Awake may have replaced it.
    if (Instance == this) Instance = nullptr;
}
