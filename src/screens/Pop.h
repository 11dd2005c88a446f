#pragma once
// Base of the in-game and home dialogs. A dialog is made from its template by name,
// shows itself over the page, takes the back key while on top and destroys itself
// when it closes. Showing a dialog closes the dialogs that were open before it.
//
// Life of a dialog:
//
//   | step                   | what happens                                             |
//   |------------------------|----------------------------------------------------------|
//   | creation (Awake)       | Initialize: once, registers OnBackKeyPressed under the  |
//   |                        | node's name (time scale 1); the class binds its controls |
//   | Start                  | Show(true)                                               |
//   | Showup(autoClose)      | out of PopList if there; autoClose: Close() every dialog |
//   |                        | in PopList, newest first; appended; node activated       |
//   | Close (base)           | out of PopList, node deactivated, back-key entry gone,  |
//   |                        | node destroyed                                           |
//   | teardown (OnDestroy)   | out of PopList and off the back-key stack, whatever the  |
//   |                        | cause (Close, direct destroy, scene load)                |
//
// Derived classes keep their own static Instance: set it in Awake before calling
// Pop::Awake (PopOf<T> below does both), and clear it in OnDestroy.
// A node name already on the back-key stack makes Initialize fail: one error line, the
// rest of Initialize is skipped, nothing is thrown out of Awake.
#include <string>
#include <vector>

#include "engine/core/Component.h"

namespace engine { class Node; }

class Pop : public engine::Component {
public:
    // Open dialogs, oldest first.
    static inline std::vector<Pop*> PopList;

    // Creates the dialog from the template "Prefabs/" + name at the top level of the
    // current scene; it runs its own creation now and its start step later.
    static void PopPanel(const std::string& name);
    // The template's root at the top level, or null with one log line when there is no
    // such template. Also used for panels that are not dialogs (alert, loading panel).
    static engine::Node* CreatePanel(const std::string& name);

    // Layout root. Template setting "UIParent": a path below the dialog's node; without
    // it, the dialog's node itself.
    engine::Node* UIParent = nullptr;
    bool IsInitialize = false;
    bool _autoClose = true;

    // --- in this order -------------------------------------------------------------------
    // The base part runs once: registers the back key. Classes call it first.
    virtual void Initialize();
    void Start() override;
    void Update() override {}
    // Stores the flag and calls Showup; classes add their steps after it.
    virtual void Show(bool autoClose);
    virtual void Showup(bool autoClose);
    // Base: Close() and false. Every override returns false too.
    virtual bool OnBackKeyPressed(const std::string& key);
    virtual void Close();
    void OnDestroy() override;

    void Awake() override;
    void Configure(const nlohmann::json& settings) override;

    // The key this dialog registered under (its node's name).
    const std::string& BackKeyName() const { return backKeyName_; }

private:
    void Forget();
    std::string uiParentPath_;
    std::string backKeyName_;
    bool registered_ = false;
};

// A dialog class with its own static Instance (the one created last; null once gone).
template <class T>
class PopOf : public Pop {
public:
    static inline T* Instance = nullptr;
    void Awake() override {
        Instance = static_cast<T*>(this);
        Pop::Awake();
    }
    void OnDestroy() override {
        if (Instance == static_cast<T*>(this)) Instance = nullptr;
        Pop::OnDestroy();
    }
};
