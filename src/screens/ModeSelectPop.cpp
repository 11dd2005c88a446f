/*
 * Carries a new game from the first tap to the load of the play scene. The choice handlers write
 * straight into GameData or CommonSetting, and the Refresh methods redraw the controls from those
 * records, so the dialog keeps no copy of a choice. Play either goes to PlayGame at once or
 * reaches LoadData, directly or after a video, and the Download coroutine ends in PlayGame once a
 * deal has arrived. downloading_, adFinishSub_ and ownsLoadPanel_ record what is still pending,
 * and OnDestroy uses them to wind it up.
 */
#include "screens/ModeSelectPop.h"

#include <algorithm>

#include "ads/ADController.h"
#include "ads/VungleAdHelper.h"
#include "data/CommonSetting.h"
#include "data/GameData.h"
#include "data/PlayerData.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "engine/net/WebRequest.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "resources/Config.h"
#include "resources/ResourceDataBase.h"
#include "screens/Extension.h"
#include "screens/GameRoot.h"
#include "screens/HomePage.h"
#include "screens/LoadPanel.h"
#include "stats/GameHistory.h"
#include "table/values/Modes.h"

namespace {

// Index 0 is no score, 1 standard and 2 Vegas, here and in kScoreSprites, score_ and scoreLabel_.
// RefreshCardScore highlights by that index, so the orders must stay the same.
constexpr const char* kScorePaths[3] = {"scoremode/score0", "scoremode/score1", "scoremode/score2"};
constexpr const char* kScoreSprites[3] = {"chose_one", "chose_two", "chose_three"};

// Each search resumes after the text just inserted, so a replacement that contains the placeholder
// is not replaced again. The placeholder must not be empty, because an empty one matches at every
// position.
void ReplaceAll(std::string& s, std::string_view what, const std::string& with) {
    for (std::size_t at = s.find(what); at != std::string::npos; at = s.find(what, at + with.size()))
        s.replace(at, what.size(), with);
}

engine::Text* LabelOf(engine::Node* n) {
    if (!n) return nullptr;
    if (auto* t = n->GetComponent<engine::Text>()) return t;
    return n->GetComponentInChildren<engine::Text>(true);
}

} // namespace

void ModeSelectPop::Click() {
    if (GameRoot::Instance) GameRoot::Instance->PlayButtonClick();
}

// A template ending in "{0}/{1}" with card mode 1 and index 17 ends in "1/17".
std::string ModeSelectPop::DealUrl(int cardMode, int index) {
    std::string url = Config::WinDealUrl();
    ReplaceAll(url, "{0}", std::to_string(cardMode));
    ReplaceAll(url, "{1}", std::to_string(index));
    return url;
}

std::optional<std::vector<PokerCardsForRestart>> ModeSelectPop::ParseDeal(std::string_view body) {
    // A file saved with a final line break is still the same deal.
    return PokerCardsForRestart::ReadDeal(body, nullptr);
}

// A missing node or button costs one warning and leaves the other controls bound.
void ModeSelectPop::Bind(const std::string& path, void (ModeSelectPop::*handler)()) {
    engine::Node* n = UIParent->Find(path);
    auto* button = n ? n->GetComponent<engine::Button>() : nullptr;
    if (!button) {
        engine::Log::Warning("mode dialog: no button " + path);
        return;
    }
    Extension::AddListener(button, [this, handler] { (this->*handler)(); });
}

