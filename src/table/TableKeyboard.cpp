/*
 * Lets the table be played from the keyboard. Attach hangs a Focusable on each pile's node, and
 * its hooks route keys back here, while one listener serves the table-wide shortcuts. Without
 * cards in hand, Tab and the arrows move a frame between piles, and on a column they also set how
 * much of the face-up run the frame takes. Activate then either draws from the stock or picks
 * cards up, and StartHolding lists the piles that accept them. From there the keys walk only that
 * list until Drop, PutBack or an outside change ends the holding. The selected cards belong to the
 * page, so holding_, source_ and stops_ must be dropped whenever its selection goes away.
 */
#include "table/TableKeyboard.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "ads/ADController.h"
#include "card/effects/ScaleEff.h"
#include "card/object/PokerCard.h"
#include "engine/core/Node.h"
#include "engine/input/PointerEvents.h"
#include "engine/ui/Button.h"
#include "engine/ui/Focus.h"
#include "engine/ui/Image.h"
#include "screens/BackKeyManager.h"
#include "screens/Pop.h"
#include "screens/TableScreen.h"
#include "table/GamePage.h"
#include "table/model/Rules.h"

using engine::Focus;
using engine::KeyCode;
using engine::Node;
using engine::Vec2;
using engine::Vec3;

namespace {

// Pile codes in the order Left and Right walk them: -2 is the stock, -1 the open pile and 7 to 10
// the foundations. Columns are 0 to 6.
constexpr std::array<int, 6> kTopRow{-2, -1, 7, 8, 9, 10};
// Means "no pile", so it must stay outside the range of real codes, which starts at -2.
constexpr int kNone = -99;

// An unknown code gives kOrder.size(), one past the end, which PileNode's bounds check turns into
// null.
size_t OrderIndex(int code) {
    for (size_t i = 0; i < TableKeyboard::kOrder.size(); ++i)
        if (TableKeyboard::kOrder[i] == code) return i;
    return TableKeyboard::kOrder.size();
}

// The node's own rectangle in world design units (not its Focusable's bounds).
bool RectBox(const Node* n, Vec2& min, Vec2& max) {
    if (!n || !n->HasRect()) return false;
    n->WorldMatrix().Box(n->RectMin(), n->RectSize(), min, max);
    // A box without width or height counts as no box, so callers can fall back or leave it out of
    // a union.
    return max.x > min.x && max.y > min.y;
}

// The first box replaces min and max outright, since callers pass them in without a meaningful
// value. Later boxes only widen them, and any tells the caller whether there was one at all.
void Grow(Vec2& min, Vec2& max, const Vec2& a, const Vec2& b, bool& any) {
    if (!any) {
        min = a;
        max = b;
        any = true;
        return;
    }
    min = {std::min(min.x, a.x), std::min(min.y, a.y)};
    max = {std::max(max.x, b.x), std::max(max.y, b.y)};
}

// A click on a button, as a tap would make it (its sound, its handler).
bool Press(Node* n) {
    // Refusing inactive, disabled and non-interactable buttons here keeps a shortcut from doing
    // what a tap could not. The click is placed at the middle of the button's box when it has one.
    if (!n || !n->ActiveInHierarchy()) return false;
    auto* b = n->GetComponent<engine::Button>();
    if (!b || !b->enabled() || !b->interactable()) return false;
    Vec2 lo, hi;
    engine::PointerEventData data;
    if (RectBox(n, lo, hi)) data.position = data.pressPosition = (lo + hi) * 0.5f;
    data.pointerPress = n;
    b->OnPointerClick(data);
    return true;
}

} // namespace

TableKeyboard& TableKeyboard::AddTo(GamePage& page) {
    auto& k = page.node()->AddComponent<TableKeyboard>();
    k.Attach(page);
    return k;
}

