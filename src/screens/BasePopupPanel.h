#pragma once
// Base of panels that are not dialogs of PopList (the more-games panel): they keep their
// own back-key entry and decide themselves what showing and hiding mean.
#include <string>

#include "engine/core/Component.h"

class BasePopupPanel : public engine::Component {
public:
    virtual void Show() {}
    virtual void Hide() {}
    virtual bool OnBackKeyPressed(const std::string& /*key*/) { return false; }
};
