#pragma once
// A one-button message over whatever is open. Not a dialog of PopList: it closes no
// other dialog, and no dialog closes it. Takes the back key while it is up.
//
//   Node* n = Pop::CreatePanel("AlertPanel");
//   if (AlertPanel::Instance) AlertPanel::Instance->Show("Only the king ...");
//
// Without Show the template's own text stays ("Download failed. ...").
#include <string>

#include "engine/core/Component.h"

namespace engine {
class Node;
class Text;
}

class AlertPanel : public engine::Component {
public:
    static inline AlertPanel* Instance = nullptr;

    static constexpr const char* DefaultText = "Download failed. Please check your network and try again.";
    static constexpr const char* DescPath = "title/desc";
    static constexpr const char* ButtonPath = "title/btnPlay";

    engine::Node* UIParent = nullptr;        // layout root: the node carrying "title"
    engine::Text* descShowText = nullptr;    // "title/desc", found on first need

    // Sets the message; works right after creation, before the start step.
    void Show(const std::string& text);
    // Shows text in the panel that is up, or in a new one; nothing for an empty text.
    static void Notify(const std::string& text);
    // Destroys the panel (no click sound); the teardown removes the back-key entry.
    void OnClick();

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    bool FindDesc();
    std::string backKeyName_;
    bool registered_ = false;
};
