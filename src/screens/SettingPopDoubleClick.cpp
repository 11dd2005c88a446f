// The settings dialog's row for the double click on a card.
#include "data/DoubleClickSetting.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "resources/ResourceDataBase.h"
#include "screens/Extension.h"
#include "screens/SettingPop.h"

// Called from Initialize. The node is kept even if it has no Button, so the tick can still be
// drawn although clicks do nothing.
void SettingPop::WireDoubleClick() {
    doubleClickBox = UIParent ? UIParent->Find("btnDoubleClick") : nullptr;
    auto* b = doubleClickBox ? doubleClickBox->GetComponent<engine::Button>() : nullptr;
    if (!b) {
        engine::Log::Warning("settings dialog: no button btnDoubleClick");
        return;
    }
    Extension::AddListener(b, [this] { OnDoubleClickToggle(); });
}

void SettingPop::OnDoubleClickToggle() {
    Click();
    // Stored first, because ShowDoubleClick reads the setting again.
    DoubleClickSetting::Set(!DoubleClickSetting::IsOn());
    ShowDoubleClick();
}

// Shows the state by swapping the box's sprite: "select_b" for on, "select_a" for off. Without the
// node or its Image nothing is drawn.
void SettingPop::ShowDoubleClick() {
    auto* image = doubleClickBox ? doubleClickBox->GetComponent<engine::Image>() : nullptr;
    if (image) image->SetSprite(ResourceDataBase::SpriteGet("Setting", DoubleClickSetting::IsOn() ? "select_b" : "select_a"));
}
