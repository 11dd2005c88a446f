// The game page's life: creation, start-up wiring, showing and hiding, the game set-up,
// the frame update, dialogs and sounds, and the card table interface.
#include "table/GamePage.h"

#include "screens/HomePage.h"

#include <algorithm>

#include "ads/ADController.h"
#include "card/effects/ScaleEff.h"
#include "card/input/ButtonDouble.h"
#include "card/object/CardSound.h"
#include "card/object/PokerCard.h"
#include "data/CommonSetting.h"
#include "data/GameData.h"
#include "data/PlayerData.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Template.h"
#include "engine/time/Time.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "screens/BackKeyManager.h"
#include "screens/Extension.h"
#include "screens/GameRoot.h"
#include "screens/Pop.h"
#include "table/TableKeyboard.h"
#include "screens/WinPop.h"
#include "table/TableAnalysis.h"

using engine::Node;
using engine::Vec3;

namespace {

// The dialogs and the root reach the page of the play scene as its table screen.
[[maybe_unused]] const bool kTableScreenFound =
    (TableScreen::SetFinder([]() -> TableScreen* { return GamePage::Instance; }), true);

constexpr const char* kBackKey = "GamePage";
constexpr const char* kCardTemplate = "PokerCard";
constexpr engine::Color kDealMaskColor{0, 0, 0, 0.01f};
constexpr engine::Color kHintMaskColor{0, 0, 0, 0.5f};
// The height is the one AutoCollector slides the button back to. It lies below the limit of 50
// from which a button counts as in view, so a button placed here can be offered again.
constexpr engine::Vec2 kAutoCompleteHidden{-86, -63};

// Accepts a missing root, so one absent container gives a warning for each path below it and the
// wiring still runs to its end.
Node* FindOrWarn(Node* root, const std::string& path) {
    Node* n = root ? root->Find(path) : nullptr;
    if (!n) engine::Log::Warning("GamePage: no node " + path);
    return n;
}

// Uses the component already on the node if there is one, so a node asked for twice does not get a
// second button.
engine::Button* ButtonOn(Node* n) {
    if (!n) return nullptr;
    if (auto* b = n->GetComponent<engine::Button>()) return b;
    return &n->AddComponent<engine::Button>();
}

ScaleEff* PulseOn(Node* n) {
    if (!n) return nullptr;
    if (auto* e = n->GetComponent<ScaleEff>()) return e;
    return &n->AddComponent<ScaleEff>();
}

void SetImageColor(Node* n, engine::Color c) {
    if (auto* image = n ? n->GetComponent<engine::Image>() : nullptr) image->color = c;
}

// The toolbar buttons click first; the tap areas of the table do not.
void BindButton(Node* n, std::function<void()> handler, bool clickSound) {
    if (!n) return;
    Extension::AddListener(ButtonOn(n), [handler = std::move(handler), clickSound] {
        if (clickSound && GameRoot::Instance) GameRoot::Instance->PlayButtonClick();
        handler();
    });
}

} // namespace

// --- creation and start-up ---------------------------------------------------------------------

void GamePage::Awake() {
    // The pile lists get their sizes here, before Start, because the dealing code indexes them
    // directly: seven columns and four foundations must exist even while they are empty.
    BaseGamePage::Awake();
    Instance = this;
    CardTable::SetCurrent(this);
    // Captures nothing of this page and looks the root up at each call, so it may stay set after
    // the page is gone.
    CardSound::player = [](const std::string& name) {
        if (GameRoot::Instance) GameRoot::Instance->PlayOneShot(name);
    };
    DealCardsTotalList.assign(7, {});
    CollectionCardsTotalList.assign(4, {});
}

