/*
 * Runs the engine and decides whether the result needs drawing, by sending the scene through a
 * render context that hashes draw calls instead of drawing them. The loop calls RunFrame, draws
 * and calls Drawn when told to, then asks SecondsToWait how long to rest.
 */
#include "engine/core/FramePacer.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Screen.h"
#include "engine/resources/Sprite.h"  // Sprite::Id is inline: no link to the resources library
#include "engine/ui/RenderContext.h"

namespace engine {
namespace {

// FNV-1a over every argument of every draw call: two frames with the same hash draw
// the same picture (sprite ids are never reused, unlike addresses).
class HashContext : public RenderContext {
public:
    std::uint64_t h = 1469598103934665603ull;

    void Bytes(const void* p, size_t n) {
        const auto* b = static_cast<const unsigned char*>(p);
        for (size_t i = 0; i < n; ++i) {
            h ^= b[i];
            h *= 1099511628211ull;
        }
    }
    template <class T> void Value(const T& v) { Bytes(&v, sizeof v); }
    void Place(const Affine& m, Vec2 min, Vec2 size) {
        // Copied into a plain float array so that the bytes hashed contain no padding.
        const float f[10] = {m.a, m.b, m.c, m.d, m.tx, m.ty, min.x, min.y, size.x, size.y};
        Bytes(f, sizeof f);
    }
    void Colour(Color c) {
        const float f[4] = {c.r, c.g, c.b, c.a};
        Bytes(f, sizeof f);
    }

    void DrawSprite(const Sprite& sprite, const Affine& world, Vec2 rectMin, Vec2 rectSize, Color color) override {
        // The letter keeps a sprite, a quad and a text with similar arguments apart.
        Value('S');
        Value(sprite.Id());
        Place(world, rectMin, rectSize);
        Colour(color);
    }
    void DrawQuad(const Affine& world, Vec2 rectMin, Vec2 rectSize, Color color) override {
        Value('Q');
        Place(world, rectMin, rectSize);
        Colour(color);
    }
    void DrawText(const std::vector<TextRun>& runs, const TextStyle& style, const Affine& world, Vec2 rectMin,
                  Vec2 rectSize) override {
        Value('T');
        for (const TextRun& r : runs) {
            Value(r.size);
            // Hashing the length first separates runs such as "ab", "c" from "a", "bc".
            Value(r.text.size());
            Bytes(r.text.data(), r.text.size());
        }
        Value(style.alignment);
        Value(style.bold);
        Value(style.wrap);
        Value(style.lineSpacing);
        Colour(style.color);
        Place(world, rectMin, rectSize);
    }
};

} // namespace

std::uint64_t FramePacer::Fingerprint() {
    HashContext ctx;
    ctx.Value(Screen::width);
    ctx.Value(Screen::height);
    Engine::Get().Render(ctx);
    return ctx.h;
}

bool FramePacer::RunFrame(float dt) {
    Engine::Get().Step(dt);
    ++framesRun_;
    const std::uint64_t hash = Fingerprint();
    // This compares with the previous frame run, the return value with the last frame drawn. If
    // the picture goes A, B, A and B was never presented, the second A counts as changed but needs
    // no drawing.
    changed_ = hash != lastHash_;
    lastHash_ = hash;
    return invalid_ || hash != drawnHash_;
}

void FramePacer::Drawn() {
    drawnHash_ = lastHash_;
    invalid_ = false;
    ++framesDrawn_;
}

void FramePacer::NoteEvent(double now) { lastEvent_ = now; }

double FramePacer::SecondsToWait(double now) const {
    // Something that moved by itself may move again: look once more before resting.
    if (changed_ || now - lastEvent_ < kSettleSeconds) return 0;
    // The cap also turns an infinite answer into a finite rest.
    return std::min(Engine::Get().SecondsToNextFrame(), kLongestRest);
}

} // namespace engine
