#pragma once
// The rating request, from the home page's rate button and every third win. Not a
// dialog of PopList: it closes no other dialog and no dialog closes it. It takes the
// back key from its creation (under its node's name) until it is destroyed.
//
//   | control           | handler          | effect                                   |
//   |-------------------|------------------|------------------------------------------|
//   | "panel/btnOk"     | OnRateRelease    | IsRated; the store page; close           |
//   | "panel/btnCancel" | OnLaterRelease   | close                                    |
//   | back key          | OnBackKeyPressed | close; false                             |
//
// Close plays the click and destroys the dialog, so the buttons play no click of their own.
#include <string>

#include "engine/core/Component.h"

class RatePop : public engine::Component {
public:
    static inline RatePop* Instance = nullptr;

    void OnRateRelease();
    void OnLaterRelease();
    bool OnBackKeyPressed(const std::string& key);
    void Close();

    void Awake() override;
    void OnDestroy() override;

private:
    std::string backKeyName_;
    bool registered_ = false;
};
