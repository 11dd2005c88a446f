#pragma once
// One record of the undo journal: which pile the cards left, which they reached,
// how many moved, and the two facts undo cannot see on the table afterwards.
// Pile codes: -2 stock, -1 waste, 0..6 tableau columns, 7..10 foundations.
#include <optional>
#include <string>
#include <string_view>

class StepAction {
public:
    bool IsResetWashedList = false; // the step recycled the whole waste into the stock
    int From = -2;                  // pile code the cards left
    int To = -2;                    // pile code the cards reached
    bool PreCardIsBack = false;     // a face-down card was left on top of column From and turned up
    int CardCount = 0;              // number of cards that moved

    // The stored element name and the members in the order they are stored.
    static constexpr const char* XmlName = "StepAction";
    template <class Self, class V>
    static void Members(Self& s, V&& v) {
        v("IsResetWashedList", s.IsResetWashedList);
        v("From", s.From);
        v("To", s.To);
        v("PreCardIsBack", s.PreCardIsBack);
        v("CardCount", s.CardCount);
    }

    // "From_To_CardCount_PreCardIsBack_IsResetWashedList", e.g. "-2_-1_1_False_False".
    std::string ToString() const;
    // Reads the five-field form and the older four-field one (without the recycle flag,
    // which is then inferred). Empty when a field is missing or not a number/boolean.
    static std::optional<StepAction> StringToStepAction(std::string_view text);

    bool operator==(const StepAction&) const = default;
};
