#pragma once
// The two switches of the live analysis, each under a preference key of its own (the
// settings record keeps its format): whether the table shows if the game can still be
// won (on unless switched off), and whether hints follow a known winning line (off
// unless switched on, so the hint's own search order stays the default).
class AnalysisSettings {
public:
    static constexpr const char* ShowOutlookKey = "AnalysisShowOutlook";
    static constexpr const char* HintsFollowLineKey = "AnalysisHintsFollowLine";

    static bool ShowOutlook();
    static void SetShowOutlook(bool on);
    static bool HintsFollowLine();
    static void SetHintsFollowLine(bool on);
};
