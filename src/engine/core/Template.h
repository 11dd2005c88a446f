#pragma once
// Templates (prefabs) and scenes are JSON node trees:
//
//   { "name": "PausePop", "active": true, "tag": "Game", "layer": 5, "persistent": false,
//     "position": [x, y, z], "rotation": [x, y, z], "scale": [x, y, z],
//     "rect": { "anchorMin": [0, 0], "anchorMax": [1, 1], "pivot": [0.5, 0.5],
//               "size": [w, h], "pos": [x, y] },
//     "components": [ { "type": "Image", "sprite": "GameScreen/bg", ... } ],
//     "children": [ ... ],
//     "template": "OtherPrefab" }            // an instance of another template
//
// A scene file is { "nodes": [ ... ] }. Component settings go to the component's
// Configure; the type name picks the factory registered in ComponentRegistry.
#include <functional>
#include <map>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/Node.h"

namespace engine {

class Component;
class Node;

class ComponentRegistry {
public:
    using Factory = std::function<Component&(Node&)>;
    static void Register(const std::string& type, Factory factory);
    template <class T>
    static void Register(const std::string& type) {
        Register(type, [](Node& n) -> Component& { return n.AddComponent<T>(); });
    }
    static const Factory* Find(const std::string& type);
    static std::vector<std::string> Types();
};

class Template {
public:
    Template(std::string name, nlohmann::json tree) : name_(std::move(name)), tree_(std::move(tree)) {}
    const std::string& Name() const { return name_; }
    const nlohmann::json& Tree() const { return tree_; }
    // Builds the tree under parent (null: top level of the scene). Awake runs once the
    // whole tree exists. Returns the new root, or null when the template is malformed.
    Node* Instantiate(Node* parent = nullptr) const;

private:
    std::string name_;
    nlohmann::json tree_;
};

// Template files are read from <assets>/Prefabs/<name>.json, scenes from
// <assets>/Scenes/<name>.json; both are cached after the first read.
class Templates {
public:
    static std::shared_ptr<const Template> Load(const std::string& name);
    static std::vector<std::string> LoadedNames();
    static void ClearCache();
    // Builds the nodes of a scene file at the top level; false when it does not exist.
    static bool LoadScene(const std::string& name);
    // Builds one node (and its subtree) from its JSON description.
    static Node* Build(const nlohmann::json& desc, Node* parent);
};

} // namespace engine