void ModeSelectPop::Initialize() {
    Pop::Initialize();
    // Gives null after a warning when the layout lacks the node; the Refresh methods test the
    // pointers and skip what is missing.
    auto mark = [this](const char* path) {
        engine::Node* n = UIParent->Find(path);
        if (!n) engine::Log::Warning(std::string("mode dialog: no ") + path);
        return n;
    };
    draw1Select_ = mark("draw1/select");
    draw3Select_ = mark("draw3/select");
    for (int i = 0; i < 3; ++i) {
        engine::Node* n = mark(kScorePaths[i]);
        score_[i] = n ? n->GetComponent<engine::Image>() : nullptr;
        scoreLabel_[i] = LabelOf(n);
    }
    winDealToggle_ = mark("winDeal/btnWindeal");
    winDealDesc_ = mark("winDeal/btndesc");
    winDealImage_ = winDealToggle_ ? winDealToggle_->GetComponent<engine::Image>() : nullptr;

    Bind("draw1", &ModeSelectPop::OnOneCardRelease);
    Bind("draw3", &ModeSelectPop::OnThreeCardsRelease);
    Bind(kScorePaths[0], &ModeSelectPop::OnNoScoreRelease);
    Bind(kScorePaths[1], &ModeSelectPop::OnStandardRelease);
    Bind(kScorePaths[2], &ModeSelectPop::OnVegasRelease);
    Bind("winDeal/btnWindeal", &ModeSelectPop::OnWinDealRelease);
    Bind("winDeal/btndesc", &ModeSelectPop::OnWinDealRelease);
    Bind("btnMenu", &ModeSelectPop::OnLeftGoRelease);
    Bind("btnPlay", &ModeSelectPop::OnRightGoRelease);
}

// The base call comes first: with autoClose it closes the dialogs already open, then puts this one
// on PopList. RefreshCardScore also settles, through ShowWinDeal, whether the winnable-deal
// controls are visible.
void ModeSelectPop::Show(bool autoClose) {
    Pop::Show(autoClose);
    RefreshWinDeal();
    if (ADController::Init) ADController::Init->LoadLevelCheck(true, engine::sdk::AdPosition::Bottom);
    RefreshCardMode();
    RefreshCardScore();
}

bool ModeSelectPop::OnBackKeyPressed(const std::string& /*key*/) {
    OnLeftGoRelease();
    return false;
}

void ModeSelectPop::OnDestroy() {
    // The video callback captures this, so it has to be unsubscribed before the dialog is gone.
    DropAdCallback();
    // A dialog destroyed in the middle of a download ends its loading panel here instead of
    // leaving that to Download.
    if (downloading_) EndLoadPanel();
    request_.reset();
    downloading_ = false;
    PopOf<ModeSelectPop>::OnDestroy();
}

// --- choices ------------------------------------------------------------------------------

void ModeSelectPop::OnOneCardRelease() {
    Click();
    // Stored at once, so leaving through the menu button does not undo the choice.
    GameData::Instance().cardMode = table::Stored(table::DrawMode::One);
    RefreshCardMode();
}

void ModeSelectPop::OnThreeCardsRelease() {
    Click();
    GameData::Instance().cardMode = table::Stored(table::DrawMode::Three);
    RefreshCardMode();
}

void ModeSelectPop::OnNoScoreRelease() {
    Click();
    GameData::Instance().scoreMode = table::Stored(table::ScoreMode::None);
    RefreshCardScore();
}

void ModeSelectPop::OnStandardRelease() {
    Click();
    GameData::Instance().scoreMode = table::Stored(table::ScoreMode::Standard);
    RefreshCardScore();
}

void ModeSelectPop::OnVegasRelease() {
    Click();
    GameData::Instance().scoreMode = table::Stored(table::ScoreMode::Vegas);
    RefreshCardScore();
}

void ModeSelectPop::OnWinDealRelease() {
    CommonSetting& s = CommonSetting::Instance();
    s.WinDeal = !s.WinDeal;
    RefreshWinDeal();
}

void ModeSelectPop::RefreshCardMode() {
    if (draw1Select_) draw1Select_->SetActive(false);
    if (draw3Select_) draw3Select_->SetActive(false);
    GameData& gd = GameData::Instance();
    // A stored value that names no draw mode is rewritten as draw one, so the record matches the
    // highlight.
    if (!table::StoredDraw(gd.cardMode)) gd.cardMode = table::Stored(table::DrawMode::One);
    engine::Node* chosen = gd.cardMode == table::Stored(table::DrawMode::One) ? draw1Select_ : draw3Select_;
    if (chosen) chosen->SetActive(true);
}

