/*
 * Draws the shadow under held cards and the glow round the pile that would take them. Now works
 * both out afresh from the page's hand and drop target, and Render turns the result into plain
 * quads, so no drawing state is carried from one frame to the next. A target of -99 means that
 * there is no glow box to read.
 */
#include "table/DragFeedback.h"

#include <algorithm>

#include "card/object/PokerCard.h"
#include "engine/core/Node.h"
#include "engine/ui/Image.h"
#include "engine/ui/RenderContext.h"
#include "table/GamePage.h"
#include "table/model/Pile.h"

using engine::Color;
using engine::Vec2;

namespace {

constexpr Color kGold{1.0f, 0.82f, 0.25f, 1};
constexpr int kShadowLayers = 20;
constexpr float kShadowAlpha = 0.02f;  // per layer; the middle gets all of them

// The design-unit box round an image (a card face, a slot), false without one.
bool BoxOf(const engine::Node* n, Vec2& lo, Vec2& hi) {
    const auto* image = n ? n->GetComponent<engine::Image>() : nullptr;
    if (!image || !n->ActiveInHierarchy()) return false;
    Vec2 min, size;
    image->LocalRect(min, size);
    n->WorldMatrix().Box(min, size, lo, hi);
    return true;
}

const engine::Node* FaceOf(const PokerCard* card) {
    return card && card->CardBgSprite ? card->CardBgSprite->node() : nullptr;
}

void Quad(engine::RenderContext& ctx, Vec2 lo, Vec2 hi, Color c) {
    // Drops empty or inverted boxes, so the callers below may pass bands that have shrunk to
    // nothing.
    if (hi.x <= lo.x || hi.y <= lo.y) return;
    ctx.DrawQuad(engine::Affine{}, lo, {hi.x - lo.x, hi.y - lo.y}, c);
}

// A frame between the box grown by `inner` and by `outer`.
void Ring(engine::RenderContext& ctx, Vec2 lo, Vec2 hi, float inner, float outer, Color c) {
    // The bottom and top strips take the full width and the side strips only the height between
    // them. No corner is covered twice, which would show as a darker patch in a translucent ring.
    const Vec2 olo{lo.x - outer, lo.y - outer}, ohi{hi.x + outer, hi.y + outer};
    const Vec2 ilo{lo.x - inner, lo.y - inner}, ihi{hi.x + inner, hi.y + inner};
    Quad(ctx, olo, {ohi.x, ilo.y}, c);
    Quad(ctx, {olo.x, ihi.y}, ohi, c);
    Quad(ctx, {olo.x, ilo.y}, {ilo.x, ihi.y}, c);
    Quad(ctx, {ihi.x, ilo.y}, {ohi.x, ihi.y}, c);
}

// A box with its corners cut by r: three bands that do not overlap, so the alpha is even.
void SoftBox(engine::RenderContext& ctx, Vec2 lo, Vec2 hi, float r, Color c) {
    // Holds the cut to half the shorter side. A box 10 wide with r = 8 gets r = 5: the middle band
    // vanishes and the side bands meet without crossing.
    r = std::min({r, (hi.x - lo.x) * 0.5f, (hi.y - lo.y) * 0.5f});
    Quad(ctx, {lo.x + r, lo.y}, {hi.x - r, hi.y}, c);
    Quad(ctx, {lo.x, lo.y + r}, {lo.x + r, hi.y - r}, c);
    Quad(ctx, {hi.x - r, lo.y + r}, {hi.x, hi.y - r}, c);
}

} // namespace

DragFeedback::Look DragFeedback::Now() const {
    Look look;
    if (!page) return look;
    bool any = false;
    for (const PokerCard* card : page->SelectedCardsList) {
        Vec2 lo, hi;
        if (!BoxOf(FaceOf(card), lo, hi)) continue;
        // The first box found starts the outline and later ones widen it; starting from the
        // default zeros would stretch the shadow to the origin.
        look.shadowMin = any ? Vec2{std::min(look.shadowMin.x, lo.x), std::min(look.shadowMin.y, lo.y)} : lo;
        look.shadowMax = any ? Vec2{std::max(look.shadowMax.x, hi.x), std::max(look.shadowMax.y, hi.y)} : hi;
        any = true;
    }
    look.shadow = any;

    const int target = page->DropTargetUnderDrag();
    const std::vector<PokerCard*>* pile = page->PileOf(target);
    if (!pile) return look;
    const engine::Node* mark = nullptr;
    if (!pile->empty()) mark = FaceOf(pile->back());
    else if (table::IsColumnCode(target)) mark = page->CardDealPositions[static_cast<size_t>(target)];
    else mark = page->CollectPositions[static_cast<size_t>(target - 7)];
    // The target is set only together with a box, so Render may use the glow corners whenever it
    // differs from -99.
    if (BoxOf(mark, look.glowMin, look.glowMax)) look.target = target;
    return look;
}

void DragFeedback::Render(engine::RenderContext& ctx) {
    const Look look = Now();
    auto gold = [](float a) { return Color{kGold.r, kGold.g, kGold.b, a}; };
    // Returns before the shadow, which the other instance already draws.
    if (frameOnly) {
        if (look.target != -99) Ring(ctx, look.glowMin, look.glowMax, 0, 2.5f, gold(0.95f));
        return;
    }
    if (look.target != -99) {
        const Vec2 lo = look.glowMin, hi = look.glowMax;
        Quad(ctx, lo, hi, gold(0.16f));
        Ring(ctx, lo, hi, 0, 3, gold(0.95f));
        Ring(ctx, lo, hi, 3, 5, gold(0.4f));
        Ring(ctx, lo, hi, 5, 7, gold(0.2f));
        Ring(ctx, lo, hi, 7, 9, gold(0.08f));
    }
    if (look.shadow) {
        const Vec2 lo = look.shadowMin + ShadowOffset, hi = look.shadowMax + ShadowOffset;
        // Layers shrinking from the outer fade to the card's own outline and a little in.
        for (int k = 0; k < kShadowLayers; ++k) {
            // Goes from 10 units outside the outline at k = 0 to about 5 inside it at k = 19, so
            // fewer layers overlap towards the edge and the shadow fades there.
            const float grow = ShadowSpread * (1.0f - 1.6f * static_cast<float>(k) / kShadowLayers);
            SoftBox(ctx, {lo.x - grow, lo.y - grow}, {hi.x + grow, hi.y + grow}, 4 + std::max(grow, 0.0f),
                    {0, 0, 0, kShadowAlpha});
        }
    }
}