void GamePage::Start() {
    // The result is kept so that OnDestroy gives back the key only if this page really got it.
    backKeyRegistered_ =
        BackKeyManager::TryRegister(kBackKey, [this](const std::string& key) { return OnBackKeyPressed(key); }, false, 1);
    // Goes first: the masks, texts and buttons used below are null until the nodes are found.
    WireNodes();
    MakeDragFeedback();
    keyboard = &TableKeyboard::AddTo(*this);
    SelectedCardColumn = -2;
    SelectedCardIndex = -1;
    SetImageColor(maskForDealCard, kDealMaskColor);
    SetImageColor(maskForCheck, kHintMaskColor);
    if (maskForCheck) maskForCheck->SetActive(false);
    StepActions->clear();
    stock_.MakeRecycleSound(MiddleUI ? MiddleUI : node());
    PlayerData::Instance().NotFirstGame = true;
    analysis = std::make_unique<TableAnalysis>(*this);
    // Comes last because showing the page also sets up and shuffles or restores the game, which
    // needs the wired nodes and the cleared journal.
    Show(true);
}

void GamePage::WireNodes() {
    Node* root = UIParent ? UIParent : node();
    bg = FindOrWarn(root, "bg");
    if (bg) {
        ButtonOn(bg);
        auto* taps = bg->GetComponent<ButtonDouble>();
        if (!taps) {
            // The click listener is added only together with a new component. One that was already
            // there is left with the listener it has, so a tap is not counted twice.
            taps = &bg->AddComponent<ButtonDouble>();
            ButtonOn(bg)->onClick.AddListener([taps] { taps->OnBtnClick(); });
        }
        taps->OnDoubleClicked = [this] { OnBgDoubleClick(); };
        // The tap arrives in design coordinates and is turned into the background's own before it
        // is handled.
        taps->OnClick = [this](Vec3 design) { OnBgClick(bg->WorldToLocal(design.xy())); };
    }
    MiddleUI = FindOrWarn(root, "Middle");
    washTransform = FindOrWarn(MiddleUI, "washstoreage");
    openTransform = FindOrWarn(MiddleUI, "openstoreage");
    dealcardTransform = FindOrWarn(MiddleUI, "dealstoreage");
    selectTransform = FindOrWarn(MiddleUI, "selectstoreage");
    checkTransform = FindOrWarn(MiddleUI, "checkstoreage");
    // Missing nodes are stored as null instead of being left out, so that the index stays the
    // column number.
    DealAreaTransforms.clear();
    for (int c = 0; c < 7; ++c) DealAreaTransforms.push_back(FindOrWarn(MiddleUI, "deal" + std::to_string(c) + "storeage"));
    CollecTransforms.clear();
    for (int f = 0; f < 4; ++f) CollecTransforms.push_back(FindOrWarn(MiddleUI, "collect" + std::to_string(f)));
    CollectPositions.clear();
    for (int f = 0; f < 4; ++f) CollectPositions.push_back(FindOrWarn(MiddleUI, "cardCollection_" + std::to_string(f)));

    auto textAt = [&](const char* path) {
        Node* n = FindOrWarn(MiddleUI, path);
        return n ? n->GetComponent<engine::Text>() : nullptr;
    };
    stepText = textAt("stepIcon/Text");
    scoreText = textAt("scoreIcon/Text");
    timeText = textAt("timeIcon/Text");
    if (stepText) stepText->text = "0";
    // A placeholder until the score is first written; -52 is what a Vegas game begins with.
    if (scoreText) scoreText->text = Scoring() == table::ScoreMode::Vegas ? "-52" : "0";
    if (timeText) timeText->text = "00:00:00";

    btnResetBackCards = FindOrWarn(MiddleUI, "btnResetBackCards");
    BindButton(btnResetBackCards, [this] { OnResetBackCardsRelease(); }, true);
    btnResetBackCardsEff = PulseOn(btnResetBackCards);
    if (btnResetBackCardsEff) btnResetBackCardsEff->SetEnabled(false);
    unenableSpritebg = FindOrWarn(MiddleUI, "unenableSpritebg");
    if (unenableSpritebg) unenableSpritebg->SetActive(false);
    maskForCheck = FindOrWarn(MiddleUI, "maskForCheck");

    btnPopStep = FindOrWarn(root, "btnUndo");
    BindButton(btnPopStep, [this] { OnPopStepRelease(); }, true);
    btnHint = FindOrWarn(root, "btnHint");
    BindButton(btnHint, [this] { OnHintRelease(); }, true);
    btnAutoComplete = FindOrWarn(root, "btnAuto");
    BindButton(btnAutoComplete, [this] { OnAutoCompleteRelease(); }, true);
    // Looked up without the warning helper. A layout without a pause button is accepted quietly,
    // since BindButton ignores null.
    Node* pause = root->Find("btnPause");
    BindButton(pause, [this, pause] { OnPauseRelease(pause); }, true);
    maskForDealCard = FindOrWarn(root, "maskForDealCard");

    CardDealPositions.clear();
    CardAreaEffs.clear();
    for (int c = 0; c < 7; ++c) {
        Node* slot = FindOrWarn(MiddleUI, "carddealPosition_" + std::to_string(c));
        CardDealPositions.push_back(slot);
        // The column number is captured by value, so each slot's listener keeps its own and not
        // the loop's last one.
        BindButton(slot, [this, c] { OnCardAreaRelease(c); }, false);
        ScaleEff* pulse = PulseOn(slot);
        if (pulse) pulse->SetEnabled(false);
        CardAreaEffs.push_back(pulse);
    }
    // Only the first slot's place is read. The other columns follow from it at a fixed interval in
    // ColumnBase and DealCards.
    if (CardDealPositions[0]) dealCardsPosition = CardDealPositions[0]->LocalPosition();
    CollectAreaEffs.clear();
    for (int f = 0; f < 4; ++f) {
        Node* slot = CollectPositions[f];
        BindButton(slot, [this, f] { OnCollectAreaRelease(f); }, false);
        ScaleEff* pulse = PulseOn(slot);
        if (pulse) pulse->Init(0.8f, 0.7f, 0.15f, false);
        CollectAreaEffs.push_back(pulse);
    }
    redo_.Wire(root);
}

