/*
 * Converts a journal step to and from fields joined by '_', a separator that cannot clash with the
 * minus sign of the negative pile codes. StringToStepAction reads back what ToString writes and
 * gives either a complete step or nothing.
 */
#include "journal/StepAction.h"

#include "engine/crypto/InvariantText.h"

#include <vector>

using engine::InvariantText::FormatBoolean;

std::string StepAction::ToString() const {
    std::string s = std::to_string(From);
    s += '_';
    s += std::to_string(To);
    s += '_';
    s += std::to_string(CardCount);
    s += '_';
    s += FormatBoolean(PreCardIsBack);
    s += '_';
    s += FormatBoolean(IsResetWashedList);
    return s;
}

std::optional<StepAction> StepAction::StringToStepAction(std::string_view text) {
    std::vector<std::string_view> parts;
    // Empty pieces are kept, so a field's index is its position in the text.
    for (std::size_t start = 0;;) {
        const std::size_t end = text.find('_', start);
        parts.push_back(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    if (parts.size() < 4) return std::nullopt;
    using namespace engine::InvariantText;
    const auto from = ParseInt32(parts[0]), to = ParseInt32(parts[1]), count = ParseInt32(parts[2]);
    const auto back = ParseBoolean(parts[3]);
    if (!from || !to || !count || !back) return std::nullopt;
    StepAction a;
    a.From = *from;
    a.To = *to;
    a.CardCount = *count;
    a.PreCardIsBack = *back;
    // Fields past the fifth are ignored. With only four, "-2_-2_0_False" gets the flag set, while
    // "-2_-1_1_False" does not.
    if (parts.size() >= 5) {
        const auto reset = ParseBoolean(parts[4]);
        if (!reset) return std::nullopt;
        a.IsResetWashedList = *reset;
    } else {
        // Four-field records predate the flag; a recycle was the only empty stock-to-stock step.
        a.IsResetWashedList = a.From == -2 && a.To == -2 && a.CardCount == 0;
    }
    return a;
}