// Runs once from AddTo, after the component exists. A pile the page does not have leaves null in
// nodes_, and PileNode then returns null, so each use of it has to check. Every hook carries its
// own copy of alive_ and tests it before touching this, because the pile nodes can outlast the
// component.
void TableKeyboard::Attach(GamePage& page) {
    page_ = &page;
    Node* area = page.UIParent ? page.UIParent : page.node();
    for (size_t i = 0; i < kOrder.size(); ++i) {
        const int code = kOrder[i];
        Node* n = nullptr;
        if (code == -2) n = page.washTransform;
        else if (code == -1) n = page.openTransform;
        else if (code >= 7) n = static_cast<size_t>(code - 7) < page.CollectPositions.size() ? page.CollectPositions[code - 7] : nullptr;
        else n = static_cast<size_t>(code) < page.CardDealPositions.size() ? page.CardDealPositions[code] : nullptr;
        nodes_[i] = n;
        if (!n) continue;
        auto& f = n->AddComponent<engine::Focusable>();
        f.hitArea = area;
        f.bounds = [this, alive = alive_, code](Vec2& min, Vec2& max) { return *alive && Bounds(code, min, max); };
        f.onKey = [this, alive = alive_, code](const engine::KeyPress& k) { return *alive && OnKey(code, k); };
        f.onActivate = [this, alive = alive_, code] {
            if (*alive) Activate(code);
        };
    }
    // The stock pile stands for its top card's back and the recycle button; the
    // background takes taps, not the focus.
    HideFromFocus(page.btnResetBackCards);
    HideFromFocus(page.bg);
    listener_ = engine::Input::AddKeyListener([this](const engine::KeyPress& k) { OnShortcut(k); });
}

void TableKeyboard::OnDestroy() {
    // The listener captures this without an alive_ test, so it has to be unregistered here or a
    // later key press would call into a destroyed object.
    if (listener_ >= 0) engine::Input::RemoveKeyListener(listener_);
    listener_ = -1;
    // The hooks on the piles and buttons may be asked once more before their nodes go.
    *alive_ = false;
    page_ = nullptr;
}

void TableKeyboard::HideFromFocus(Node* n) {
    // An existing Focusable is left alone, which makes repeated calls harmless. Update relies on
    // that when it calls this for the stock's cards each frame.
    if (!n || n->GetComponent<engine::Focusable>()) return;
    auto& f = n->AddComponent<engine::Focusable>();
    // Off screen: never reachable.
    f.bounds = [](Vec2& min, Vec2& max) {
        min = {1e6f, 1e6f};
        max = {1e6f + 1, 1e6f + 1};
        return true;
    };
}

Node* TableKeyboard::PileNode(int code) const {
    const size_t i = OrderIndex(code);
    return i < nodes_.size() ? nodes_[i] : nullptr;
}

int TableKeyboard::CodeOf(const Node* n) const {
    // nodes_ holds null for piles the page lacks, so without this check a null focus would match
    // the first of them.
    if (!n) return kNone;
    for (size_t i = 0; i < nodes_.size(); ++i)
        if (nodes_[i] == n) return kOrder[i];
    return kNone;
}

int TableKeyboard::FocusedPile() const { return CodeOf(Focus::Current()); }

// Counts from the top card, the end of the list, down to the first face-down one. A column of two
// face-down and three face-up cards gives 3; codes that are not columns give 0.
int TableKeyboard::RunLength(int column) const {
    if (!page_ || column < 0 || column > 6) return 0;
    const auto& cards = page_->DealCardsTotalList[static_cast<size_t>(column)];
    int n = 0;
    for (auto it = cards.rbegin(); it != cards.rend() && !(*it)->IsBack(); ++it) ++n;
    return n;
}

// How many cards of the run the frame covers. A stored 0 means the whole run, and so does a number
// the run has since shrunk below: with take_ at 5 and a run of 3 the answer is 3. It is 0 only
// when there is no run.
int TableKeyboard::Take(int column) const {
    if (column < 0 || column > 6) return 0;
    const int run = RunLength(column);
    const int t = take_[static_cast<size_t>(column)];
    return t <= 0 || t > run ? run : t;
}

// Arriving at a column this way resets its frame to the whole run. Code that must keep a chosen
// part calls Focus::Set directly, as StepStops does.
void TableKeyboard::FocusPile(int code) {
    if (code >= 0 && code <= 6) take_[static_cast<size_t>(code)] = 0;
    if (Node* n = PileNode(code)) Focus::Set(n);
}

// --- where the frame goes --------------------------------------------------------------------------

bool TableKeyboard::CardBox(const PokerCard& card, Vec2& min, Vec2& max) const {
    // Measures the side that is showing; without that sprite, the card's own transform is used.
    const Node* face = card.IsBack() ? (card.CardBackSprite ? card.CardBackSprite->node() : nullptr)
                                     : (card.CardBgSprite ? card.CardBgSprite->node() : nullptr);
    return RectBox(face ? face : card.mTransform, min, max);
}

