/*
 * Binds a card to the nodes of its template, gives it a suit and number, and plays its flights and
 * turns. BindParts must have run before the rest, which works on the pointers it finds. An
 * animation starts its tweens together on the card's node, staggered by delay, and their
 * completion handlers put the final position, side, depth and container in place. Piles are
 * reached through a CardTable, and presses and releases are passed on through the action
 * callbacks.
 */
#include "card/object/PokerCard.h"

#include "card/effects/ScaleEff.h"
#include "card/effects/ScaleSpecial.h"
#include "card/input/ButtonPress.h"
#include "card/object/CardSound.h"
#include "card/object/CardTable.h"
#include "card/object/PokerCardDrag.h"
#include "data/GameData.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "resources/Config.h"
#include "resources/ResourceDataBase.h"

using engine::Ease;
using engine::Node;
using engine::Tweens;
using engine::Vec3;

namespace {

// Card tweens are linear and run on real time, whatever the game's time scale.
engine::Tween& CardTween(engine::Tween& t, float delay) {
    return t.SetDelay(delay).SetEase(engine::Ease::Linear).SetUpdate(true);
}

constexpr const char* kGameScreen = "GameScreen";
constexpr const char* kSetting = "Setting";
// The pictures are numbered from 0, so the last one is bg_cardback_7.
constexpr int kCardBacks = 8;
const Vec3 kRankPlace{-26, 44, 0};
const Vec3 kRankPlaceSmall{-18.5f, 32.6f, 0};

engine::Image* ImageOf(Node* n) { return n ? n->GetComponent<engine::Image>() : nullptr; }

void SetSprite(engine::Image* image, const std::string& folder, const std::string& name) {
    if (!image) return;
    auto sprite = ResourceDataBase::SpriteGet(folder, name);
    // A missing sprite is only logged; the empty result still goes to the image in place of the
    // old picture.
    if (!sprite) engine::Log::Warning("PokerCard: no sprite " + folder + "/" + name);
    image->SetSprite(std::move(sprite));
}

void SetNodeActive(engine::Component* c, bool on) {
    if (c && c->node()) c->node()->SetActive(on);
}

} // namespace

// --- names -------------------------------------------------------------------------------------

std::string PokerCard::ColorOf(Suit suit) {
    return suit == Suit::Heart || suit == Suit::Diamond ? "Red" : "Black";
}

// The name depends on colour and number alone, so heart 12 and diamond 12 both use card_Red12.
std::string PokerCard::RankSpriteName(Suit suit, int number) {
    return "card_" + ColorOf(suit) + std::to_string(number);
}

std::string PokerCard::SuitSpriteName(Suit suit, int number) {
    std::string base;
    switch (suit) {
    case Suit::Spade: base = "card_spade"; break;
    case Suit::Heart: base = "card_heart"; break;
    case Suit::Club: base = "card_club"; break;
    case Suit::Diamond: base = "card_diamond"; break;
    }
    // From 11 up each number has a picture of its own: spade 7 gives card_spade, spade 12 gives
    // card_spade12.
    return number >= 11 ? base + std::to_string(number) : base;
}

std::string PokerCard::NodeName(Suit suit, int number) {
    return std::string(EnumName(suit)) + std::to_string(number);
}

// --- set-up ------------------------------------------------------------------------------------

void PokerCard::Awake() { BindParts(); }

