#pragma once
// Small node and button helpers shared by the screens.
#include <functional>
#include <string>

namespace engine {
class Button;
class Node;
}

class Extension {
public:
    // A child named `name` under parent, tagged "Game", at the local origin with rotation
    // zero and scale one, on the named layer ("" or an unknown name: the parent's layer).
    // A null parent makes a top-level node.
    static engine::Node* AddGo(engine::Node* parent, const std::string& name, const std::string& layerName = "");
    // Binds handler to the button's click. clear drops the handlers code bound before.
    // A null button logs one line and does nothing.
    static void AddListener(engine::Button* button, std::function<void()> handler, bool clear = true);

    // Layer names AddGo knows: "Default" 0, "UI" 5. -1 for any other name.
    static int NameToLayer(const std::string& layerName);
};
