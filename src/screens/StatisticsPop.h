#pragma once
// The statistics screen, opened from the home page's statistics board: for one draw mode
// the figures worked out from the game history, a chart of its last 50 games (one bar
// per game, its height the time taken; a won game is a solid green bar, a lost one a
// hollow red frame, an abandoned one a hollow grey frame, so colour is never the only
// tell), and the daily deals' calendar of the last 30 days with the daily streak.
//
//   | control                | handler             | effect                            |
//   |------------------------|---------------------|-----------------------------------|
//   | "tabs/onecardText"     | OnOneCardRelease    | click; draw one; Refresh          |
//   | "tabs/threecardText"   | OnThreeCardsRelease | click; draw three; Refresh        |
//   | "btnClose"             | OnCloseRelease      | click; close                      |
//   | back key               | OnBackKeyPressed    | as close                          |
//
// Figure texts sit at "figures/<name>Text"; the chart's bars are made under
// "chart/bars" as "bar0".. (oldest first), the calendar's days under "daily/calendar"
// as "day0".. (oldest first, the last is today).
#include <optional>
#include <string>

#include "screens/Pop.h"
#include "table/values/Modes.h"

namespace engine {
class Node;
class Text;
}

class StatisticsPop : public PopOf<StatisticsPop> {
public:
    static constexpr const char* TemplateName = "StatisticsPop";
    static constexpr int ChartGames = 50;
    static constexpr int CalendarDays = 30;

    table::DrawMode cardMode = table::DrawMode::One;  // the draw mode shown

    void Initialize() override;
    void Show(bool autoClose) override;
    bool OnBackKeyPressed(const std::string& key) override;

    void OnOneCardRelease();
    void OnThreeCardsRelease();
    void OnCloseRelease();

    // Every figure, the chart and the calendar from the shared history.
    void Refresh();

    // "-" for a figure there is nothing to show for yet.
    static std::string FigureText(const std::optional<int>& value);
    static std::string TimeText(const std::optional<int>& seconds);
    // "3 days", "1 day", "0 days".
    static std::string DaysText(int days);

private:
    void SetText(const std::string& name, const std::string& text);
    void RefreshTabs();
    void RefreshChart();
    void RefreshDaily();
    engine::Node* root() const;
};