void GamePage::OnDestroy() {
    // Goes before everything else because the analysis holds a reference to this page.
    analysis.reset();  // the worker stops at once with the page
    if (backKeyRegistered_) BackKeyManager::Rescind(kBackKey);
    backKeyRegistered_ = false;
    CardTable::Forget(this);
    // Must be tested before Instance is cleared below. If another page has become the Instance by
    // now, its hook and its shown flag are left alone.
    if (WinPop::EnterWin && Instance == this) WinPop::EnterWin = nullptr;
    if (Instance == this) {
        Instance = nullptr;
        IsGamePageShow = false;
    }
    BaseGamePage::OnDestroy();
}

// --- showing ------------------------------------------------------------------------------------

namespace {
void BannerOff() {
    if (ADController::Init) ADController::Init->LoadLevelCheck(false, engine::sdk::AdPosition::Bottom);
}
} // namespace

// Showing starts or restores a game, hiding saves it. The game set-up comes before the checks at
// the end, since they depend on how many cards lie in the stock.
void GamePage::Show(bool dispaly) {
    BaseGamePage::Show(dispaly);
    if (dispaly) {
        IsGamePageShow = true;
        BannerOff();
        IntialGame();
        if (HomePage::IsReStart) HomePage::IsReStart = false;
    } else {
        IsGamePageShow = false;
        BannerOff();
        GameDataSave();
    }
    // A stock of 52 means the deal is still to come, and GameUpdate lifts the mask after it. With
    // any other count, such as the 24 of a game left just after its deal, no deal will run, so the
    // mask has to go now.
    if (washedCardsList.size() != 52 && IsDealMaskOn()) SetMaskForDealCard(false);
    // Auto-complete is considered only with an empty stock. Otherwise the button is put out of
    // view at once, without a slide.
    if (washedCardsList.empty()) CheckCanAutoCollect();
    else if (btnAutoComplete) btnAutoComplete->SetAnchoredPosition(kAutoCompleteHidden);
}

