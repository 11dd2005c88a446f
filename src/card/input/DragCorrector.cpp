/*
 * Works out the drag threshold from the screen density and hands it to the input system in Start,
 * so settings must be configured before then.
 */
#include "card/input/DragCorrector.h"

#include <nlohmann/json.hpp>

#include "engine/core/Screen.h"
#include "engine/input/Input.h"

int DragCorrector::Threshold(float dpi, int baseTH, int basePPI) {
    // Written as !(dpi > 0) so that a NaN density also gives 0; the basePPI test prevents a
    // division by zero.
    if (basePPI <= 0 || !(dpi > 0)) return 0;
    const long long ppi = dpi > 1e6f ? 1000000 : static_cast<long long>(dpi);
    return static_cast<int>(ppi * baseTH / basePPI);
}

void DragCorrector::Start() {
    dragTH = Threshold(engine::Screen::dpi, baseTH, basePPI);
    engine::Input::SetPixelDragThreshold(dragTH);
}

void DragCorrector::Configure(const nlohmann::json& j) {
    if (auto it = j.find("baseTH"); it != j.end() && it->is_number_integer()) baseTH = it->get<int>();
    if (auto it = j.find("basePPI"); it != j.end() && it->is_number_integer()) basePPI = it->get<int>();
}
