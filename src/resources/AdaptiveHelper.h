#pragma once
// Adapts the node it sits on to screens wider or narrower than the 5:3 design.
#include "engine/core/Component.h"

enum class SetScaleType { None = 0, OnlyWidth = 1, OnlyHeight = 2, All = 3 };

class AdaptiveHelper : public engine::Component {
public:
    bool IsSetSize = false;
    bool IsSetAnchoredPosition = false;
    ::SetScaleType SetScaleType = ::SetScaleType::None;
    bool IsSetWith3DObject = false;

    void Start() override;
    void Configure(const nlohmann::json& j) override;

    // Measures the screen once per run (the first helper to start does it).
    static void MeasureScreen(int widthPixels, int heightPixels);
};