// Brings the page back without IntialGame, so the table stays as it was; Show(true) would set the
// game up again.
void GamePage::SetActive() {
    node()->SetActive(true);
    IsGamePageShow = true;
    BannerOff();
}

void GamePage::OnPauseRelease(Node*) { OpenDialog("PausePop"); }

bool GamePage::OnBackKeyPressed(const std::string&) {
    // An open keyboard action takes the key first; only a key it does not use opens the pause
    // dialog.
    if (keyboard && keyboard->OnBackKey()) return false;
    OnPauseRelease(nullptr);
    return false;
}

// --- game set-up --------------------------------------------------------------------------------

void GamePage::IntialGame() {
    GameData& gd = GameData::Instance();
    // Stored back as the mode played (any value but 3 plays as draw one), first, so that
    // the pass limit of a new deal is worked out for that mode.
    gd.cardMode = static_cast<int32_t>(Draw());
    // The recorder reads the continue and restart flags here because the set-up uses them up:
    // RestartCards clears IsRestart, and DealCards clears both.
    recorder_.SetUp(gd.IsContinue, gd.IsRestart, gd.cardMode, gd.scoreMode);
    if (Scoring() == table::ScoreMode::Vegas) {
        score = *table::StartScore(gd.scoreMode);
        ShowScore();
    }
    // Continue wins if both flags are set. A new game and a restart both begin with an empty
    // journal.
    if (gd.IsContinue) {
        GameDataGet();
    } else {
        StepActions->clear();
        if (gd.IsRestart) RestartCards();
        else InitCards();
    }
    // With no pass through the stock left, the recycle button gives way to its disabled picture
    // from the start.
    if (!table::RecycleOffered(gd.flipCardCount)) {
        if (btnResetBackCards) btnResetBackCards->SetActive(false);
        if (unenableSpritebg) unenableSpritebg->SetActive(true);
    }
    // Steps can be there only after a restored game, as the other branch cleared the journal.
    recorder_.SetUpDone(!StepActions->empty());
    // A restored table may already be complete.
    CheckIsWin();
}

// --- frame update -------------------------------------------------------------------------------

void GamePage::GameUpdate() {
    const float dt = engine::Time::deltaTime;
    GameData& gd = GameData::Instance();
    popStepTime -= dt;
    // A full stock is the sign of a table not yet dealt, so it starts the deal whatever state was
    // stored.
    if (washedCardsList.size() == 52) {
        initialCardsList.clear();
        gd.state = GameState::Start;
    }
    if (gd.state == GameState::Start) {
        // Deals everything on the first call and sets dealCardTime to about 0.84 s. In later
        // frames it returns at once and only the countdown goes on, so play opens when the last
        // card has had its turn.
        DealCards();
        dealCardTime -= dt;
        if (dealCardTime <= 0) {
            gd.state = GameState::Playing;
            SetMaskForDealCard(false);
        }
    }
    // Not an else branch: the clock may start in the very frame in which the deal ends.
    if (gd.state == GameState::Playing && ClockRunning()) {
        clockTime += dt;
        CaculateTime(clockTime);
        gd.playTimeShow = timeText ? timeText->text : ClockText(clockTime);
        // Held at the largest int, because converting a larger floating-point value to int is
        // undefined.
        gd.playTotalTime = clockTime >= 2147483647.0 ? 2147483647 : static_cast<int>(clockTime);
    }
    if (tagForCheckCollection) collector_.CollectionRound();
    FitColumns();
    if (analysis) analysis->Update();
}

// --- dialogs, sounds, masks ----------------------------------------------------------------------

void GamePage::OpenDialog(const std::string& name) {
    RequestedDialogs.push_back(name);
    Pop::PopPanel(name);
}

void GamePage::PlaySound(const std::string& name) {
    if (GameRoot::Instance) GameRoot::Instance->PlayOneShot(name);
}

void GamePage::SetMaskForDealCard(bool on) {
    if (maskForDealCard) maskForDealCard->SetActive(on);
}