void PokerCard::BindParts() {
    // A set mTransform marks the card as bound. Awake and Initialize both come here, and a second
    // pass would add the listeners again, so one press would be reported twice.
    if (mTransform) return;
    mTransform = node();
    // Parts are found by child order, not by name: child 0 holds background, number and suit in
    // that order, and child 1 is the back. Reordering the template's nodes breaks the card.
    Content = mTransform->GetChild(0);
    Node* bgNode = Content ? Content->GetChild(0) : nullptr;
    CardBgSprite = ImageOf(bgNode);
    CardBgBoxCollider2D = bgNode ? bgNode->GetComponent<ButtonPress>() : nullptr;
    DragAndDropController = bgNode ? bgNode->GetComponent<PokerCardDrag>() : nullptr;
    CardNumberSprite = ImageOf(Content ? Content->GetChild(1) : nullptr);
    CardSuitSprite = ImageOf(Content ? Content->GetChild(2) : nullptr);
    Node* backNode = mTransform->GetChild(1);
    CardBackSprite = ImageOf(backNode);
    CardBackBoxCollider2D = backNode ? backNode->GetComponent<engine::Button>() : nullptr;
    CardScaleEff = mTransform->GetComponent<ScaleEff>();
    CardScaleSpecial = mTransform->GetComponent<ScaleSpecial>();
    // A lacking part is not fatal: its pointer stays null, and the methods below test these five
    // before use.
    if (!Content || !CardBgSprite || !CardNumberSprite || !CardSuitSprite || !CardBackSprite)
        engine::Log::Warning("PokerCard: the template lacks some of its parts on " + mTransform->Path());

    if (DragAndDropController) DragAndDropController->Card = this;
    // The listeners hold a bare this, so the card must outlive the last event its buttons raise.
    if (CardBgBoxCollider2D) CardBgBoxCollider2D->OnPointerDownEvent.AddListener([this] { OnSeclected(); });
    if (CardBackBoxCollider2D) CardBackBoxCollider2D->onClick.AddListener([this] { OnCardbackPressed(); });
}

void PokerCard::Initialize(Suit suit, int number) {
    // Lets Initialize run before Awake has.
    BindParts();
    mTransform->name = NodeName(suit, number);
    mTransform->SetLocalScale(Config::CardCommonScale);
    if (CardScaleEff) CardScaleEff->Init(1.05f, 0.95f, 0.2f, false);
    // The one-frame rescale returns to this base, so it has to match the scale the card rests at.
    if (CardScaleSpecial) CardScaleSpecial->localScale = Config::CardCommonScale;
    CardSuit = static_cast<int32_t>(suit);
    CardNumber = number;
    CardColor = ColorOf(suit);
    SetSprite(CardNumberSprite, kGameScreen, RankSpriteName(suit, number));
    SetSprite(CardSuitSprite, kGameScreen, SuitSpriteName(suit, number));
    SetCardBack();
    SetActiveFront(false);
    isBack = true;
    curentPosition = targetPosition = mTransform->LocalPosition();
    // -2 is the stock's pile code, the one ResetParent hands to PileTransform.
    CardColumn = -2;
}

void PokerCard::SetCardBack() {
    // Read at each call, so a changed setting shows once this is called again.
    int back = GameData::Instance().CardBackNew;
    // A stored value outside the set would leave the card without a back.
    if (back < 0 || back >= kCardBacks) back = 0;
    SetSprite(CardBackSprite, kSetting, "bg_cardback_" + std::to_string(back));
}

// Background, number and suit are siblings under Content, so each is switched by itself; Content
// stays active.
void PokerCard::SetActiveFront(bool active) {
    SetNodeActive(CardBgSprite, active);
    SetNodeActive(CardNumberSprite, active);
    SetNodeActive(CardSuitSprite, active);
    SetNodeActive(CardBackSprite, !active);
}

void PokerCard::SetIsBack(bool value) {
    isBack = value;
    if (!value) {
        SetActiveFront(true);
        return;
    }
    // Turning face down also drops the selection flags; the depth added by SetIsSelecting is not
    // taken off here.
    isSelecting = false;
    isClickThisCard = false;
    SetActiveFront(false);
}

void PokerCard::SetIsSelecting(bool value) {
    isSelecting = value;
    if (value) {
        isClickThisCard = true;
        // Each call with true adds SelectDepth again, so selecting and putting down must come in
        // pairs: depth 5 goes to 5 + SelectDepth and back to 5.
        currentDepth += SelectDepth;
        if (!isBack) Tweens::Scale(mTransform, Config::CardSelectScale, SelectTime).SetUpdate(true);
        return;
    }
    isClickThisCard = false;
    // The test keeps the subtraction from ending at 0 or below when a card that was never raised
    // is put down.
    if (currentDepth > SelectDepth) currentDepth -= SelectDepth;
    SetISSelectedScale(1);
    if (!isBack) Tweens::Scale(mTransform, Config::CardCommonScale, SelectTime).SetUpdate(true);
}

