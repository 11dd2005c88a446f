/*
 * Creates nodes in a fixed starting state and attaches click handlers to buttons. AddGo resolves
 * layer names through NameToLayer and treats its -1 as "keep the inherited layer and warn".
 */
#include "screens/Extension.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/ui/Button.h"

int Extension::NameToLayer(const std::string& layerName) {
    if (layerName == "Default") return 0;
    if (layerName == "UI") return 5;
    return -1;
}

engine::Node* Extension::AddGo(engine::Node* parent, const std::string& name, const std::string& layerName) {
    engine::Node* go = parent ? parent->CreateChild(name) : engine::Engine::Get().CreateNode(name);
    go->tag = "Game";
    // A top-level node has nothing to inherit and starts from 0, so an unknown name leaves it on
    // the same layer as "Default".
    int layer = parent ? parent->layer : 0;
    if (!layerName.empty()) {
        const int named = NameToLayer(layerName);
        if (named >= 0) layer = named;
        else engine::Log::Warning("AddGo " + name + ": unknown layer " + layerName);
    }
    go->layer = layer;
    go->SetLocalPosition({0, 0, 0});
    go->SetLocalEulerAngles({0, 0, 0});
    go->SetLocalScale({1, 1, 1});
    return go;
}

void Extension::AddListener(engine::Button* button, std::function<void()> handler, bool clear) {
    if (!button) {
        engine::Log::Error("AddListener: no button");
        return;
    }
    // With clear at its default, binding the same button twice leaves one handler, not two.
    if (clear) button->onClick.RemoveAllListeners();
    button->onClick.AddListener(std::move(handler));
}
