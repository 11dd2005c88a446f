// libFuzzer entry: the step record text of the undo journal.
#include <string_view>

#include "FuzzCheck.h"
#include "journal/StepAction.h"

// Refused text passes. Accepted text need not come back letter for letter: its first ToString form
// is the reference, which must read as an equal record and write out the same again.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    if (auto step = StepAction::StringToStepAction(text)) {
        const std::string again = step->ToString();
        FUZZ_CHECK(StepAction::StringToStepAction(again) == step, "a step record does not read back");
        FUZZ_CHECK(StepAction::StringToStepAction(again)->ToString() == again, "a step record writes two ways");
    }
    return 0;
}
