/*
 * Gives the node a rectangle if it has none, then centres it and sizes it to the design screen.
 */
#include "engine/ui/Canvas.h"

#include "engine/core/Node.h"
#include "engine/core/Screen.h"

namespace engine {

void Canvas::Fit() {
    Node* n = node();
    if (!n) return;
    if (!n->HasRect()) n->EnableRect();
    n->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    n->SetPivot({0.5f, 0.5f});
    n->SetSizeDelta(Screen::DesignSize());
    n->SetAnchoredPosition({0, 0});
}

} // namespace engine
