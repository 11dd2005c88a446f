/*
 * Clones one row per promoted game from a template and scrolls the rows by drag, wheel and a timed
 * glide. The scroll position is held nowhere but in the content node's anchored y, which SetScroll
 * keeps between 0 and MaxScroll. Drags move that y directly, while a release or a wheel step gives
 * SettleAt a resting position that Update glides to. Row fades and the thumb are then derived
 * afresh from where the nodes stand. Configure has to come before Awake, which resolves the layout
 * paths once.
 */
#include "promo/MoreGamePanel.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Template.h"
#include "engine/time/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "promo/MoreGameElement.h"
#include "promo/MoreGameLocalAdsList.h"
#include "promo/MoreGameManager.h"
#include "screens/BackKeyManager.h"
#include "screens/Extension.h"
#include "screens/GameRoot.h"

namespace {

// After a drag lets go the list settles on a whole row: the nearest row boundary to
// where the throw would carry it. The engine does not clip, so only at rest on a
// boundary is every row either wholly in the window or wholly out of it.
constexpr float kThrowSeconds = 0.25f;   // how far a throw carries: velocity x this
constexpr double kThrowWindow = 0.06;    // seconds since the last move that still throw
constexpr float kSettleRate = 12.0f;     // per second, exponential approach
constexpr float kSettleDone = 0.5f;      // design units
constexpr float kThumbMinHeight = 28.0f;  // design units

// The node's rectangle in `space`'s local units: bottom and top.
void VerticalSpan(const engine::Node& n, const engine::Node& space, float& bottom, float& top) {
    const engine::Vec2 min = n.RectMin();
    const engine::Vec2 size = n.RectSize();
    // Passes through world space, so nodes with different parents or scales can be compared in one
    // set of units.
    const engine::Affine toSpace = space.WorldMatrix().Inverse() * n.WorldMatrix();
    const float y0 = toSpace.Apply({min.x + size.x * 0.5f, min.y}).y;
    const float y1 = toSpace.Apply({min.x + size.x * 0.5f, min.y + size.y}).y;
    // A negative scale on the way can swap the two edges, so they are sorted again here.
    bottom = std::min(y0, y1);
    top = std::max(y0, y1);
}

} // namespace

// A key that is absent or not a string keeps its default from Paths, so settings need to name only
// what differs.
void MoreGamePanel::Configure(const nlohmann::json& j) {
    auto read = [&j](const char* key, std::string& out) {
        if (auto it = j.find(key); it != j.end() && it->is_string()) out = it->get<std::string>();
    };
    read("viewport", paths_.viewport);
    read("content", paths_.content);
    read("item", paths_.item);
    read("coverTop", paths_.coverTop);
    read("coverBottom", paths_.coverBottom);
    read("thumb", paths_.thumb);
    read("btnClose", paths_.close);
    read("itemTemplate", paths_.itemTemplate);
}

void MoreGamePanel::Awake() {
    Instance = this;
    engine::Node* n = node();
    viewport_ = n->Find(paths_.viewport);
    content = n->Find(paths_.content);
    item = n->Find(paths_.item);
    coverTop_ = n->Find(paths_.coverTop);
    coverBottom_ = n->Find(paths_.coverBottom);
    thumb_ = n->Find(paths_.thumb);
    // Missing nodes are logged but do not stop the panel: the later methods test these pointers
    // before using them.
    if (!viewport_ || !content || !item) engine::Log::Error("more-games panel " + n->name + ": no list in its layout");
    engine::Node* close = n->Find(paths_.close);
    Extension::AddListener(close ? close->GetComponent<engine::Button>() : nullptr, [this] { OnBtnCloseClick(); });
}

void MoreGamePanel::Start() { Show(); }

// Returns a copy, so building rows does not depend on the manager's own list staying unchanged.
std::vector<MoreGameItem> MoreGamePanel::Games() {
    const MoreGameManager* m = MoreGameManager::Instance;
    if (m && m->MoreGameItemList && !m->MoreGameItemList->empty()) return *m->MoreGameItemList;
    return {MoreGameLocalAdsList::MoreGameAds.begin(), MoreGameLocalAdsList::MoreGameAds.end()};
}

