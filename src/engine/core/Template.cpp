/*
 * Turns JSON descriptions into live node trees. Load and LoadScene read a file through one shared
 * cache, and BuildNode then walks the parsed tree, creating each node, applying its fields,
 * attaching components through the registered factories and recursing into children. A description
 * that names another template builds that one first and lays its own settings on top. The public
 * entry points wrap the whole build in BeginInstantiate and EndInstantiate, so component types
 * must be registered before anything is built.
 */
#include "engine/core/Template.h"

#include <filesystem>

#include "engine/core/Assets.h"
#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"

namespace engine {
namespace {

// Held inside a function so that the map exists at the first call, even when a registration runs
// during static initialisation.
std::map<std::string, ComponentRegistry::Factory>& Factories() {
    static std::map<std::string, ComponentRegistry::Factory> f;
    return f;
}

std::map<std::string, std::shared_ptr<const Template>>& Cache() {
    static std::map<std::string, std::shared_ptr<const Template>> c;
    return c;
}

// Overwrites only the elements that the array supplies as numbers, so callers preload out with the
// current values. With out {0.5, 0.5}, the array [5] leaves {5, 0.5} and still returns true.
bool ReadVec(const nlohmann::json& j, const char* key, float* out, int n) {
    auto it = j.find(key);
    if (it == j.end() || !it->is_array()) return false;
    for (int i = 0; i < n && i < static_cast<int>(it->size()); ++i)
        if ((*it)[i].is_number()) out[i] = (*it)[i].get<float>();
    return true;
}

// Touches only what the description names with the right type, which lets an instance override
// part of its template. A persistent value of false does not undo a true one set by the template.
void ApplyNodeFields(Node& n, const nlohmann::json& d) {
    if (auto it = d.find("name"); it != d.end() && it->is_string()) n.name = it->get<std::string>();
    if (auto it = d.find("tag"); it != d.end() && it->is_string()) n.tag = it->get<std::string>();
    if (auto it = d.find("layer"); it != d.end() && it->is_number_integer()) n.layer = it->get<int>();
    // Top-level scene objects that live for the whole run.
    if (auto it = d.find("persistent"); it != d.end() && it->is_boolean() && it->get<bool>()) n.DontDestroyOnLoad();
    if (auto it = d.find("rect"); it != d.end() && it->is_object()) {
        n.EnableRect();
        // Rect() is read-only, so the edits go into a copy that is handed back through the
        // setters.
        RectData r = n.Rect();
        float v[2];
        v[0] = r.anchorMin.x; v[1] = r.anchorMin.y;
        if (ReadVec(*it, "anchorMin", v, 2)) r.anchorMin = {v[0], v[1]};
        v[0] = r.anchorMax.x; v[1] = r.anchorMax.y;
        if (ReadVec(*it, "anchorMax", v, 2)) r.anchorMax = {v[0], v[1]};
        v[0] = r.pivot.x; v[1] = r.pivot.y;
        if (ReadVec(*it, "pivot", v, 2)) r.pivot = {v[0], v[1]};
        v[0] = r.sizeDelta.x; v[1] = r.sizeDelta.y;
        if (ReadVec(*it, "size", v, 2)) r.sizeDelta = {v[0], v[1]};
        n.SetAnchors(r.anchorMin, r.anchorMax);
        n.SetPivot(r.pivot);
        n.SetSizeDelta(r.sizeDelta);
        float p[2] = {0, 0};
        if (ReadVec(*it, "pos", p, 2)) n.SetAnchoredPosition({p[0], p[1]});
    }
    float v3[3];
    Vec3 lp = n.LocalPosition();
    v3[0] = lp.x; v3[1] = lp.y; v3[2] = lp.z;
    // Comes after the rect block: on a rect node a "position" is converted to an anchored position
    // and so replaces "pos".
    if (ReadVec(d, "position", v3, 3)) n.SetLocalPosition({v3[0], v3[1], v3[2]});
    Vec3 e = n.LocalEulerAngles();
    v3[0] = e.x; v3[1] = e.y; v3[2] = e.z;
    if (ReadVec(d, "rotation", v3, 3)) n.SetLocalEulerAngles({v3[0], v3[1], v3[2]});
    Vec3 s = n.LocalScale();
    v3[0] = s.x; v3[1] = s.y; v3[2] = s.z;
    if (ReadVec(d, "scale", v3, 3)) n.SetLocalScale({v3[0], v3[1], v3[2]});
}

void AddComponents(Node& n, const nlohmann::json& d) {
    auto it = d.find("components");
    if (it == d.end() || !it->is_array()) return;
    for (auto& cd : *it) {
        // Entries without a string type are skipped silently, while an unknown type is logged;
        // neither stops the remaining components.
        if (!cd.is_object() || !cd.contains("type") || !cd["type"].is_string()) continue;
        const std::string type = cd["type"].get<std::string>();
        const auto* f = ComponentRegistry::Find(type);
        if (!f) {
            Log::Error("unknown component type '" + type + "' on node " + n.Path());
            continue;
        }
        Component& c = (*f)(n);
        try {
            // A component whose settings throw stays attached with whatever it had taken in by
            // then, and "enabled" below still applies to it.
            c.Configure(cd);
        } catch (const std::exception& e) {
            Log::Error("bad settings for " + type + " on " + n.Path() + ": " + e.what());
        }
        if (auto en = cd.find("enabled"); en != cd.end() && en->is_boolean()) c.SetEnabled(en->get<bool>());
    }
}

Node* BuildInto(const nlohmann::json& d, Node* parent, int depth);

Node* BuildNode(const nlohmann::json& d, Node* parent, int depth) {
    // Depth grows with each child level and each template step, so a template that includes itself
    // stops at 65 instead of recursing forever. A child that returns null is dropped while its
    // parent is still built.
    if (!d.is_object() || depth > 64) return nullptr;
    Node* n = nullptr;
    if (auto t = d.find("template"); t != d.end() && t->is_string()) {
        // The local shared pointer keeps the tree alive while it is being walked, even if the
        // cache is cleared meanwhile.
        auto tpl = Templates::Load(t->get<std::string>());
        if (!tpl) return nullptr;
        n = BuildInto(tpl->Tree(), parent, depth + 1);
        if (!n) return nullptr;
    } else {
        n = Engine::Get().CreateNode("Node", parent);
        // A child under a rect parent gets rect data even when its description has no "rect" key.
        if (parent && parent->HasRect()) n->EnableRect();
    }
    // For an instance, these steps run a second time on the template's root: fields overwrite, but
    // components and children are added to those the template already made.
    ApplyNodeFields(*n, d);
    // Set before the components below are attached, so they join a node already in the state the
    // description asks for.
    if (auto it = d.find("active"); it != d.end() && it->is_boolean()) n->SetActive(it->get<bool>());
    AddComponents(*n, d);
    if (auto it = d.find("children"); it != d.end() && it->is_array())
        for (auto& cd : *it) BuildInto(cd, n, depth + 1);
    return n;
}

Node* BuildInto(const nlohmann::json& d, Node* parent, int depth) { return BuildNode(d, parent, depth); }

} // namespace

void ComponentRegistry::Register(const std::string& type, Factory factory) { Factories()[type] = std::move(factory); }

// The pointer stays valid while further types are registered, because map entries do not move.
const ComponentRegistry::Factory* ComponentRegistry::Find(const std::string& type) {
    auto& f = Factories();
    auto it = f.find(type);
    return it == f.end() ? nullptr : &it->second;
}

std::vector<std::string> ComponentRegistry::Types() {
    std::vector<std::string> out;
    for (auto& [k, v] : Factories()) out.push_back(k);
    return out;
}

Node* Template::Instantiate(Node* parent) const {
    Engine::Get().BeginInstantiate();
    Node* n = BuildNode(tree_, parent, 0);
    Engine::Get().EndInstantiate();
    if (!n) Log::Error("template could not be built: " + name_);
    return n;
}

Node* Templates::Build(const nlohmann::json& desc, Node* parent) {
    Engine::Get().BeginInstantiate();
    Node* n = BuildNode(desc, parent, 0);
    Engine::Get().EndInstantiate();
    return n;
}

// Only successes are cached, so a missing or malformed file is read again on the next request.
static std::shared_ptr<const Template> LoadFile(const std::string& key, const std::string& path) {
    auto& cache = Cache();
    if (auto it = cache.find(key); it != cache.end()) return it->second;
    auto text = Assets::ReadText(path);
    if (!text) return nullptr;
    // The final false turns exceptions off, so bad JSON comes back as a discarded value.
    auto tree = nlohmann::json::parse(*text, nullptr, false);
    if (tree.is_discarded() || !tree.is_object()) {
        Log::Error("malformed template file: " + path);
        return nullptr;
    }
    auto t = std::make_shared<const Template>(key, std::move(tree));
    cache[key] = t;
    return t;
}

std::shared_ptr<const Template> Templates::Load(const std::string& name) {
    // "Prefabs/PausePop" and "PausePop" name the same template.
    std::string n = name.rfind("Prefabs/", 0) == 0 ? name.substr(8) : name;
    // Refusing ".." keeps the path from climbing out of the Prefabs folder.
    if (n.empty() || n.find("..") != std::string::npos) return nullptr;
    return LoadFile(n, Assets::Path("Prefabs/" + n + ".json"));
}

std::vector<std::string> Templates::LoadedNames() {
    std::vector<std::string> out;
    for (auto& [k, v] : Cache())
        if (k.rfind("scene:", 0) != 0) out.push_back(k);
    return out;
}

void Templates::ClearCache() { Cache().clear(); }

bool Templates::LoadScene(const std::string& name) {
    if (name.empty() || name.find("..") != std::string::npos) return false;
    // The "scene:" prefix keeps a scene and a template of the same name apart in the shared cache;
    // LoadedNames filters on it.
    auto t = LoadFile("scene:" + name, Assets::Path("Scenes/" + name + ".json"));
    if (!t) return false;
    auto it = t->Tree().find("nodes");
    if (it == t->Tree().end() || !it->is_array()) return false;
    Engine::Get().BeginInstantiate();
    // Results are ignored, so a node that cannot be built is left out and the load still reports
    // true.
    for (auto& d : *it) BuildNode(d, nullptr, 0);
    Engine::Get().EndInstantiate();
    return true;
}

} // namespace engine