// Reads the mask's own switch, not whether its parents are visible. A missing mask counts as off.
bool GamePage::IsDealMaskOn() const { return maskForDealCard && maskForDealCard->ActiveSelf(); }

bool GamePage::IsHintMaskOn() const { return maskForCheck && maskForCheck->ActiveSelf(); }

// Without a button this reports the hidden height, so AutoCollector may still ask for a slide,
// which SlideAutoComplete then ignores.
float GamePage::AutoCompleteHeight() const { return btnAutoComplete ? btnAutoComplete->AnchoredPosition().y : -63; }

void GamePage::SlideAutoComplete(float height) {
    if (!btnAutoComplete) return;
    engine::Tweens::MoveAnchoredY(btnAutoComplete, height, 0.5f).SetUpdate(true);
}

// --- the cards ------------------------------------------------------------------------------------

PokerCard* GamePage::MakeCard(Suit suit, int number, Node* parent) {
    auto tpl = engine::Templates::Load(kCardTemplate);
    Node* n = tpl ? tpl->Instantiate(parent) : nullptr;
    PokerCard* card = n ? n->GetComponent<PokerCard>() : nullptr;
    // Covers a missing template, a failed instantiation and a node without a PokerCard. A node
    // that was made is destroyed again so that no dead card stays in the container; callers must
    // be ready for null.
    if (!card) {
        engine::Log::Error("GamePage: the card template \"PokerCard\" cannot be built");
        if (n) Node::Destroy(n);
        return nullptr;
    }
    card->table = this;
    card->Initialize(suit, number);
    return card;
}

void GamePage::ConnectCard(PokerCard& card) {
    card.OnCardBackPressAction = [this](PokerCard* c) { ClickCardBackToOpen(c); };
    card.OnCardSelectedAction = [this](PokerCard* c) {
        // The double click is tried first, and the card is picked up only if it was not sent home.
        if (!redo_.SendHomeOnDoubleClick(c)) OnPlayerSelected(c);
    };
    card.OnCardReleaseAction = [this](PokerCard* c) {
        // A card sent home by a double click may still be dragged by that press: it
        // carried nothing, and its next pick-up is a tap again.
        if (c && !c->IsSelecting()) c->DragOrNot = false;
        OnPlayerRelease(c);
    };
}

// Destroys the nodes through the lists, so every card must be in one of them. Held cards need
// their own call, as they are out of their pile's list while in the hand.
void GamePage::ClearLists() {
    auto destroyAll = [](std::vector<PokerCard*>& pile) {
        for (PokerCard* card : pile)
            if (card && card->mTransform) Node::Destroy(card->mTransform);
        pile.clear();
    };
    destroyAll(washedCardsList);
    destroyAll(SelectedCardsList);
    destroyAll(OpenCardsList);
    for (auto& column : DealCardsTotalList) destroyAll(column);
    for (auto& foundation : CollectionCardsTotalList) destroyAll(foundation);
    // Fresh cards never shuffled and the hint's list only point at cards gone now.
    destroyAll(initialCardsList);
    hint_.checkedCardsList.clear();
    // Would otherwise point at a node just destroyed.
    SelectedCardTransform = nullptr;
    model_ = {};
}

// --- the card table -------------------------------------------------------------------------------

Node* GamePage::PileTransform(int code) const {
    // The codes are -2 for the stock, -1 for the waste, 0 to 6 for the columns and 7 to 10 for the
    // foundations. Other codes, and lists still too short, give null.
    const auto pile = table::Pile::FromCode(code);
    if (!pile) return nullptr;
    const auto i = static_cast<size_t>(pile->index);
    switch (pile->kind) {
    case table::Pile::Kind::Stock: return washTransform;
    case table::Pile::Kind::Waste: return openTransform;
    case table::Pile::Kind::Column: return i < DealAreaTransforms.size() ? DealAreaTransforms[i] : nullptr;
    case table::Pile::Kind::Foundation: return i < CollecTransforms.size() ? CollecTransforms[i] : nullptr;
    }
    return nullptr;
}

