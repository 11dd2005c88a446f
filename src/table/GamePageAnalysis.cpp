// The page's side of the live analysis (TableAnalysis.h): the demo as the pause dialog
// asks for it. The analysis itself lives in TableAnalysis.
#include "table/GamePage.h"
#include "table/TableAnalysis.h"

GamePage::GamePage() = default;
GamePage::~GamePage() = default;

bool GamePage::DemoOffered(std::string& label) const {
    if (!analysis) return TableScreen::DemoOffered(label);
    return analysis->DemoOffered(label);
}

bool GamePage::StartDemo() { return analysis && analysis->StartDemo(); }
