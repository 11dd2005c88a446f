/*
 * Holds the first click back until the countdown decides what it was: a second click in time
 * raises OnDoubleClicked, otherwise Update raises OnClick.
 */
#include "card/input/ButtonDouble.h"

#include <nlohmann/json.hpp>

#include "card/input/ButtonDrag.h"
#include "engine/core/Node.h"
#include "engine/time/Time.h"
#include "engine/ui/Button.h"

void ButtonDouble::Awake() {
    if (auto* button = node()->GetComponent<engine::Button>()) button->onClick.AddListener([this] { OnBtnClick(); });
}

void ButtonDouble::OnBtnClick() {
    if (pending) {
        // Cleared before the handler runs, so a click raised from inside it starts a new tap.
        pending = false;
        if (countdown > 0 && OnDoubleClicked) OnDoubleClicked();
        return;
    }
    pending = true;
    countdown = CheckDoubleTime;
}

void ButtonDouble::Update() {
    // Runs on below 0 while idle; the next first click sets it afresh.
    countdown -= engine::Time::deltaTime;
    if (countdown > 0 || !pending) return;
    pending = false;
    if (OnClick) OnClick(ButtonDrag::PointerDesignPos());
}

void ButtonDouble::Configure(const nlohmann::json& j) {
    if (auto it = j.find("CheckDoubleTime"); it != j.end() && it->is_number()) {
        CheckDoubleTime = it->get<float>();
        countdown = CheckDoubleTime;
    }
}