void GamePage::SetPressedCard(PokerCard& card) {
    SelectedCardColumn = card.CardColumn;
    SelectedCardIndex = card.CardIndex;
    SelectedCardTransform = card.mTransform;
}

// Finds the child index at which a card belongs in its pile's container, or -1 if the pile, the
// container or the card's place in the pile is missing. Pile position alone would not do, because
// cards on the move hang under another parent: the fifth card of a pile with one of the four below
// it in flight gets index 3.
int GamePage::PlaceInContainer(const PokerCard& card) const {
    const std::vector<PokerCard*>* pile = PileOf(card.CardColumn);
    Node* container = PileTransform(card.CardColumn);
    if (!pile || !container) return -1;
    auto it = std::find(pile->begin(), pile->end(), &card);
    if (it == pile->end()) return -1;
    // After the cards of the pile below it that already lie in the container.
    int below = 0;
    for (auto b = pile->begin(); b != it; ++b)
        if ((*b)->mTransform && (*b)->mTransform->Parent() == container) ++below;
    // Kept within the present children; an empty container gives -1, the same as not found.
    return std::min(below, container->ChildCount() - 1);
}

std::vector<PokerCard*>* GamePage::PileOf(int code) {
    // Casting const away is allowed here because the object itself is not const and the lists are
    // its own members.
    return const_cast<std::vector<PokerCard*>*>(static_cast<const GamePage*>(this)->PileOf(code));
}

const std::vector<PokerCard*>* GamePage::PileOf(int code) const {
    const auto pile = table::Pile::FromCode(code);
    // DragFeedback relies on this null: its "no target" code -99 must lead to no pile.
    if (!pile) return nullptr;
    const auto i = static_cast<size_t>(pile->index);
    switch (pile->kind) {
    case table::Pile::Kind::Stock: return &washedCardsList;
    case table::Pile::Kind::Waste: return &OpenCardsList;
    case table::Pile::Kind::Column: return i < DealCardsTotalList.size() ? &DealCardsTotalList[i] : nullptr;
    case table::Pile::Kind::Foundation: return i < CollectionCardsTotalList.size() ? &CollectionCardsTotalList[i] : nullptr;
    }
    return nullptr;
}

table::Card GamePage::CardOf(const PokerCard& card) {
    // Face up is what the node shows at this moment, so a card still turning can differ from the
    // model for a while.
    return {static_cast<Suit>(card.CardSuit), card.CardNumber, !card.IsBack()};
}

// The model keeps held cards in their pile until the step is recorded, so they are cut off its end
// here: a column of 7 with 3 in the hand gives the first 4. The result looks into the model's own
// storage and must not be kept across a change of the model.
std::span<const table::Card> GamePage::RestingCards(int code) const {
    const auto pile = table::Pile::FromCode(code);
    if (!pile) return {};
    std::span<const table::Card> cards = model_.Cards(*pile);
    // A held run comes from one pile, so its first card speaks for all.
    const bool handFromHere = !SelectedCardsList.empty() && SelectedCardsList.front()->CardColumn == code;
    // The minimum keeps the unsigned subtraction from wrapping when the hand is larger than the
    // model's pile.
    return cards.first(cards.size() - (handFromHere ? std::min(SelectedCardsList.size(), cards.size()) : 0));
}

// The counterpart of RestingCards: the last cards of the model's pile, as many as the hand holds.
// With the 7 and 3 above, these are the last 3.
std::span<const table::Card> GamePage::HeldCards() const {
    if (SelectedCardsList.empty()) return {};
    const auto pile = table::Pile::FromCode(SelectedCardsList.front()->CardColumn);
    if (!pile) return {};
    std::span<const table::Card> cards = model_.Cards(*pile);
    // Taking more cards from the end than the span has is undefined, so a mismatch is logged and
    // the whole pile returned.
    if (cards.size() < SelectedCardsList.size()) {
        engine::Log::Warning("GamePage: the hand holds " + std::to_string(SelectedCardsList.size()) +
                             " cards where the model's pile has " + std::to_string(cards.size()));
        return cards;
    }
    return cards.last(SelectedCardsList.size());
}

