#pragma once
// A spinner over everything while the game waits (the winnable-deal download). While
// it is loading the back key is swallowed. The spinner turns clockwise once a second on
// real time, so it keeps turning whatever Time::timeScale is.
//
//   Pop::CreatePanel("LoadPanel");
//   LoadPanel::Instance->StartLoading();
//   ... LoadPanel::Instance->EndLoading();   // stops, unregisters, destroys the panel
#include "engine/core/Component.h"

namespace engine { class Node; }

class LoadPanel : public engine::Component {
public:
    static inline LoadPanel* Instance = nullptr;
    static constexpr const char* BackKeyName = "LoadingPanel";

    // The spinning icon. Template setting "LoadingTranform": a path below the panel.
    engine::Node* LoadingTranform = nullptr;

    void StartLoading();
    void EndLoading();
    bool IsLoading() const { return registered_; }

    void Awake() override;
    void OnDestroy() override;
    void Configure(const nlohmann::json& settings) override;

private:
    std::string spinnerPath_;
    int spinTween_ = 0;
    bool registered_ = false;
};
