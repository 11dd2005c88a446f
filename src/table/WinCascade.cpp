#include "table/WinCascade.h"

#include <algorithm>
#include <cmath>

#include "card/object/PokerCard.h"
#include "engine/core/Node.h"
#include "engine/core/Screen.h"
#include "engine/input/Input.h"
#include "engine/time/Time.h"
#include "engine/ui/Image.h"
#include "engine/ui/RenderContext.h"
#include "screens/Pop.h"
#include "table/GamePage.h"

using engine::Affine;
using engine::Vec2;

namespace {

// The same throws every time: a celebration is not a roll of the game's dice, and the
// shared generator's next numbers belong to the dialogs.
constexpr uint64_t kSeed = 0x5EED2026;
constexpr float kSubStep = 1.0f / 240;
constexpr float kLongestFlight = 8;  // seconds; a card never stays up longer

bool SkipsOnKey(const engine::KeyPress& k) {
    if (k.repeat || k.key == engine::KeyCode::Escape || k.key == engine::KeyCode::Back) return false;
    return !k.Has(engine::KeyModCtrl | engine::KeyModAlt | engine::KeyModGui);
}

// In a pile of the page or held (an undo may have taken it off its foundation already).
bool OnTable(const GamePage& page, const PokerCard* card) {
    auto in = [card](const std::vector<PokerCard*>* pile) {
        return pile && std::find(pile->begin(), pile->end(), card) != pile->end();
    };
    for (int code = -2; code <= 10; ++code)
        if (in(page.PileOf(code))) return true;
    return in(&page.SelectedCardsList);
}

} // namespace

void WinCascade::Begin(GamePage& page, std::function<void()> onSkip) {
    End();
    page_ = &page;
    onSkip_ = std::move(onSkip);
    random_.Seed(kSeed);
    // Kings first, round the four piles, then the queens, down to the aces.
    order_.clear();
    for (int place = 12; place >= 0; --place)
        for (const auto& pile : page.CollectionCardsTotalList)
            if (place < static_cast<int>(pile.size()) && pile[place]) order_.push_back(pile[place]);
    std::reverse(order_.begin(), order_.end());
    clock_ = 0;
    launched_ = 0;
    beginFrame_ = engine::Time::frameCount;
    dialogShown_ = false;
    running_ = true;
}

void WinCascade::End() {
    // Only cards that are still on this table come back: a card the page has since
    // destroyed is not touched.
    if (page_)
        for (const Flyer& f : flyers_)
            if (OnTable(*page_, f.card) && f.card->mTransform) f.card->mTransform->SetActive(true);
    flyers_.clear();
    stamps_.clear();
    order_.clear();
    running_ = false;
    dialogShown_ = false;
}

void WinCascade::OnDestroy() {
    // The page and its cards are going too.
    flyers_.clear();
    page_ = nullptr;
    running_ = false;
}

int WinCascade::Flying() const {
    return static_cast<int>(std::count_if(flyers_.begin(), flyers_.end(), [](const Flyer& f) { return !f.gone; }));
}

void WinCascade::Skip() {
    End();
    if (onSkip_) onSkip_();
}

void WinCascade::Update() {
    if (!running_) return;
    if (!page_ || !page_->Model().IsWon() || (dialogShown_ && Pop::PopList.empty())) {
        End();
        return;
    }
    // The key that made the last move went down this frame: it is not a skip.
    if (Skippable() && engine::Time::frameCount > beginFrame_)
        for (const engine::KeyPress& k : engine::Input::KeyPresses())
            if (SkipsOnKey(k)) {
                Skip();
                return;
            }
    const float dt = std::clamp(engine::Time::unscaledDeltaTime, 0.0f, LongestStep);
    clock_ += dt;
    while (!order_.empty() && clock_ >= FirstLaunch + LaunchEvery * static_cast<float>(launched_)) Launch();
    for (Flyer& f : flyers_)
        if (!f.gone) Advance(f, dt);
}

