#pragma once
// The solver at the table: whether the game on the page can still be won, worked out on
// a thread of its own (analysis::Watcher) so that no frame waits for it, or where there
// are no threads (the browser) in slices of a few milliseconds a frame, the frames kept
// coming by a wake source while an analysis is pending.
//
// Every frame the page's model is compared with the table last seen; when it changed (a
// move, an undo, a redo, a draw, a restore) its position is handed to the worker, which
// calls off the analysis under way. Results are polled once a frame. A move along the
// known winning line needs no new analysis: the rest of the line wins from there.
//
// What the player gets from it: a mark beside the counters (winnable in n moves, cannot
// be won from here, thinking), a one-line explanation on a tap, a notice the first time
// the game becomes lost with "Undo to the last winnable point", hints that follow the
// line (a setting), and the demo that plays the line ("Show me how to win").
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "analysis/Watcher.h"
#include "solver/Position.h"
#include "solver/SolutionMove.h"
#include "table/model/TableModel.h"

class GamePage;
namespace engine {
class Button;
class Image;
class Node;
class Text;
}

class TableAnalysis {
public:
    enum class Status { Off, Thinking, Winnable, Lost, Unknown };
    static const char* StatusName(Status status);  // "off", "thinking", "winnable", "lost", "unknown"

    // Seconds between two moves of the demo (about three a second).
    static constexpr float DemoMoveTime = 0.33f;
    static constexpr float ExplainTime = 4.0f;
    static constexpr size_t CacheSize = 512;

    // Tests change the worker's options here (a budget, a thread that fails to start).
    static inline std::function<void(analysis::WatcherOptions&)> adjustOptions;
    // The analysis in slices on the game's thread even where threads run (--analysis-slices).
    static inline bool inSlices = false;

    // Reads the two settings; starts the worker when either wants it. A worker that
    // cannot start turns the features off with one log line.
    explicit TableAnalysis(GamePage& page);
    // Stops the worker at once (the analysis under way is called off at its next slice).
    ~TableAnalysis();
    TableAnalysis(const TableAnalysis&) = delete;
    TableAnalysis& operator=(const TableAnalysis&) = delete;

    // Once a frame: the table handed over when it changed, results taken in, the undo
    // walk and the demo moved on, the mark kept up to date.
    void Update();

    Status Current() const { return status_; }
    // The known winning line from the table as it is now; null when none is known.
    const std::vector<solver::SolutionMove>* Line() const;
    // Waits (blocking: for the headless protocol, never on a frame) until the analysis
    // of the table now, and the search of the undo walk, have ended, or `seconds` passed.
    // False when the time ran out.
    bool WaitCurrent(double seconds);
    // {"status": ..., "moves": n, "next": "c2>f0", "notice": bool, "demo": bool, ...}
    nlohmann::json Describe() const;

    // The hint button with "Hints follow a winning line" on: shows the line's next move
    // through the hint display. False (nothing shown) when no line is known.
    bool ShowLineHint();

    // "Undo to the last winnable point": finds the latest position along the journal that
    // is proved winnable (analysing positions as needed) and takes the moves since back by
    // ordinary undos.
    void UndoToWinnable();
    bool Undoing() const { return walkSearching_ || walkTarget_ >= 0; }
    void KeepPlaying();
    // The one-line explanation of the mark (a tap on it).
    void Explain();
    std::string ExplainText() const;

    // The pause dialog's button: its label, and whether it can start the demo.
    bool DemoOffered(std::string& label) const;
    bool StartDemo();
    void StopDemo();
    bool DemoRunning() const { return demo_; }

    bool WorkerRunning() const { return watcher_ && watcher_->Running(); }
    // The number of positions handed to the worker (tests: moves during an analysis).
    uint64_t Posted() const { return posted_; }
    // Benchmarks: every table is analysed afresh, none answered from what is known.
    void ForgetVerdicts() { known_.clear(); }

private:
    struct Known {
        solver::Position position;
        analysis::Outlook outlook = analysis::Outlook::Unknown;
        std::vector<solver::SolutionMove> line;
    };

    void TakeReport(analysis::Report& report);
    void TakeReports();
    // For the engine's resting loop: in slices every frame while a verdict is pending; on
    // a thread a look now and then for its result; the demo's next move; the explanation
    // going.
    double SecondsToWake() const;
    static constexpr double kThreadPoll = 0.05;
    // Compares the model with the table last seen; on a change works out what is known.
    void CheckTable();
    const Known* Find(const solver::Position& position) const;
    void Remember(const solver::Position& position, analysis::Outlook outlook, std::vector<solver::SolutionMove> line);
    void SetStatus(Status status, std::vector<solver::SolutionMove> line = {});
    void WalkOn();
    void StopWalk();
    void UpdateDemo();
    void BuildNodes();
    void Refresh();

    GamePage& page_;
    bool show_ = true;      // "Show whether the game can still be won"
    bool hints_ = false;    // "Hints follow a winning line"
    std::unique_ptr<analysis::Watcher> watcher_;
    int wakeId_ = 0;

    // The table last seen, and what is known about it.
    bool seen_ = false;
    table::TableModel table_;
    int passes_ = -1;
    int draw_ = 1;
    bool positionOk_ = false;
    solver::Position position_;
    uint64_t ticket_ = 0;
    Status status_ = Status::Off;
    std::vector<solver::SolutionMove> line_;
    bool faultLogged_ = false;
    uint64_t posted_ = 0;

    std::map<uint64_t, solver::Position> asked_;  // positions handed over, by ticket
    std::deque<Known> known_;                     // verdicts by full position, newest last

    bool noticeShown_ = false;  // the first loss of this game has had its notice

    // The undo walk: the positions along the journal, newest last, and the one searched.
    bool walkSearching_ = false;
    std::vector<solver::Position> walkPositions_;
    std::vector<bool> walkValid_;
    int walkIndex_ = -1;
    uint64_t walkTicket_ = 0;
    int walkTarget_ = -1;   // the journal length to undo back to
    size_t walkJournal_ = 0; // the journal length the walk expects now

    bool demo_ = false;
    float demoWait_ = 0;

    engine::Node* root_ = nullptr;
    engine::Node* mark_ = nullptr;
    engine::Text* markText_ = nullptr;
    engine::Image* markDot_ = nullptr;
    engine::Node* explain_ = nullptr;
    engine::Text* explainText_ = nullptr;
    float explainLeft_ = 0;
    engine::Node* notice_ = nullptr;
    engine::Node* demoMask_ = nullptr;
    Status shown_ = Status::Off;
    size_t shownMoves_ = 0;
    bool refreshed_ = false;
};