void ModeSelectPop::RefreshCardScore() {
    const auto mode = table::StoredScore(GameData::Instance().scoreMode);
    const int on = mode == table::ScoreMode::None ? 0 : mode == table::ScoreMode::Standard ? 1 : 2;  // any other value highlights Vegas
    for (int i = 0; i < 3; ++i) {
        // With standard scoring, on is 1 and the three names are chose_one, chose_two_on and
        // chose_three.
        const std::string name = std::string(kScoreSprites[i]) + (i == on ? "_on" : "");
        if (score_[i]) score_[i]->SetSprite(ResourceDataBase::SpriteGet("ModeScreen", name));
        if (scoreLabel_[i]) scoreLabel_[i]->color = i == on ? ScoreLabelOn : ScoreLabelOff;
    }
    ShowWinDeal();
}

void ModeSelectPop::ShowWinDeal() {
    // Vegas games never use winnable deals.
    const bool show = GameData::Instance().scoreMode != table::Stored(table::ScoreMode::Vegas);
    // Hiding the controls leaves CommonSetting.WinDeal unchanged, so a switch that was on is still
    // on after a change to Vegas and back. Play therefore tests for Vegas separately.
    if (winDealToggle_) winDealToggle_->SetActive(show);
    if (winDealDesc_) winDealDesc_->SetActive(show);
}

void ModeSelectPop::RefreshWinDeal() {
    if (!winDealImage_) return;
    winDealImage_->SetSprite(ResourceDataBase::SpriteGet("Setting", CommonSetting::Instance().WinDeal ? "select_b" : "select_a"));
}

// --- leaving ------------------------------------------------------------------------------

void ModeSelectPop::OnLeftGoRelease() {
    Click();
    if (!HomePage::Instance) engine::SceneManager::LoadScene(GameRoot::HomeScene);
    else Close();
    if (engine::Random::Range(0, 100) < 50 && ADController::Init) ADController::Init->RefreshFullAd(1);
}

void ModeSelectPop::OnRightGoRelease() {
    Click();
    // One download or one video at a time; the loading panel covers the dialog anyway.
    if (downloading_ || adFinishSub_) return;
    GameData& gd = GameData::Instance();
    CommonSetting& s = CommonSetting::Instance();
    if (gd.scoreMode == table::Stored(table::ScoreMode::Vegas) || !s.WinDeal) {
        PlayGame();
        return;
    }
    VungleAdHelper* video = VungleAdHelper::Instance;
    // In group 0 a count of 2 passes here, drops to 1 and downloads; a count of 0 with a playable
    // video falls through to the video. Other groups download without using the count.
    if (s.UserGroup != 0 || s.WinDealVungleCount > 0 || !video || !video->AdPlayable()) {
        if (s.UserGroup == 0) s.WinDealVungleCount -= 1;
        LoadData();
        return;
    }
    // Subscribed before the video starts, so that its finish finds a listener. While the id is
    // non-zero, further taps on Play return early.
    adFinishSub_ = video->OnAdFinishAction += [this] {
        adFinishSub_ = 0;
        OnAdFinishAction();
    };
    if (!video->PlayVungleAd()) {
        // The placement went away between the check and the play: give the deal as if
        // no video had been playable.
        DropAdCallback();
        // The count was 0 or less to get this far, so 0 becomes -1. The test above asks for more
        // than 0, so a negative count acts like 0.
        s.WinDealVungleCount -= 1;
        LoadData();
    }
}

void ModeSelectPop::OnAdFinishAction() {
    // Refilled without a reduction for the download that follows, so the deal earned by the video
    // leaves the full count for later plays.
    CommonSetting::Instance().WinDealVungleCount = Config::WinDealCount;
    LoadData();
}

void ModeSelectPop::DropAdCallback() {
    // An id of 0 means no subscription, so a repeated call does nothing.
    if (adFinishSub_ && VungleAdHelper::Instance) VungleAdHelper::Instance->OnAdFinishAction.Remove(adFinishSub_);
    adFinishSub_ = 0;
}

