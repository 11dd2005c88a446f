/*
 * Shows log messages as text lines on a panel of their own. Enable builds the panel and publishes
 * its component through g_instance, which Disable clears again. In between, Update moves one
 * message per frame from _queue into a new child of Output, and _totalHeight carries the offset
 * for the next line.
 */
#include "diagnostics/DebuggerScreen.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Node.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"

namespace QuennUtilities {
namespace {
DebuggerScreen* g_instance = nullptr;
}

DebuggerScreen* DebuggerScreen::Instance() { return g_instance; }

void DebuggerScreen::Enable() {
    if (g_instance) return;
    engine::Node* panel = engine::Engine::Get().CreateNode("DebugLogPanel");
    panel->EnableRect();
    panel->DontDestroyOnLoad();
    panel->AddComponent<engine::Canvas>();
    engine::Node* output = panel->CreateChild("Output");
    output->SetAnchors({0, 0}, {1, 0});
    output->SetPivot({0.5f, 0});
    output->SetSizeDelta({-20, 0});
    auto& screen = panel->AddComponent<DebuggerScreen>();
    screen.Output = output;
    g_instance = &screen;
}

void DebuggerScreen::Disable() {
    if (!g_instance) return;
    engine::Node::Destroy(g_instance->node());
    // Cleared here already, so a following Enable builds a new panel.
    g_instance = nullptr;
}

void DebuggerScreen::Update() {
    if (_queue.empty() || !Output) return;
    MessageBody m = std::move(_queue.front());
    _queue.pop_front();
    // Lines stack downwards from the column's top; the column rises as it fills.
    engine::Node* line = Output->CreateChild("line");
    line->SetAnchors({0, 1}, {1, 1});
    line->SetPivot({0.5f, 1});
    line->SetSizeDelta({0, kLineHeight});
    line->SetLocalScale({1, 1, 1});
    auto& t = line->AddComponent<engine::Text>();
    t.text = m.Content;
    t.fontSize = 14;
    // Markup characters inside a message appear as typed.
    t.richText = false;
    t.color = Debugger::GetColor(m.level);
    // The offset is the height before this line: the third one lands at -36.
    line->SetAnchoredPosition({0, -_totalHeight});
    _totalHeight += kLineHeight;
    Output->SetSizeDelta({Output->SizeDelta().x, _totalHeight});
    Output->SetAnchoredPosition({0, std::max(0.0f, _totalHeight - kReferenceHeight)});
}

void DebuggerScreen::OnDestroy() {
    // After Disable and Enable the pointer may already name a newer screen, which must stay
    // published.
    if (g_instance == this) g_instance = nullptr;
}

} // namespace QuennUtilities