bool TableKeyboard::SlotBoxAt(Vec3 local, Vec2& min, Vec2& max) const {
    // A card-sized box: column 0's slot moved to the place.
    Node* slot = PileNode(0);
    if (!slot || !page_->MiddleUI || !RectBox(slot, min, max)) return false;
    const engine::Affine m = page_->MiddleUI->WorldMatrix();
    // Both points go through the same matrix, so its translation cancels and only the scaled
    // distance is left. This treats the slot's local position as lying in MiddleUI's space, like
    // the place passed in.
    const Vec2 shift = m.Apply(local.xy()) - m.Apply(slot->LocalPosition().xy());
    min = min + shift;
    max = max + shift;
    return true;
}

// Gives the frame's box for a pile as it stands at the moment of asking, so the frame follows
// cards that move. The source pile of held cards is framed round those cards first; only if none
// of them can be measured do the ordinary rules apply. False means there is nothing to frame.
bool TableKeyboard::Bounds(int code, Vec2& min, Vec2& max) const {
    if (!page_) return false;
    bool any = false;
    Vec2 a, b;
    if (holding_ && code == source_) {
        for (const PokerCard* card : page_->SelectedCardsList)
            if (card && CardBox(*card, a, b)) Grow(min, max, a, b, any);
        if (any) return true;
    }
    const std::vector<PokerCard*>* pile = page_->PileOf(code);
    if (!pile) return false;
    if (code == -2) {
        if (!pile->empty()) return CardBox(*pile->back(), min, max);
        return SlotBoxAt(page_->initialCardsPosition, min, max);
    }
    if (code == -1) {
        if (!pile->empty()) return CardBox(*pile->back(), min, max);
        return SlotBoxAt({page_->initialCardsPosition.x, page_->OpenCardLocalPositionY, 0}, min, max);
    }
    if (pile->empty()) return RectBox(PileNode(code), min, max);
    // While cards are held, a column is a place to drop them, so only its top card is framed and
    // not the part chosen for picking up.
    if (code >= 7 || holding_) return CardBox(*pile->back(), min, max);
    // A column: the part its frame takes, at least its top card.
    const size_t take = static_cast<size_t>(std::max(1, Take(code)));
    // With five cards in the pile and a take of 2, this measures indexes 3 and 4. The min keeps
    // the unsigned subtraction from wrapping.
    for (size_t i = pile->size() - std::min(take, pile->size()); i < pile->size(); ++i)
        if (CardBox(*(*pile)[i], a, b)) Grow(min, max, a, b, any);
    return any;
}

// --- keys on a pile ----------------------------------------------------------------------------------

bool TableKeyboard::OnKey(int code, const engine::KeyPress& k) {
    if (!page_) return false;
    // Tab comes before the test for modifiers because Shift+Tab must get through. Other keys held
    // with a modifier are refused, which leaves combinations such as Ctrl+N to the shortcuts.
    if (k.key == KeyCode::Tab && (k.Only(engine::KeyModNone) || k.Only(engine::KeyModShift))) {
        if (holding_) StepStops(k.Has(engine::KeyModShift));
        else Tab(PileNode(code), k.Has(engine::KeyModShift));
        return true;
    }
    if (!k.Only(engine::KeyModNone)) return false;
    switch (k.key) {
    case KeyCode::Return:
    case KeyCode::Space:
        // A repeat is still reported as handled but does nothing; otherwise holding the key down
        // would pick up and drop in turn.
        if (!k.repeat) Activate(code);
        return true;
    case KeyCode::Left:
    case KeyCode::Right:
    case KeyCode::Up:
    case KeyCode::Down:
        if (holding_) StepStops(k.key == KeyCode::Left || k.key == KeyCode::Up);
        else MoveInRows(code, k.key);
        return true;
    default: return false;
    }
}

void TableKeyboard::StepStops(bool backwards) {
    if (stops_.empty()) return;
    const auto it = std::find(stops_.begin(), stops_.end(), FocusedPile());
    const long n = static_cast<long>(stops_.size());
    // When the focus is on none of the stops, the start is chosen so that the step lands on an
    // end: forwards (n-1+1)%n is the first, backwards (0+n-1)%n the last. Adding n-1 instead of
    // subtracting 1 keeps the index from going negative.
    const long i = it == stops_.end() ? (backwards ? 0 : n - 1) : it - stops_.begin();
    if (Node* node = PileNode(stops_[static_cast<size_t>((i + (backwards ? n - 1 : 1)) % n)])) Focus::Set(node);
}

