/*
 * Gives the dialogs their shared steps: registering their component types, finding and binding
 * parts of a template, and reaching sound and ads. Lookups go through FindNode, which logs a
 * missing node, so Bind and FindText add a line only when the node exists but lacks the component.
 * The sound and ad steps do nothing while their singleton is null.
 */
#include "screens/DialogComponents.h"

#include "ads/ADController.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Random.h"
#include "engine/core/Template.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "screens/Extension.h"
#include "screens/GameOverPop.h"
#include "screens/GameRoot.h"
#include "screens/KeysPop.h"
#include "screens/NewGamePop.h"
#include "screens/PausePop.h"
#include "screens/RatePop.h"
#include "screens/ResetPop.h"
#include "screens/WinPop.h"

void RegisterDialogComponents() {
    // The string is the name under which a template refers to the component, so renaming one means
    // changing the templates too.
    engine::ComponentRegistry::Register<PausePop>("PausePop");
    engine::ComponentRegistry::Register<NewGamePop>("NewGamePop");
    engine::ComponentRegistry::Register<GameOverPop>("GameOverPop");
    engine::ComponentRegistry::Register<WinPop>("WinPop");
    engine::ComponentRegistry::Register<ResetPop>("ResetPop");
    engine::ComponentRegistry::Register<RatePop>("RatePop");
    engine::ComponentRegistry::Register<KeysPop>("KeysPop");
}

namespace dialogs {

engine::Node* FindNode(engine::Node* root, const std::string& path) {
    engine::Node* n = root ? root->Find(path) : nullptr;
    // A null root is accepted and logged as "?".
    if (!n) engine::Log::Error("dialog " + (root ? root->name : std::string("?")) + ": no node " + path);
    return n;
}

engine::Button* Bind(engine::Node* root, const std::string& path, std::function<void()> handler) {
    engine::Node* n = FindNode(root, path);
    // Past this point root cannot be null, since FindNode would have returned null; the log line
    // below relies on that.
    if (!n) return nullptr;
    auto* button = n->GetComponent<engine::Button>();
    if (!button) {
        engine::Log::Error("dialog " + root->name + ": " + path + " is not a button");
        return nullptr;
    }
    Extension::AddListener(button, std::move(handler));
    return button;
}

engine::Text* FindText(engine::Node* root, const std::string& path) {
    engine::Node* n = FindNode(root, path);
    auto* text = n ? n->GetComponent<engine::Text>() : nullptr;
    // Testing n avoids a second log line for a missing node and also guarantees that root can be
    // dereferenced.
    if (n && !text) engine::Log::Error("dialog " + root->name + ": " + path + " has no text");
    return text;
}

void Click() {
    if (GameRoot::Instance) GameRoot::Instance->PlayButtonClick();
}

void PlayOneShot(const std::string& sound) {
    if (GameRoot::Instance) GameRoot::Instance->PlayOneShot(sound);
}

void Banner(bool show) {
    if (ADController::Init) ADController::Init->LoadLevelCheck(show, engine::sdk::AdPosition::Bottom);
}

void FullScreenPoint() {
    if (ADController::Init) ADController::Init->RefreshFullAd(1);
}

// Chance(30) is true for rolls 0 to 29, 30 of 100; a threshold of 0 or less never passes and 100
// or more always does.
bool Chance(int threshold) { return engine::Random::Range(0, 100) < threshold; }

} // namespace dialogs