void WinCascade::Launch() {
    PokerCard* card = order_.back();
    order_.pop_back();
    ++launched_;
    if (!card || !card->mTransform) return;
    Flyer f;
    f.card = card;
    for (engine::Image* image : {card->CardBgSprite, card->CardNumberSprite, card->CardSuitSprite}) {
        if (!image || !image->sprite() || !image->node()->ActiveInHierarchy()) continue;
        Face face;
        face.sprite = image->sprite();
        face.world = image->node()->WorldMatrix();
        image->LocalRect(face.min, face.size);
        const engine::Color t = image->tint();
        face.color = {image->color.r * t.r, image->color.g * t.g, image->color.b * t.b, image->color.a * t.a};
        f.faces.push_back(face);
    }
    if (f.faces.empty()) return;
    f.start = f.pos = f.lastStamp = card->mTransform->Position().xy();
    // Foundation cards are shown small; in the air they are full size again.
    const float shown = card->CardBgSprite ? card->CardBgSprite->node()->LocalScale().x : 1.0f;
    f.scale = std::clamp(shown > 0 ? 1.0f / shown : 1.0f, 1.0f, 2.0f);
    Vec2 lo{1e9f, 1e9f}, hi{-1e9f, -1e9f};
    const Face& bg = f.faces.front();
    for (Vec2 corner : {bg.min, bg.min + Vec2{bg.size.x, 0}, bg.min + Vec2{0, bg.size.y}, bg.min + bg.size}) {
        const Vec2 p = bg.world.Apply(corner);
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
    }
    f.half = (hi - lo) * (0.5f * f.scale);
    // Mostly across the table (the foundations are on its right), now and then off the
    // near edge; thrown up a little or straight down.
    const float side = random_.Value() < 0.7f ? -1.0f : 1.0f;
    f.vel = {side * random_.Range(200.0f, 460.0f), random_.Range(-40.0f, 360.0f)};
    card->mTransform->SetActive(false);
    flyers_.push_back(std::move(f));
    stamps_.push_back({static_cast<int>(flyers_.size()) - 1, flyers_.back().pos});
    flyers_.back().stamps = 1;
}

void WinCascade::Advance(Flyer& f, float dt) {
    const Vec2 screen = engine::Screen::DesignSize() * 0.5f;
    const int index = static_cast<int>(&f - flyers_.data());
    float left = dt;
    while (left > 0 && !f.gone) {
        const float h = std::min(left, kSubStep);
        left -= h;
        f.vel.y -= Gravity * h;
        f.pos = f.pos + f.vel * h;
        const float floor = -screen.y + f.half.y;
        if (f.pos.y < floor) {
            f.pos.y = floor;
            f.vel.y = std::fabs(f.vel.y) * Bounce;
        }
        const Vec2 d = f.pos - f.lastStamp;
        if (f.stamps < StampsPerCard && d.x * d.x + d.y * d.y >= StampSpacing * StampSpacing) {
            stamps_.push_back({index, f.pos});
            f.lastStamp = f.pos;
            ++f.stamps;
        }
        if (f.pos.x + f.half.x < -screen.x || f.pos.x - f.half.x > screen.x) f.gone = true;
    }
    if (clock_ > kLongestFlight + FirstLaunch + LaunchEvery * 52) f.gone = true;
}

void WinCascade::Draw(engine::RenderContext& ctx, const Flyer& f, Vec2 pos) const {
    const Affine place = Affine::TRS(pos, 0, {f.scale, f.scale}) * Affine::TRS(Vec2{0, 0} - f.start, 0, {1, 1});
    for (const Face& face : f.faces) ctx.DrawSprite(*face.sprite, place * face.world, face.min, face.size, face.color);
}

void WinCascade::Render(engine::RenderContext& ctx) {
    if (!running_) return;
    for (const Stamp& s : stamps_) Draw(ctx, flyers_[static_cast<size_t>(s.flyer)], s.pos);
    for (const Flyer& f : flyers_)
        if (!f.gone) Draw(ctx, f, f.pos);
}

bool WinCascade::RaycastHit(Vec2) const { return Skippable(); }

void WinCascade::OnPointerDown(engine::PointerEventData&) {
    if (Skippable()) Skip();
}