void PokerCard::SetCurentPosition(Vec3 p) {
    curentPosition = p;
    if (mTransform) mTransform->SetLocalPosition(p);
}

// Resizes the three face pictures and not the card's node, so it does not disturb the scale tweens
// of SetIsSelecting. A face-down card is left as it is.
void PokerCard::SetISSelectedScale(float scale) {
    if (isBack) return;
    const Vec3 s{scale, scale, scale};
    for (engine::Image* image : {CardBgSprite, CardNumberSprite, CardSuitSprite})
        if (image) image->node()->SetLocalScale(s);
    // Only the number also moves: a scale of 0.9 or more puts it at (-26, 44), a smaller one at
    // (-18.5, 32.6), nearer the centre.
    if (CardNumberSprite) CardNumberSprite->node()->SetLocalPosition(scale >= 0.9f ? kRankPlace : kRankPlaceSmall);
}

void PokerCard::SetCurrentAndTarget(Vec3 position) {
    targetPosition = position;
    SetCurentPosition(position);
}

void PokerCard::SetParent(Node* container) {
    if (mTransform && container) mTransform->SetParent(container, true);
}

// A table set on the card itself goes before the scene's current one.
CardTable* PokerCard::Table() const { return table ? table : CardTable::Current(); }

// Puts the card into the container of the pile named by CardColumn, so CardColumn must be up to
// date first. Without a table, or with a code that has no container, nothing happens. An index
// other than -1 counts for columns 0 to 6 only.
void PokerCard::ResetParent(int index) {
    // A held card lives in the flight container until it is put down; the end of a turn
    // that started before it was picked up must not take it out of the player's hand.
    if (isSelecting) return;
    CardTable* t = Table();
    Node* container = t ? t->PileTransform(CardColumn) : nullptr;
    if (!container || !mTransform) return;
    // The table is asked for a place only when the container changes; a card already there keeps
    // its position among the children.
    if (mTransform->Parent() != container) {
        SetParent(container);
        const int place = t->PlaceInContainer(*this);
        if (place >= 0) mTransform->SetSiblingIndex(place);
    }
    if (CardColumn >= 0 && CardColumn <= 6 && index != -1) mTransform->SetSiblingIndex(index);
}

void PokerCard::SetScaleEffect(bool on) {
    if (CardScaleEff) CardScaleEff->SetEnabled(on);
    // The pulse can stop at any size between its bounds, say 1.03, so the resting scale is put
    // back.
    if (!on && mTransform) mTransform->SetLocalScale(Config::CardCommonScale);
}

void PokerCard::SetDoScale(bool on) {
    doScale_ = on;
    if (mTransform) mTransform->SetLocalScale(Config::CardCommonScale);
}

// Makes the card display-only: it is placed and scaled, then its buttons, dragging and pointer
// targets are switched off.
void PokerCard::CheckHint(Vec3 position, Node* container, Vec3 scale) {
    // The parent comes first because position and scale are local to it.
    if (container && mTransform) mTransform->SetParent(container, false);
    SetCurrentAndTarget(position);
    if (mTransform) mTransform->SetLocalScale(scale);
    SetFaceButtonEnabled(false);
    SetDragEnabled(false);
    SetBackButtonEnabled(false);
    if (CardBgSprite) CardBgSprite->raycastTarget = false;
    if (CardBackSprite) CardBackSprite->raycastTarget = false;
}

// --- inputs ------------------------------------------------------------------------------------

void PokerCard::SetFaceButtonEnabled(bool on) {
    if (CardBgBoxCollider2D) CardBgBoxCollider2D->SetEnabled(on);
}
bool PokerCard::FaceButtonEnabled() const { return CardBgBoxCollider2D && CardBgBoxCollider2D->enabled(); }

// Switches the drag component itself; SetDragIsEnable changes only its IsEnable flag, so the two
// settings are independent.
void PokerCard::SetDragEnabled(bool on) {
    if (DragAndDropController) DragAndDropController->SetEnabled(on);
}
bool PokerCard::DragEnabled() const { return DragAndDropController && DragAndDropController->enabled(); }

