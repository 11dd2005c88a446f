#pragma once
// The on-screen log panel behind Debugger::EnableScreenOutput: a persistent canvas
// whose "Output" column shows at most one new queued line per frame, scrolled so
// that the newest lines stay visible.
#include <deque>
#include <string>

#include "diagnostics/Debugger.h"
#include "engine/core/Component.h"

namespace engine { class Node; }

namespace QuennUtilities {

struct MessageBody {
    std::string Content;
    Debugger::LogLevel level = Debugger::LogLevel::Debug;
};

class DebuggerScreen : public engine::Component {
public:
    static DebuggerScreen* Instance();
    static void Enable();
    static void Disable();

    // Reference height of the panel's canvas, design units.
    static constexpr float kReferenceHeight = 480;
    static constexpr float kLineHeight = 18;

    void Enqueue(MessageBody m) { _queue.push_back(std::move(m)); }
    void Update() override;
    void OnDestroy() override;

    engine::Node* Output = nullptr;
    float _totalHeight = 0;
    std::deque<MessageBody> _queue;
};

} // namespace QuennUtilities