// IsRestart is left alone here: a caller with a prepared deal must store it and set the flag
// first, as Download does.
void ModeSelectPop::PlayGame() {
    GameData& gd = GameData::Instance();
    if (gd.IsContinue) gd.IsContinue = false;
    PlayerData::Instance().AddPlayCount();
    engine::SceneManager::LoadScene(GameRoot::PlayScene);
}

// --- winnable deals -------------------------------------------------------------------------

void ModeSelectPop::LoadData() {
    // OnAdFinishAction comes here without passing the check in OnRightGoRelease, so the guard is
    // needed here too.
    if (downloading_) return;
    StartCoroutine(Download());
}

void ModeSelectPop::EndLoadPanel() {
    // Both Download and OnDestroy call this. The flag limits it to a panel this dialog started,
    // and to one EndLoading for each StartLoading.
    if (!ownsLoadPanel_) return;
    ownsLoadPanel_ = false;
    if (LoadPanel::Instance && !LoadPanel::Instance->node()->IsDestroying()) LoadPanel::Instance->EndLoading();
}

engine::Routine ModeSelectPop::Download() {
    downloading_ = true;
    const int mode = table::Stored(table::DrawModeFromStored(GameData::Instance().cardMode));
    // The counts are indexed from 0 and the modes from 1, so mode 1 reads entry 0.
    const int count = Config::WinDealServerCount()[static_cast<std::size_t>(mode - 1)];
    if (count <= 0) {
        engine::Log::Warning("winnable deals: the server holds none for draw " + std::to_string(mode));
        downloading_ = false;
        Pop::CreatePanel("AlertPanel");
        co_return;
    }
    const std::string url = DealUrl(mode, engine::Random::Range(0, count));

    engine::WebRequestSettings limits = engine::WebRequest::DefaultSettings();
    if (WinDealTimeout > 0) {
        limits.timeout = WinDealTimeout;
        // The connect limit may not exceed the whole limit: with 15 seconds in all, a default of
        // 30 becomes 15, a default of 5 stays, and 0 or less becomes 15.
        limits.connectTimeout = std::min(limits.connectTimeout > 0 ? limits.connectTimeout : WinDealTimeout,
                                         WinDealTimeout);
    }
    // A deal is under 1 KB: a longer answer is no deal, and is not worth taking in.
    limits.maxBodyBytes = MaxDealBytes;
    engine::WebRequestOptions options;
    options.settings = limits;
    request_ = engine::WebRequest::Get(url, {}, std::move(options));

    if (!LoadPanel::Instance) Pop::CreatePanel("LoadPanel");
    // Tested again because the panel may not have been created; the download then runs without
    // one.
    if (LoadPanel::Instance) {
        LoadPanel::Instance->StartLoading();
        ownsLoadPanel_ = true;
    }

    // This local reference keeps the request alive after request_ is reset below, since its error
    // and text are read later.
    const std::shared_ptr<engine::WebRequest> req = request_;
    co_await engine::WaitForDone{req.get()};

    // Cleared before the result is looked at, so every failure below leaves the dialog ready for
    // another Play.
    EndLoadPanel();
    request_.reset();
    downloading_ = false;

    if (req->isNetworkError() || req->isHttpError()) {
        engine::Log::Warning("winnable deal " + url + " failed: " + req->error());
        Pop::CreatePanel("AlertPanel");
        co_return;
    }
    auto deal = ParseDeal(req->text());
    if (!deal) {
        // The record stays as it was: no half-replaced deal, no game from it.
        engine::Log::Warning("winnable deal " + url + " is no deck of 52 cards");
        Pop::CreatePanel("AlertPanel");
        co_return;
    }
    GameData& gd = GameData::Instance();
    // The deal, the flag and the history mark are all set before PlayGame, because that call loads
    // the scene.
    gd.PokerCardsListForRestart = std::move(*deal);
    gd.IsRestart = true;
    GameHistory::SetNextDeal(DealKind::Winnable);
    PlayGame();
}
