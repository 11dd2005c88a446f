/*
 * Builds the node trees of the test creatives and changes their state afterwards. Small helpers
 * place a rectangle, colour it and add text or a button, and the three Make functions assemble
 * them under the overlay and return the root, which the caller keeps and destroys. The later
 * setters find their nodes again by name, so the names given at creation have to match the ones
 * looked up. Clicks leave through the callbacks handed in; nothing here holds ad state.
 */
#include "engine/sdk/Creatives.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Node.h"
#include "engine/core/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/sdk/StandInSettings.h"

namespace engine::sdk::detail::creative {

namespace {

// With equal anchors, size is the node's own size; with anchors that span the parent it is added
// to the span, so zero fills the parent. EnableRect comes before the layout setters.
Node* Child(Node& parent, const char* name, Vec2 anchorMin, Vec2 anchorMax, Vec2 pivot, Vec2 size, Vec2 pos) {
    Node* n = parent.CreateChild(name);
    n->EnableRect();
    n->SetAnchors(anchorMin, anchorMax);
    n->SetPivot(pivot);
    n->SetSizeDelta(size);
    n->SetAnchoredPosition(pos);
    return n;
}

// A solid rectangle; it takes the touches inside it, so nothing below gets them.
Image& Block(Node& n, Color color) {
    auto& img = n.AddComponent<Image>();
    img.color = color;
    return img;
}

// Covers the whole parent. Because of its Block it also keeps touches from what lies beneath,
// which makes a full-screen creative modal.
Node* Fill(Node& parent, const char* name, Color color) {
    Node* n = Child(parent, name, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    Block(*n, color);
    return n;
}

Node* Label(Node& parent, const char* name, const std::string& text, float size, Vec2 anchor, Vec2 box, Vec2 pos,
            Color color = Color::White()) {
    Node* n = Child(parent, name, anchor, anchor, {0.5f, 0.5f}, box, pos);
    auto& t = n->AddComponent<Text>();
    t.text = text;
    t.fontSize = size;
    t.color = color;
    t.alignment = TextAnchor::MiddleCenter;
    t.richText = false;
    return n;
}

Node* MakeButton(Node& parent, const char* name, const std::string& text, Vec2 anchor, Vec2 box, Vec2 pos,
                 Color color, std::function<void()> onClick) {
    Node* n = Child(parent, name, anchor, anchor, {0.5f, 0.5f}, box, pos);
    Block(*n, color);
    auto& b = n->AddComponent<Button>();
    // An empty callback is not added, so such a button still takes the touch but does nothing.
    if (onClick) b.onClick.AddListener(std::move(onClick));
    // The caption is a child named "text", which is where LabelText looks when given the button.
    Label(*n, "text", text, 20, {0.5f, 0.5f}, box, {0, 0});
    return n;
}

// The corner badge every creative carries.
void Badge(Node& parent) {
    Node* b = Child(parent, "label", {0, 1}, {0, 1}, {0, 1}, {96, 28}, {6, -6});
    // The badge lets touches through, so it never covers a control or changes what the creative
    // under it receives.
    Block(*b, {1.0f, 0.85f, 0.1f, 1}).raycastTarget = false;
    Label(*b, "text", std::string(kTestAdLabel), 18, {0.5f, 0.5f}, {96, 28}, {0, 0}, Color::Black());
}

void SetText(Node* n, const std::string& text) {
    // Accepts the null that a failed Find gives, so the callers need no check.
    if (!n) return;
    if (auto* t = n->GetComponent<Text>()) t->text = text;
}

constexpr Color kScrim{0.08f, 0.09f, 0.12f, 1};
constexpr Color kControl{0.25f, 0.27f, 0.32f, 1};
constexpr Color kAccent{0.2f, 0.55f, 0.95f, 1};

} // namespace

void SetUpOverlay(Node& overlay) { overlay.AddComponent<Canvas>(); }

Node* MakeBanner(Node& overlay, AdSize size, AdPosition position) {
    // Fitted before the width is read below, so that the comparison uses the current screen.
    if (auto* canvas = overlay.GetComponent<Canvas>()) canvas->Fit();
    // A fixed width that reaches the overlay's is stretched too: 1300 on an overlay 1280 wide
    // spans it, while 320 keeps its size.
    const bool full = size.width == AdSize::kFullWidth || size.width >= overlay.RectSize().x;
    // The same pair serves as anchor and pivot, which puts the strip flush with its edge: TopRight
    // gives (1, 1), so the strip's top right corner lies on the overlay's. A full-width strip uses
    // ay alone.
    float ax = 0.5f, ay = 0.0f;
    switch (position) {
    case AdPosition::Top: ay = 1; break;
    case AdPosition::Bottom: ay = 0; break;
    case AdPosition::TopLeft: ax = 0; ay = 1; break;
    case AdPosition::TopRight: ax = 1; ay = 1; break;
    case AdPosition::BottomLeft: ax = 0; ay = 0; break;
    case AdPosition::BottomRight: ax = 1; ay = 0; break;
    case AdPosition::Center: ay = 0.5f; break;
    }
    Node* strip = full ? Child(overlay, "Banner", {0, ay}, {1, ay}, {0.5f, ay}, {0, size.height}, {0, 0})
                       : Child(overlay, "Banner", {ax, ay}, {ax, ay}, {ax, ay}, {size.width, size.height}, {0, 0});
    // Below any full-screen creative that is up.
    strip->SetAsFirstSibling();
    Block(*strip, {0.15f, 0.16f, 0.2f, 1});
    Badge(*strip);
    Label(*strip, "headline", "This is a test banner.", 22, {0.5f, 0.5f}, {480, size.height}, {0, 0});
    return strip;
}

Node* MakeInterstitial(Node& overlay, std::function<void()> onClose) {
    if (auto* canvas = overlay.GetComponent<Canvas>()) canvas->Fit();
    Node* root = Fill(overlay, "Interstitial", kScrim);
    Badge(*root);
    Label(*root, "headline", "Test Ad interstitial", 40, {0.5f, 0.5f}, {600, 60}, {0, 40});
    Label(*root, "body", "This full-screen test ad stands in for a real one.", 22, {0.5f, 0.5f}, {600, 40}, {0, -20});
    // The offset is to the button's centre: 36 less half of 56 leaves a margin of 8 units to the
    // top and right edges.
    MakeButton(*root, "btnClose", "X", {1, 1}, {56, 56}, {-36, -36}, kControl, std::move(onClose));
    return root;
}

Node* MakeVideo(Node& overlay, const std::string& alertText, bool soundOn, VideoControls c) {
    if (auto* canvas = overlay.GetComponent<Canvas>()) canvas->Fit();
    Node* root = Fill(overlay, "Video", kScrim);
    Badge(*root);
    Label(*root, "headline", "Test Ad rewarded video", 36, {0.5f, 0.5f}, {600, 50}, {0, 60});
    Label(*root, "countdown", "", 28, {0.5f, 0.5f}, {400, 40}, {0, 0});
    Label(*root, "sound", soundOn ? "Sound on" : "Sound off", 18, {0, 0}, {140, 28}, {80, 24});
    MakeButton(*root, "btnSkip", "Skip", {1, 1}, {96, 48}, {-60, -34}, kControl, std::move(c.skip));
    Node* close = MakeButton(*root, "btnClose", "X", {1, 1}, {56, 56}, {-36, -36}, kControl, std::move(c.close));
    // Close shares the top right corner with Skip, so one of them is hidden at a time; SetEnded
    // swaps them.
    close->SetActive(false);
    MakeButton(*root, "btnCta", "Learn more", {0.5f, 0}, {220, 52}, {0, 50}, kAccent, std::move(c.callToAction));

    // Created after the controls so that it lies above them; while open, its fill keeps taps off
    // Skip and the call to action.
    Node* confirm = Fill(*root, "confirm", {0, 0, 0, 0.7f});
    Node* box = Child(*confirm, "box", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {520, 200}, {0, 0});
    Block(*box, {0.95f, 0.95f, 0.95f, 1});
    // Hangs on the confirm node rather than on the box, so that it is found directly under
    // "confirm".
    Label(*confirm, "text", alertText, 22, {0.5f, 0.5f}, {480, 80}, {0, 40}, Color::Black());
    // Two buttons 200 wide, centred 110 to either side, leave a gap of 20 between them.
    MakeButton(*confirm, "btnCloseVideo", "Close video", {0.5f, 0.5f}, {200, 52}, {-110, -50}, kControl,
           std::move(c.confirmClose));
    MakeButton(*confirm, "btnContinue", "Keep watching", {0.5f, 0.5f}, {200, 52}, {110, -50}, kAccent,
           std::move(c.confirmContinue));
    confirm->SetActive(false);
    return root;
}

// Rounds up, so that 0 appears when the time is really over: 4.2 shows 5, 0.3 shows 1, and a
// negative rest shows 0.
void SetCountdown(Node& video, float secondsLeft) {
    const int whole = static_cast<int>(std::ceil(std::max(0.0f, secondsLeft)));
    SetText(video.Find("countdown"), "Reward in " + std::to_string(whole) + " s");
}

void SetConfirmationOpen(Node& video, bool open) {
    if (Node* c = video.Find("confirm")) c->SetActive(open);
}

void SetEnded(Node& video) {
    SetText(video.Find("countdown"), "Reward earned");
    if (Node* s = video.Find("btnSkip")) s->SetActive(false);
    if (Node* c = video.Find("btnClose")) c->SetActive(true);
}

// Takes the node's own text first, then that of a child named "text", as buttons have. Null or a
// node without either gives an empty string.
std::string LabelText(const Node* node) {
    if (!node) return {};
    if (auto* t = node->GetComponent<Text>()) return t->text;
    if (Node* c = node->Find("text"))
        if (auto* t = c->GetComponent<Text>()) return t->text;
    return {};
}

} // namespace engine::sdk::detail::creative