void PokerCard::SetDragIsEnable(bool on) {
    if (DragAndDropController) DragAndDropController->IsEnable = on;
}
bool PokerCard::DragIsEnable() const { return DragAndDropController && DragAndDropController->IsEnable; }

void PokerCard::SetBackButtonEnabled(bool on) {
    if (CardBackBoxCollider2D) CardBackBoxCollider2D->SetEnabled(on);
}
bool PokerCard::BackButtonEnabled() const { return CardBackBoxCollider2D && CardBackBoxCollider2D->enabled(); }

void PokerCard::OnCardbackPressed() {
    if (OnCardBackPressAction) OnCardBackPressAction(this);
}

void PokerCard::OnSeclected() {
    if (IsInGamePool)
        if (CardTable* t = Table()) t->SetPressedCard(*this);
    if (OnCardSelectedAction) OnCardSelectedAction(this);
}

void PokerCard::OnReleased() {
    if (OnCardReleaseAction) OnCardReleaseAction(this);
}

void PokerCard::OnCardClick() {
    // A click is reported through the same action as a release.
    if (OnCardReleaseAction) OnCardReleaseAction(this);
}

// --- animations --------------------------------------------------------------------------------

void PokerCard::SetWidth(Node* n, float width) {
    if (!n) return;
    Vec3 s = n->LocalScale();
    s.x = width;
    n->SetLocalScale(s);
}

void PokerCard::Landed() {
    if (CardScaleSpecial) CardScaleSpecial->SetScaleToScale();
}

bool PokerCard::IsMoving() const { return mTransform && Tweens::IsTweening(mTransform); }

void PokerCard::MoveTo(Vec3 target, int depth, float time, float delay, bool resetparent) {
    // A new flight replaces one still running, which would otherwise land the card
    // at its old target afterwards.
    Tweens::KillMoves(mTransform);
    // targetPosition changes at once but curentPosition only on landing, so the two can differ
    // during the delay and the flight.
    targetPosition = target;
    CardTween(Tweens::MoveLocal(mTransform, target, time), delay)
        .OnComplete([this, target, depth, resetparent] {
            SetCurrentAndTarget(target);
            Landed();
            if (depth != KeepDepth) currentDepth = depth;
            // Comes last, so PlaceInContainer is given a card whose depth and position are already
            // final.
            if (resetparent) ResetParent(-1);
        });
}

float PokerCard::DealCard(Vec3 target, float delay, bool opencard, int depth) {
    constexpr float kFlight = 0.03f;
    // Half of kFlight, because BackToOpen takes two spans of this length. With a delay of 0.1 the
    // back closes by 0.115 s and the face is open at 0.13 s, just as the card lands.
    constexpr float kTurn = 0.015f;
    Tweens::KillMoves(mTransform);
    targetPosition = target;
    CardTween(Tweens::MoveLocal(mTransform, target, kFlight), delay)
        .OnComplete([this, target, depth] {
            currentDepth = depth;
            SetCurrentAndTarget(target);
            if (Content) Content->SetLocalScale(Config::CardCommonScale);
            Landed();
            ResetParent(-1);
        });
    if (opencard) BackToOpen(kTurn, delay);
    // Serves as a timer only: a tween of no length whose completion plays the sound midway through
    // the flight.
    Tweens::Float(mTransform, 0, 1, 0, [](float) {})
        .SetDelay(delay + kTurn)
        .SetUpdate(true)
        .OnComplete([] { CardSound::Play("dealone"); });
    // The flight time alone; a caller that waits for the landing must add its delay.
    return kFlight;
}

// Turns the card in place in two halves of time seconds each, so it ends after delay + 2 * time.
// Like the other turns it calls BeginTurn at the start and EndTurn from its last tween.
void PokerCard::BackToOpen(float time, float delay) {
    Node* back = CardBackSprite ? CardBackSprite->node() : nullptr;
    BeginTurn();
    CardTween(Tweens::Float(mTransform, 1, 0, time, [this, back](float v) { SetWidth(back, v); }), delay)
        .OnComplete([this, back] {
            SetIsBack(false);
            // The face has just become visible and must start closed, or it could show at full
            // width before the second half begins.
            SetWidth(Content, 0);
            // The back is hidden by now; its width is restored for the next time it is shown.
            SetWidth(back, 1);
        });
    CardTween(Tweens::Float(mTransform, 0, 1, time, [this](float v) { SetWidth(Content, v); }), time + delay)
        .OnComplete([this] { EndTurn(); });
}