// The ring is built afresh at each press, since which piles and buttons can be reached changes
// during play. Buttons under the table's root get a Focusable the first time they are met, whose
// onKey leads back here so that Tab continues from them.
void TableKeyboard::Tab(Node* from, bool backwards) {
    // The piles in their order, then the table's other controls in reading order.
    std::vector<Node*> ring;
    for (int c : kOrder)
        if (Node* n = PileNode(c); n && Focus::Reachable(n)) ring.push_back(n);
    Node* root = page_->UIParent ? page_->UIParent : page_->node();
    for (Node* n : Focus::Candidates()) {
        // Piles are already in the ring in their own order; a second entry would make the walk
        // jump.
        if (CodeOf(n) != kNone) continue;
        ring.push_back(n);
        // The table's buttons go on round the same ring (a click stays a click).
        if (n->IsChildOf(root) && !n->GetComponent<engine::Focusable>()) {
            auto& f = n->AddComponent<engine::Focusable>();
            // A button that takes no clicks takes no focus either (off screen: out of reach).
            f.bounds = [n](Vec2& min, Vec2& max) {
                auto* b = n->GetComponent<engine::Button>();
                if (b && b->enabled() && b->interactable()) return false;
                min = {1e6f, 1e6f};
                max = {1e6f + 1, 1e6f + 1};
                return true;
            };
            f.onKey = [this, alive = alive_, n](const engine::KeyPress& k) {
                if (!*alive || k.key != KeyCode::Tab || !(k.Only(engine::KeyModNone) || k.Only(engine::KeyModShift))) return false;
                Tab(n, k.Has(engine::KeyModShift));
                return true;
            };
        }
    }
    const auto it = std::find(ring.begin(), ring.end(), from);
    // If the node the key came from is no longer reachable, there is no place to step from and the
    // focus stays put.
    if (ring.empty() || it == ring.end()) return;
    const long n = static_cast<long>(ring.size());
    Node* next = ring[static_cast<size_t>(((it - ring.begin()) + (backwards ? n - 1 : 1)) % n)];
    const int nextCode = CodeOf(next);
    if (nextCode != kNone) FocusPile(nextCode);
    else Focus::Set(next);
}

// Left and Right stop at the ends of a row instead of wrapping. Up and Down on a column first
// change how many cards the frame takes, and leave the column only when that is exhausted.
void TableKeyboard::MoveInRows(int code, KeyCode key) {
    const bool column = code >= 0 && code <= 6;
    // Compares the home positions of piles, not their cards, so the length of a column does not
    // sway the choice. On a tie the earlier code wins, because the comparison is strict.
    auto nearest = [&](auto&& codes) {
        const Vec3 from = page_->HomeOf(code);
        int best = kNone;
        float bestD = std::numeric_limits<float>::infinity();
        for (int c : codes) {
            const Vec3 to = page_->HomeOf(c);
            const float d = std::hypot(to.x - from.x, to.y - from.y);
            if (d < bestD) { bestD = d; best = c; }
        }
        return best;
    };
    if (key == KeyCode::Left || key == KeyCode::Right) {
        const int step = key == KeyCode::Left ? -1 : 1;
        if (column) {
            const int next = code + step;
            if (next >= 0 && next <= 6) FocusPile(next);
        } else {
            const auto it = std::find(kTopRow.begin(), kTopRow.end(), code);
            const long i = (it - kTopRow.begin()) + step;
            if (it != kTopRow.end() && i >= 0 && i < static_cast<long>(kTopRow.size())) FocusPile(kTopRow[static_cast<size_t>(i)]);
        }
        return;
    }
    if (column) {
        const int run = RunLength(code), t = Take(code);
        auto& take = take_[static_cast<size_t>(code)];
        if (key == KeyCode::Up) {
            // In a run of 4 framed at 2, Up stores 3, and the next Up stores 0 instead of 4, so
            // the frame goes on meaning the whole run if the run grows. A further Up goes to the
            // nearest top-row pile.
            if (t < run) take = t + 1 == run ? 0 : t + 1;
            else FocusPile(nearest(kTopRow));
        } else {
            // Down shrinks the frame towards the top card; from a single card, or an empty column,
            // the focus moves on below.
            if (t > 1) take = t - 1;
            else Focus::Move({0, -1});
        }
        return;
    }
    if (key == KeyCode::Down) {
        constexpr std::array<int, 7> columns{0, 1, 2, 3, 4, 5, 6};
        FocusPile(nearest(columns));
    } else {
        Focus::Move({0, 1});
    }
}