const table::Card* GamePage::RestingTop(int code) const {
    // The pointer leads into the model and is good only until the next recorded step.
    const auto cards = RestingCards(code);
    return cards.empty() ? nullptr : &cards.back();
}

// Builds a table from the card nodes instead of the model, with the hand laid back on the pile it
// came from. It can therefore stand beside the model, which also still counts held cards there.
table::TableModel GamePage::ShownTable() const {
    table::TableModel t;
    auto fill = [](std::vector<table::Card>& out, const std::vector<PokerCard*>& pile) {
        // Leaves room for a run of up to 13 held cards added afterwards.
        out.reserve(pile.size() + 13);
        for (const PokerCard* card : pile)
            if (card) out.push_back(CardOf(*card));
    };
    fill(t.stock, washedCardsList);
    fill(t.waste, OpenCardsList);
    for (size_t c = 0; c < t.columns.size() && c < DealCardsTotalList.size(); ++c) fill(t.columns[c], DealCardsTotalList[c]);
    for (size_t f = 0; f < t.foundations.size() && f < CollectionCardsTotalList.size(); ++f)
        fill(t.foundations[f], CollectionCardsTotalList[f]);
    // Goes after the piles are filled, so the held cards land on top and in their own order.
    for (const PokerCard* held : SelectedCardsList)
        if (const auto pile = held ? table::Pile::FromCode(held->CardColumn) : std::nullopt)
            t.Cards(*pile).push_back(CardOf(*held));
    return t;
}

bool GamePage::CanAutoComplete() { return table::CanAutoComplete(Model()); }

HintMove GamePage::SearchMove() const {
    return table::SearchMove(Model(), Draw(), GameData::Instance().flipCardCount);
}

table::DrawMode GamePage::Draw() { return table::DrawModeFromStored(GameData::Instance().cardMode); }

table::ScoreMode GamePage::Scoring() { return table::ScoreModeFromStored(GameData::Instance().scoreMode); }

GameState GamePage::State() { return GameData::Instance().state; }

Vec3 GamePage::HomeOf(int code) const {
    if (code == -2) return initialCardsPosition;
    if (code == -1) return {initialCardsPosition.x, OpenCardLocalPositionY, 0};
    if (table::IsColumnCode(code)) return ColumnBase(code);
    // Whatever is left is taken for a foundation, code 9 giving slot 2, so callers must pass a
    // valid pile code.
    return EndPositionGet(code - 7);
}

Vec3 GamePage::ColumnBase(int c) const {
    // The place of the column's bottom card; the spacing of the cards above it is not included.
    return {dealCardsPosition.x + dealcardAreaIntervalX * static_cast<float>(c), dealCardsPosition.y, 0};
}

// Every move of the table goes into the records here, after the nodes have moved. The model
// follows first, then the journal, the redo list, the step count and the recorder.
void GamePage::RecordStep(const StepAction& step) {
    // A step the model refuses is logged but still entered below, so the journal keeps matching
    // what the nodes did.
    if (!model_.Apply(step, Draw()))
        engine::Log::Warning("GamePage: the step " + step.ToString() + " does not match the table's model");
    // AutoCollector compares the journal's size before and after a round to see whether a card
    // moved, so this entry is what keeps its rounds going.
    StepActions->push_back(step);
    redo_.NoteRecorded(step);
    // Counted before the display and the recorder read the number, so both get the new one.
    GameData::Instance().AddStep();
    ShowSteps();
    recorder_.Step(GameData::Instance().steps, GameData::Instance().playTotalTime, score);
}

void GamePage::ShowSteps() {
    if (stepText) stepText->text = std::to_string(GameData::Instance().steps);
}

void GamePage::ShowScore() {
    if (scoreText) scoreText->text = std::to_string(score);
}