void MoreGamePanel::Show() {
    // shown_ is never cleared, so Start after an explicit Show neither clones the rows twice nor
    // registers the back key again.
    if (shown_) return;
    shown_ = true;
    // Registered before the layout check below, so a panel without its list can still be closed by
    // the back key. The result is kept because OnDestroy must rescind only an entry this panel
    // obtained.
    registered_ = BackKeyManager::TryRegister(BackKeyName, [this](const std::string& key) { return OnBackKeyPressed(key); },
                                              false, 1);
    if (!content || !item) return;

    const std::vector<MoreGameItem> games = Games();
    auto tpl = engine::Templates::Load(paths_.itemTemplate);
    if (!tpl) engine::Log::Error("no row template Prefabs/" + paths_.itemTemplate);
    const engine::RectData look = item->Rect();
    const float y0 = item->AnchoredPosition().y;
    // A missing template means no rows, yet the steps after the loop still run: the template row
    // is hidden and the content height becomes 0.
    for (int i = 0; tpl && i < static_cast<int>(games.size()); ++i) {
        engine::Node* row = tpl->Instantiate(content);
        if (!row) break;
        row->name = item->name + std::to_string(i);
        row->SetAnchors(look.anchorMin, look.anchorMax);
        row->SetPivot(look.pivot);
        row->SetSizeDelta(look.sizeDelta);
        row->SetLocalScale({1, 1, 1});
        row->SetAnchoredPosition({0, y0 - RowSpacing * static_cast<float>(i)});
        auto* element = row->GetComponent<MoreGameElement>();
        if (!element) {
            engine::Log::Error("row template Prefabs/" + paths_.itemTemplate + " has no MoreGameElement");
            // Only rows with an element may enter rows_, since FadeRows dereferences each entry.
            // The loop ends here because further clones would come from the same template.
            engine::Node::Destroy(row);
            break;
        }
        element->Init(games[static_cast<size_t>(i)], i);
        rows_.push_back(element);
    }
    item->SetActive(false);
    // Counts the rows made, not the games wanted, so a build that broke off leaves no blank
    // stretch to scroll. Five rows give 600.
    content->SetSizeDelta({content->SizeDelta().x, RowSpacing * static_cast<float>(rows_.size())});
    // Must follow the height change, because the clamp in SetScroll reads MaxScroll.
    SetScroll(0);
    // Sets the fades now, so rows beyond the window need not wait for the first LateUpdate.
    FadeRows();
}

void MoreGamePanel::Hide() { engine::Node::Destroy(node()); }

bool MoreGamePanel::OnBackKeyPressed(const std::string& /*key*/) {
    OnBtnCloseClick();
    return false;
}

void MoreGamePanel::OnBtnCloseClick() {
    // Keeps a second tap or back key from playing the click again while the node is going away.
    if (node()->IsDestroying()) return;
    if (GameRoot::Instance) GameRoot::Instance->PlayButtonClick();
    Hide();
}

float MoreGamePanel::Scroll() const { return content ? content->AnchoredPosition().y : 0; }

// Content of 600 in a window of 450 can scroll 150. A list shorter than its window gives 0, never
// a negative value, which keeps the clamps that use it valid.
float MoreGamePanel::MaxScroll() const {
    if (!content || !viewport_) return 0;
    return std::max(0.0f, content->RectSize().y - viewport_->RectSize().y);
}

void MoreGamePanel::SetScroll(float y) {
    if (!content) return;
    const engine::Vec2 p = content->AnchoredPosition();
    content->SetAnchoredPosition({p.x, std::clamp(y, 0.0f, MaxScroll())});
}

void MoreGamePanel::OnBeginDrag(engine::PointerEventData& e) {
    if (!viewport_) return;
    const engine::Vec2 min = viewport_->RectMin();
    const engine::Vec2 size = viewport_->RectSize();
    // Judged by where the press began, so a pointer that has already left the window still drags
    // the list.
    dragging_ = engine::RectContains(*viewport_, min, size, e.pressPosition);
    settling_ = false;
    velocity_ = 0;
}

void MoreGamePanel::OnDrag(engine::PointerEventData& e) {
    if (!dragging_ || !viewport_) return;
    // The pointer's travel in the viewport's own units (the panel may be scaling in).
    const engine::Vec2 d = viewport_->WorldMatrix().Inverse().ApplyVector(e.delta);
    SetScroll(Scroll() + d.y);
    // The floor avoids dividing by a zero frame time and limits the speed read from a very short
    // frame.
    const float dt = std::max(engine::Time::unscaledDeltaTime, 1.0f / 240);
    // Averages out jitter: from rest, a steady 600 units per second reads as 300, then 450, then
    // 525.
    velocity_ = 0.5f * velocity_ + 0.5f * (d.y / dt);
    lastDragTime_ = engine::Time::realtimeSinceStartup;
}

void MoreGamePanel::OnEndDrag(engine::PointerEventData& /*e*/) {
    if (!dragging_) return;
    dragging_ = false;
    // A finger held still before letting go throws nothing.
    const bool thrown = engine::Time::realtimeSinceStartup - lastDragTime_ < kThrowWindow;
    // A release at 800 units per second aims 200 units further on before the stop is chosen.
    SettleAt(RestingScroll(Scroll() + (thrown ? velocity_ * kThrowSeconds : 0)));
}