// --- picking up and dropping ----------------------------------------------------------------------------

bool TableKeyboard::TableOnTop() const {
    // The last entry of the back-key stack tells which screen is in front, so the keys fall silent
    // while anything else has put itself above the game page.
    if (!page_ || !GamePage::IsGamePageShow || ADController::FullScreenAdShowing()) return false;
    const BackKeyManager* keys = BackKeyManager::Init;
    return keys && !keys->Stack.empty() && keys->Stack.back().Key == "GamePage";
}

bool TableKeyboard::CanPlay() const {
    return TableOnTop() && GamePage::State() == GameState::Playing && !page_->IsDealMaskOn();
}

void TableKeyboard::Activate(int code) {
    if (!CanPlay()) return;
    // Cards held by a tap or a hint: the keys carry on with them.
    if (!holding_ && !page_->SelectedCardsList.empty()) StartHolding(page_->SelectedCardsList.front()->CardColumn, 0);
    // When the lines above have just adopted cards held by other means, the same press still
    // counts for the pile it was made on. A pile that is neither the source nor a stop is ignored
    // and the cards stay held.
    if (holding_) {
        if (code == source_) PutBack();
        else if (std::find(stops_.begin(), stops_.end(), code) != stops_.end()) Drop(code);
        return;
    }
    PickUp(code);
}

void TableKeyboard::PickUp(int code) {
    std::vector<PokerCard*>* pile = page_->PileOf(code);
    if (!pile) return;
    if (code == -2) {
        // The stock draws as a press on its top card's back does; empty, it recycles.
        if (!pile->empty()) pile->back()->OnCardbackPressed();
        else Press(page_->btnResetBackCards);
        return;
    }
    if (pile->empty() || pile->back()->IsBack()) return;
    const int run = RunLength(code);
    // Index of the first card the frame covers, counted from the deepest face-up one: a run of 5
    // with a take of 2 gives 3. Other piles use 0, which rules nothing out.
    const size_t firstChosen = code >= 0 && code <= 6 ? static_cast<size_t>(run - Take(code)) : 0;
    // A tap on the top card: the press picks up, the release leaves the cards held.
    PokerCard* top = pile->back();
    top->OnSeclected();
    top->OnReleased();
    // The page may refuse the pick-up, so holding starts only if it really has selected cards.
    if (!page_->SelectedCardsList.empty()) StartHolding(code, firstChosen);
}

// Works out every pile the held cards may go to, using the table's own rules, and moves the focus
// to the first. Returns without changing any state when the source is no valid pile or nothing is
// held. Callers adopting a tap or a hint pass 0 for firstChosen.
void TableKeyboard::StartHolding(int source, size_t firstChosen) {
    const auto from = table::Pile::FromCode(source);
    if (!from || page_->SelectedCardsList.empty()) return;
    const std::span<const table::Card> held = page_->HeldCards();
    if (held.empty()) return;
    stops_.clear();
    for (int code : kOrder) {
        if (code == source) {
            // The source is a stop too, so the keys can come back to it and put the cards down
            // again.
            stops_.push_back(code);
            continue;
        }
        if (code < 0 || !page_->PileOf(code)) continue;
        const table::Card* topPtr = page_->RestingTop(code);
        if (code >= 7) {
            if (table::DropOnFoundation(held.back(), *from, code - 7, topPtr)) stops_.push_back(code);
        } else {
            // Only what lies within the part the frame chose.
            const table::ColumnDrop drop = table::DropOnColumn(held, *from, code, topPtr);
            // drop.first is where in the held cards the move would begin. With firstChosen 3, a
            // move beginning at 1 would take cards outside the frame, so that column is no stop.
            if (drop.kind == table::ColumnDrop::Kind::Moves && drop.first >= firstChosen) stops_.push_back(code);
        }
    }
    // Set before the focus moves, so that Bounds already measures the held cards and the drop
    // places.
    holding_ = true;
    source_ = source;
    const auto target = std::find_if(stops_.begin(), stops_.end(), [source](int c) { return c != source; });
    if (Node* n = PileNode(target != stops_.end() ? *target : source)) Focus::Set(n);
}

