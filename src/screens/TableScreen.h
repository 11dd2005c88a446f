#pragma once
// What the dialogs and the application root ask of the table on screen, without
// knowing the game page: whether it is shown, storing the game, going back to it, and
// hiding it. The game page implements it; the screens sit below the page.
#include <string>

namespace engine { class Node; }

class TableScreen {
public:
    virtual ~TableScreen() = default;

    // The table of the current play scene (null when there is none), as the page that
    // implements it reports it.
    static TableScreen* Current() { return find_ ? find_() : nullptr; }
    static void SetFinder(TableScreen* (*find)()) { find_ = find; }
    // True while the game screen is shown; the application's save stores the table only then.
    static inline bool IsShown = false;

    // Captures the table into GameData and stores the record (GameDataSave).
    virtual void SaveTable() = 0;
    // Back to the table from a dialog: its node active, shown, the banner off.
    virtual void ReturnToTable() = 0;
    // The table's layout root, hidden behind a full-screen dialog.
    virtual engine::Node* TableLayout() const = 0;

    // The pause dialog's "Show me how to win": the button's label, and whether a winning
    // line is known to play; StartDemo plays it on the table (false: none known).
    virtual bool DemoOffered(std::string& label) const {
        label = "No winning line known";
        return false;
    }
    virtual bool StartDemo() { return false; }
    // The game was finished by the demo: played, not won.
    virtual bool FinishedByDemo() const { return false; }

private:
    static inline TableScreen* (*find_)() = nullptr;
};
