#pragma once
// Whether a double click on a card sends it home. On unless the player turned it off;
// kept under a preference key of its own, beside the stored records, and flushed with
// the next save like every other choice.
class DoubleClickSetting {
public:
    static constexpr const char* Key = "DoubleClickHome";
    static bool IsOn();
    static void Set(bool on);
};