void MoreGamePanel::OnScroll(engine::PointerEventData& e) {
    if (dragging_ || !viewport_ || e.scrollLines == 0) return;
    // During a glide, steps count from its target so that quick wheel steps add up. With the list
    // at 50 on its way to 120, another line aims for 240; counted from 50 it would reach 170 and
    // round back to 120.
    const float from = settling_ ? settleTarget_ : Scroll();
    SettleAt(RestingScroll(from - e.scrollLines * RowSpacing));
}

float MoreGamePanel::RestingScroll(float y) const {
    const float max = MaxScroll();
    y = std::clamp(y, 0.0f, max);
    const float row = std::min(std::round(y / RowSpacing) * RowSpacing, max);
    // The last stop is the end of the list, which need not be a whole row.
    return max - y < std::fabs(row - y) ? max : row;
}

// Only sets the goal; Update does the moving, and not while a drag is on.
void MoreGamePanel::SettleAt(float y) {
    settleTarget_ = std::clamp(y, 0.0f, MaxScroll());
    settling_ = true;
}

void MoreGamePanel::Update() {
    if (dragging_ || !settling_) return;
    const float now = Scroll();
    // Taking the exponential of the frame time makes the glide independent of frame rate: one
    // frame of 1/60 s covers about 18% of what is left, the same as two of 1/120 s. Unscaled time
    // keeps it moving when the game is paused.
    const float next = now + (settleTarget_ - now) * (1 - std::exp(-kSettleRate * engine::Time::unscaledDeltaTime));
    // The approach alone never quite arrives, so the last half unit is a jump that lands exactly
    // on the stop.
    if (std::fabs(settleTarget_ - next) < kSettleDone) {
        SetScroll(settleTarget_);
        settling_ = false;
    } else {
        SetScroll(next);
    }
}

// Works from current node positions, so code that moves the content need not report it.
void MoreGamePanel::LateUpdate() { FadeRows(); }

void MoreGamePanel::FadeRows() {
    PlaceThumb();
    if (!viewport_) return;
    float vBottom = 0, vTop = 0;
    VerticalSpan(*viewport_, *viewport_, vBottom, vTop);
    // How far above and below the viewport the cover strips reach.
    float topCover = 0, bottomCover = 0;
    if (coverTop_) {
        float b = 0, t = 0;
        VerticalSpan(*coverTop_, *viewport_, b, t);
        topCover = t - vTop;
    }
    if (coverBottom_) {
        float b = 0, t = 0;
        VerticalSpan(*coverBottom_, *viewport_, b, t);
        bottomCover = vBottom - b;
    }
    for (MoreGameElement* row : rows_) {
        float bottom = 0, top = 0;
        VerticalSpan(*row->node(), *viewport_, bottom, top);
        // How far the row sticks out past each edge, against the strip that hides it there.
        auto fade = [](float over, float cover) {
            // Under a strip reaching 80 units, a row sticking out by 20 keeps 0.75 and one
            // sticking out by 80 is gone. Without a strip, any overhang hides the row.
            if (over <= 0) return 1.0f;
            if (cover <= 0 || over >= cover) return 0.0f;
            return 1 - over / cover;
        };
        // A row can overhang both edges at once; the more hidden side decides.
        row->SetFade(std::min(fade(top - vTop, topCover), fade(vBottom - bottom, bottomCover)));
    }
}

void MoreGamePanel::PlaceThumb() {
    if (!thumb_ || !viewport_ || !content) return;
    engine::Node* track = thumb_->Parent();
    const float max = MaxScroll();
    if (track) track->SetActive(max > 0);
    // Also guards the division by max below.
    if (max <= 0 || !track) return;
    const float trackHeight = track->RectSize().y;
    const float shown = viewport_->RectSize().y / content->RectSize().y;
    // A window of 450 over content of 600 on a track of 400 gives a thumb of 300; halfway down the
    // list it hangs at -50. The clamp requires a track at least kThumbMinHeight tall.
    const float h = std::clamp(trackHeight * shown, kThumbMinHeight, trackHeight);
    thumb_->SetSizeDelta({thumb_->SizeDelta().x, h});
    // The thumb hangs from the track's top.
    thumb_->SetAnchoredPosition({thumb_->AnchoredPosition().x, -(trackHeight - h) * (Scroll() / max)});
}

void MoreGamePanel::OnDestroy() {
    if (registered_) {
        registered_ = false;
        BackKeyManager::Rescind(BackKeyName);
    }
    // Another panel may have taken Instance in its own Awake, and its pointer must survive this
    // one's end.
    if (Instance == this) Instance = nullptr;
}