// Reads the hint's target from what the page displays, looking only at the stops, so it needs
// StartHolding to have run first. Gives kNone when no stop shows a sign.
int TableKeyboard::HintTarget() const {
    // The raised cards of the target pile, or its pulsing slot.
    for (int code : stops_) {
        if (code == source_) continue;
        for (const PokerCard* card : page_->hint().checkedCardsList)
            if (card && card->CardColumn == code) return code;
        const auto& pulses = code >= 7 ? page_->CollectAreaEffs : page_->CardAreaEffs;
        const size_t i = static_cast<size_t>(code >= 7 ? code - 7 : code);
        if (i < pulses.size() && pulses[i] && pulses[i]->enabled()) return code;
    }
    return kNone;
}

void TableKeyboard::StopHolding() {
    holding_ = false;
    stops_.clear();
}

// The keyboard's own holding ends before the page handles the release, so nothing called from
// there finds stale stops. Focusing the pile last also resets its frame to the whole run.
void TableKeyboard::Drop(int code) {
    StopHolding();
    page_->CheckEffectSetFalse();
    if (code >= 7) page_->OnCollectAreaRelease(code - 7);
    else page_->OnPlayerRelease(kNone, code, false, true);
    FocusPile(code);
}

void TableKeyboard::PutBack() {
    const int source = source_;
    StopHolding();
    page_->CheckEffectSetFalse();
    page_->CancelSelectCardList(true);
    FocusPile(source);
}

// True means the key was used to put the cards back. False leaves it to its usual meaning, after
// clearing any holding that the page's selection no longer backs.
bool TableKeyboard::OnBackKey() {
    if (!page_ || !holding_ || page_->SelectedCardsList.empty()) {
        StopHolding();
        return false;
    }
    PutBack();
    return true;
}

// --- the table's shortcuts ----------------------------------------------------------------------------------

void TableKeyboard::OnShortcut(const engine::KeyPress& k) {
    // Asks TableOnTop and not CanPlay, so these keys also work while the game is not in the
    // Playing state; Press still respects each button's own state.
    if (!page_ || k.repeat || !TableOnTop()) return;
    const bool plain = k.Only(engine::KeyModNone);
    if (plain && k.key == KeyCode::H) {
        Press(page_->btnHint);
        // A hint picks its cards up: the keys can take them to the place it shows.
        if (!page_->SelectedCardsList.empty()) {
            StartHolding(page_->SelectedCardsList.front()->CardColumn, 0);
            // StartHolding has put the focus on the first pile that fits, which need not be the
            // one the hint shows, so this has to come after it.
            if (const int shown = HintTarget(); shown != kNone) FocusPile(shown);
        }
    } else if (plain && k.key == KeyCode::A) {
        if (page_->AutoCompleteHeight() >= 50) Press(page_->btnAutoComplete);
    } else if (k.Only(engine::KeyModCtrl) && k.key == KeyCode::N) {
        // As the pause dialog's new-game button: the table is given up until confirmed.
        TableScreen::IsShown = false;
        Pop::PopPanel("NewGamePop");
    } else if ((plain && k.key == KeyCode::F1) || (k.key == KeyCode::Slash && (plain || k.Only(engine::KeyModShift)))) {
        // "?" (or "/" where the layout gives "?" without Shift): the keys.
        Pop::PopPanel("KeysPop");
    }
}

// Runs each frame because the page can change its selection and its stock without telling this
// class. Ending the holding here clears only the keyboard's state; the cards are left to whoever
// took over.
void TableKeyboard::Update() {
    if (!page_) return;
    // A pointer press, or anything else that ends the holding (a draw, undo), hands over.
    if (holding_ && (page_->SelectedCardsList.empty() || engine::Input::GetMouseButtonDown())) StopHolding();
    // The stock's top card is reached through the stock pile, not by its back's button.
    for (PokerCard* card : page_->washedCardsList)
        if (card && card->CardBackBoxCollider2D) HideFromFocus(card->CardBackBoxCollider2D->node());
}