// Turns the card during a flight: the back closes while the card flies, and the face opens after
// the landing. With time 0.2 and delay 0.1 the card lands and changes sides at 0.3 s and is open
// at 0.5 s, when depth, container and callback follow.
void PokerCard::BackToOpen(Vec3 target, int depth, float time, float delay, std::function<void()> callback) {
    Node* back = CardBackSprite ? CardBackSprite->node() : nullptr;
    BeginTurn();
    Tweens::KillMoves(mTransform);
    targetPosition = target;
    CardTween(Tweens::MoveLocal(mTransform, target, time), delay)
        .OnComplete([this, target] {
            SetIsBack(false);
            SetCurrentAndTarget(target);
            SetWidth(Content, 0);
        });
    CardTween(Tweens::Float(mTransform, 1, 0, time, [this, back](float v) { SetWidth(back, v); }), delay)
        .OnComplete([this, back] {
            // This tween ends together with the flight. Hiding the back here as well means it
            // cannot reappear at full width, whichever of the two handlers runs first.
            if (back) back->SetActive(false);
            SetWidth(back, 1);
        });
    CardTween(Tweens::Float(mTransform, 0, 1, time, [this](float v) { SetWidth(Content, v); }), time + delay)
        .OnComplete([this, depth, callback = std::move(callback)] {
            currentDepth = depth;
            Landed();
            ResetParent(-1);
            EndTurn();
            // Runs last, so the callback finds the turn ended and ResetParent already done.
            if (callback) callback();
        });
}

// The reverse turn during a flight: the face closes on the way, and the back opens after the
// landing. Depth is set at the landing here, not at the end of the turn.
void PokerCard::OpenToBack(Vec3 target, int depth, float time, float delay, std::function<void()> callback) {
    Node* back = CardBackSprite ? CardBackSprite->node() : nullptr;
    BeginTurn();
    Tweens::KillMoves(mTransform);
    targetPosition = target;
    CardTween(Tweens::MoveLocal(mTransform, target, time), delay)
        .OnComplete([this, target, depth, back] {
            SetIsBack(true);
            currentDepth = depth;
            SetCurrentAndTarget(target);
            // The back has just been switched on and has to start closed for the widening below.
            SetWidth(back, 0);
        });
    CardTween(Tweens::Float(mTransform, 1, 0, time, [this](float v) { SetWidth(Content, v); }), delay)
        .OnComplete([this] { SetWidth(Content, 1); });
    CardTween(Tweens::Float(mTransform, 0, 1, time, [this, back](float v) { SetWidth(back, v); }), time + delay)
        .OnComplete([this, callback = std::move(callback)] {
            Landed();
            EndTurn();
            if (callback) callback();
            // Runs after the callback, unlike in BackToOpen, so a CardColumn or selection changed
            // by the callback decides where the card goes.
            ResetParent(-1);
        });
}

// Closes the face in place and then shows the back at once instead of widening it, after delay + 2
// * time in all.
void PokerCard::OpenToBack(float time, float delay) {
    BeginTurn();
    CardTween(Tweens::Float(mTransform, 1, 0, time, [this](float v) { SetWidth(Content, v); }), delay);
    // The back stays hidden at full width for this span: the card shows nothing.
    CardTween(Tweens::Float(mTransform, 1, 1, time, [](float) {}), time + delay)
        .OnComplete([this] {
            Landed();
            SetIsBack(true);
            // The back takes no presses after this turn until SetBackButtonEnabled(true) is
            // called.
            SetBackButtonEnabled(false);
            // Follows SetIsBack(true), so the face is already hidden when its width is restored.
            SetWidth(Content, 1);
            EndTurn();
        });
}
