/*
 * Works out whether the game on the table can still be won and uses the winning line: for the mark
 * and the notice, for hints, for a demo that plays it and for an undo to a winnable point. Update
 * does one frame's work: it takes finished reports, compares the table with the one seen last,
 * posts a new position to the watcher, moves the undo walk and the demo on and refreshes the mark.
 * Tickets lead back to positions through asked_. The table's own search and the walk share the
 * verdicts in known_, while status_ and line_ describe the table seen last.
 */
#include "table/TableAnalysis.h"

#include <algorithm>
#include <chrono>
#include <limits>

#include "card/effects/ScaleEff.h"
#include "card/object/PokerCard.h"
#include "data/AnalysisSettings.h"
#include "data/GameData.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Template.h"
#include "engine/input/Input.h"
#include "engine/time/Time.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "resources/Config.h"
#include "screens/Extension.h"
#include "screens/GameRoot.h"
#include "screens/Pop.h"
#include "table/GamePage.h"
#include "table/model/MoveSearch.h"
#include "table/model/SolverPosition.h"

using analysis::Outlook;
using solver::MoveKind;
using solver::SolutionMove;

namespace {

constexpr const char* kTemplate = "TableAnalysis";
constexpr engine::Color kGreen{0.42f, 0.88f, 0.5f, 1};
constexpr engine::Color kRed{0.98f, 0.42f, 0.36f, 1};
constexpr engine::Color kGrey{0.72f, 0.74f, 0.72f, 1};
constexpr engine::Color kAmber{0.98f, 0.8f, 0.35f, 1};

// Has no default case, so a compiler can warn when an Outlook value is not handled; the last
// return covers a value outside the enum.
TableAnalysis::Status StatusOf(Outlook outlook) {
    switch (outlook) {
    case Outlook::Winnable: return TableAnalysis::Status::Winnable;
    case Outlook::Lost: return TableAnalysis::Status::Lost;
    case Outlook::Unknown: return TableAnalysis::Status::Unknown;
    }
    return TableAnalysis::Status::Unknown;
}

std::string Moves(size_t n) { return std::to_string(n) + (n == 1 ? " move" : " moves"); }

// A missing root, node or component gives null, so the template may lack a text and callers test
// the pointer.
engine::Text* TextAt(engine::Node* root, const std::string& path) {
    engine::Node* n = root ? root->Find(path) : nullptr;
    return n ? n->GetComponent<engine::Text>() : nullptr;
}

// The click sound comes before the handler. A missing button is logged and skipped, and the rest
// of the template keeps working.
void Bind(engine::Node* root, const std::string& path, std::function<void()> handler) {
    engine::Node* n = root ? root->Find(path) : nullptr;
    auto* b = n ? n->GetComponent<engine::Button>() : nullptr;
    if (!b) {
        engine::Log::Warning("analysis: no button " + path);
        return;
    }
    Extension::AddListener(b, [handler = std::move(handler)] {
        if (GameRoot::Instance) GameRoot::Instance->PlayButtonClick();
        handler();
    });
}

// The table's face-up run of a pile raised and taken into the hand, as the hint shows a
// source: a foundation's top card (no hint of the search ever starts there).
void PickUpFoundationTop(GamePage& page, int code) {
    auto* pile = page.PileOf(code);
    if (!pile || pile->empty()) return;
    PokerCard* card = pile->back();
    card->isChecking = true;
    card->SetCurrentDepth(card->CurrentDepth() + GamePage::LiftDepth);
    // Listed here so that CheckEffectSetFalse lowers the card again with the others raised by a
    // hint.
    page.checkedCardsList.push_back(card);
    // Running moves are ended before the scale is set, so that no tween keeps changing the card
    // while it is in the hand.
    engine::Tweens::KillMoves(card->mTransform, true);
    card->mTransform->SetLocalScale(Config::CardCommonScale);
    card->SetIsSelecting(true);
    page.SelectedCardsList.push_back(card);
    // The card leaves the pile once it is in the hand, so it is never in neither list. The
    // colliders are refreshed after that, for the card now on top, and the lifted card's own drag
    // is switched on last.
    pile->pop_back();
    page.RefreshCollectionListsCollider(code);
    card->SetDragEnabled(true);
    card->SetDragIsEnable(true);
    card->SetParent(page.SelectTransform());
}

// One move of the line made on the page as a player makes it: the stock or the recycle
// button pressed, or the source's cards picked up and the target tapped. True when the
// journal took a step.
bool PlayOnPage(GamePage& page, const SolutionMove& move) {
    // The journal's length is the test of success: the page's calls report nothing here, and a
    // move the page refuses records no step.
    const size_t before = page.StepActions->size();
    page.CheckEffectSetFalse();
    page.CancelSelectCardList(true);
    switch (move.kind) {
    // ClickCardBackToOpen takes its card from the stock's back and ignores its parameter, so null
    // will do.
    case MoveKind::Draw: page.ClickCardBackToOpen(nullptr); break;
    case MoveKind::Recycle: page.OnResetBackCardsRelease(); break;
    case MoveKind::Move: {
        auto* pile = page.PileOf(move.from);
        if (!pile || pile->empty()) return false;
        // Only the pile's last card is named as pressed; RefreshSelected leaves it to the page
        // which cards are picked up with it. The target is then given as on a tap.
        page.SetPressedCard(*pile->back());
        page.RefreshSelected();
        page.OnPlayerRelease(move.to, move.to, false, true);
        break;
    }
    }
    return page.StepActions->size() > before;
}

} // namespace

const char* TableAnalysis::StatusName(Status status) {
    switch (status) {
    case Status::Off: return "off";
    case Status::Thinking: return "thinking";
    case Status::Winnable: return "winnable";
    case Status::Lost: return "lost";
    case Status::Unknown: return "unknown";
    }
    return "?";
}

// The nodes are built even with both settings off, but then there is no watcher, and CheckTable
// answers Off. Everything below has to allow for a null watcher_.
TableAnalysis::TableAnalysis(GamePage& page) : page_(page) {
    show_ = AnalysisSettings::ShowOutlook();
    hints_ = AnalysisSettings::HintsFollowLine();
    BuildNodes();
    if (!show_ && !hints_) return;
    analysis::WatcherOptions options;
    options.check = table::LineWinsOnTable;
    if (inSlices) options.slices = true;
    // Runs last, so the hook can override the check and the slices set before it.
    if (adjustOptions) adjustOptions(options);
    watcher_ = std::make_unique<analysis::Watcher>(std::move(options));
    std::string error;
    if (!watcher_->Start(error)) {
        engine::Log::Warning("analysis: turned off, the worker did not start: " + error);
        // Dropping the watcher turns a failed start into the same state as analysis switched off,
        // so no other code needs to know of the failure.
        watcher_.reset();
        return;
    }
    // A resting loop sees no per-frame countdown of ours: say when the next frame matters.
    wakeId_ = engine::Engine::Get().AddWakeSource([this] { return SecondsToWake(); });
}

// Takes the earliest of the waits, with infinity when nothing is due. Slices need the very next
// frame; a worker thread is only polled. With nothing pending, 0.4 left for the demo and 2 for the
// explanation, the answer is 0.4. A demo held up past its time has a negative wait, which counts
// as 0.
double TableAnalysis::SecondsToWake() const {
    double wake = std::numeric_limits<double>::infinity();
    if (watcher_ && watcher_->Pending()) wake = watcher_->InSlices() ? 0.0 : kThreadPoll;
    if (demo_) wake = std::min(wake, std::max(0.0, static_cast<double>(demoWait_)));
    if (explainLeft_ > 0) wake = std::min(wake, static_cast<double>(explainLeft_));
    return wake;
}

TableAnalysis::~TableAnalysis() {
    // The wake source goes first, since its callback reads this object and the watcher.
    if (wakeId_) engine::Engine::Get().RemoveWakeSource(wakeId_);
    if (watcher_) watcher_->Stop();
}

// Null unless there is a first move to make, so callers may use front() without a test. The
// pointer leads into line_, which the next SetStatus replaces; copy a move before calling
// CheckTable.
const std::vector<SolutionMove>* TableAnalysis::Line() const {
    return status_ == Status::Winnable && !line_.empty() ? &line_ : nullptr;
}

// --- what is known --------------------------------------------------------------------------

const TableAnalysis::Known* TableAnalysis::Find(const solver::Position& position) const {
    // Remember keeps one entry per position, so searching from the newest affects only the speed.
    // The result points into known_ and must not be kept across a call to Remember.
    for (auto it = known_.rbegin(); it != known_.rend(); ++it)
        if (it->position == position) return &*it;
    return nullptr;
}

// An old entry for the position is removed first, so a repeated verdict becomes the newest and
// does not push out another one. A full cache then loses its oldest entry.
void TableAnalysis::Remember(const solver::Position& position, Outlook outlook, std::vector<SolutionMove> line) {
    for (auto it = known_.begin(); it != known_.end(); ++it)
        if (it->position == position) {
            known_.erase(it);
            break;
        }
    if (known_.size() >= CacheSize) known_.pop_front();
    known_.push_back({position, outlook, std::move(line)});
}

void TableAnalysis::SetStatus(Status status, std::vector<SolutionMove> line) {
    status_ = status;
    line_ = std::move(line);
    // The notice opens for the first loss only. A loss met during a walk or a demo neither opens
    // it nor uses up that one time.
    if (status_ == Status::Lost && show_ && !noticeShown_ && !walkSearching_ && walkTarget_ < 0 && !demo_) {
        noticeShown_ = true;
        if (notice_) notice_->SetActive(true);
    }
    if (status_ == Status::Winnable && notice_) notice_->SetActive(false);
}

// A report without an entry in asked_ is dropped. Entries ahead of the reported ticket are removed
// with it, so a later report for one of them is ignored too.
void TableAnalysis::TakeReport(analysis::Report& report) {
    auto asked = asked_.find(report.ticket);
    if (asked == asked_.end()) return;
    const solver::Position position = asked->second;
    asked_.erase(asked_.begin(), std::next(asked));
    // The line is copied here because SetStatus may take the original below. Remembering comes
    // before WalkOn, which looks in the cache for this very verdict.
    Remember(position, report.analysis.outlook, report.analysis.line);
    if (report.analysis.outlook == Outlook::Unknown && !report.analysis.note.empty())
        engine::Log::Info("analysis: no verdict: " + report.analysis.note);
    // The table may have changed since the post; ticket_ then no longer matches, and the verdict
    // is cached without touching the status.
    if (report.ticket == ticket_) {
        ticket_ = 0;
        SetStatus(StatusOf(report.analysis.outlook), std::move(report.analysis.line));
    }
    if (walkSearching_ && report.ticket == walkTicket_) {
        walkTicket_ = 0;
        WalkOn();
    }
}

void TableAnalysis::CheckTable() {
    if (!watcher_) {
        status_ = Status::Off;
        return;
    }
    if (GamePage::State() != GameState::Playing) return;
    const GameData& gd = GameData::Instance();
    const table::TableModel& model = page_.Model();
    const int draw = static_cast<int>(GamePage::Draw());
    // The passes and the draw mode count as well as the cards, since the same layout can have
    // another verdict with fewer passes left.
    if (seen_ && passes_ == gd.flipCardCount && draw_ == draw && table_ == model) return;

    // Along the known line the rest of it wins: no new analysis.
    std::vector<SolutionMove> rest;
    if (seen_ && status_ == Status::Winnable && !line_.empty() && draw_ == draw) {
        // The line's first move is made on a copy of the old table. If that gives the table now,
        // passes included, the player followed the line: after the first of 40 moves the other 39
        // are kept and nothing is posted. This must come before table_ and passes_ are
        // overwritten.
        table::TableModel next = table_;
        int passes = passes_;
        if (table::MakeMove(next, GamePage::Draw(), passes, line_.front()).empty() && next == model &&
            passes == gd.flipCardCount)
            rest.assign(line_.begin() + 1, line_.end());
    }
    seen_ = true;
    table_ = model;
    passes_ = gd.flipCardCount;
    draw_ = draw;
    // Zero means no ticket, so a verdict still on its way for the old table cannot become the
    // status of this one.
    ticket_ = 0;

    const table::TablePosition read = table::PositionOf(model, GamePage::Draw(), passes_);
    positionOk_ = read.ok;
    if (!read.ok) {
        // The model holds what no game can reach: a fault of ours, shown as no verdict.
        if (!faultLogged_) engine::Log::Warning("analysis: the table cannot be analysed: " + read.error);
        faultLogged_ = true;
        SetStatus(Status::Unknown);
        return;
    }
    position_ = read.position;
    if (!rest.empty()) {
        // Each position along the line is cached with its own rest, so an undo back to it finds
        // the verdict at once.
        Remember(position_, Outlook::Winnable, rest);
        SetStatus(Status::Winnable, std::move(rest));
        return;
    }
    if (const Known* known = Find(position_)) {
        SetStatus(StatusOf(known->outlook), known->line);
        return;
    }
    // The ticket is noted with its position before any report is taken, as TakeReport needs both
    // to place the verdict.
    ticket_ = watcher_->Post(position_);
    ++posted_;
    asked_[ticket_] = position_;
    SetStatus(Status::Thinking);
}

void TableAnalysis::TakeReports() {
    if (!watcher_) return;
    analysis::Report report;
    while (watcher_->Poll(report)) TakeReport(report);
}

void TableAnalysis::Update() {
    TakeReports();
    // Read after the reports and before this frame's own undo, so a difference from walkJournal_
    // below is a step from outside the walk.
    const size_t journal = page_.StepActions->size();
    CheckTable();
    // A step the walk did not take (the player's own) ends it.
    if (walkTarget_ >= 0 || walkSearching_) {
        if (journal != walkJournal_) StopWalk();
    }
    if (walkTarget_ >= 0) {
        // One step is undone per call at most, and only when the page is ready for it. From 12
        // steps to target 9 there are three undos, and the call that finds 9 ends the walk.
        if (static_cast<int>(journal) <= walkTarget_) {
            StopWalk();
        } else if (page_.popStepTime <= 0 && !page_.IsDealMaskOn()) {
            page_.OnPopStepRelease();
            // Takes the walk's own undo into account; otherwise the next call would see the
            // shorter journal as a player's step and stop.
            walkJournal_ = page_.StepActions->size();
            CheckTable();
        }
    }
    // In slices this frame's share of the analysis, so that a quick verdict shows in the
    // frame of the move.
    if (watcher_ && watcher_->RunSlice()) TakeReports();
    // The demo comes after the reports so that it plays from the newest line, and Refresh closes
    // the frame so that the mark shows what all of this led to.
    if (demo_) UpdateDemo();
    if (explainLeft_ > 0) {
        explainLeft_ -= engine::Time::unscaledDeltaTime;
        if (explainLeft_ <= 0 && explain_) explain_->SetActive(false);
    }
    Refresh();
}

// Blocks until the table has a verdict and a walk's search is over, or returns false when the time
// is up. The time left is worked out anew in each round, as several reports may be needed.
bool TableAnalysis::WaitCurrent(double seconds) {
    CheckTable();
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (watcher_ && (status_ == Status::Thinking || walkSearching_)) {
        const double left = std::chrono::duration<double>(end - std::chrono::steady_clock::now()).count();
        if (left <= 0) return false;
        analysis::Report report;
        if (watcher_->Wait(report, left)) TakeReport(report);
    }
    Refresh();
    return true;
}

// A snapshot for reading only: "moves" and "next" appear only with a winning line, "explain" only
// while the explanation is on show.
nlohmann::json TableAnalysis::Describe() const {
    nlohmann::json out = {{"status", StatusName(status_)}};
    if (const auto* line = Line()) {
        out["moves"] = line->size();
        out["next"] = line->front().Text();
    }
    out["notice"] = notice_ && notice_->ActiveSelf();
    out["demo"] = demo_;
    out["undoing"] = Undoing();
    out["posted"] = posted_;
    out["mark"] = markText_ ? markText_->text : "";
    if (explain_ && explain_->ActiveSelf() && explainText_) out["explain"] = explainText_->text;
    return out;
}

// --- the mark, its explanation and the notice -----------------------------------------------

void TableAnalysis::BuildNodes() {
    engine::Node* parent = page_.TableLayout() ? page_.TableLayout() : page_.node();
    auto tpl = engine::Templates::Load(kTemplate);
    root_ = tpl ? tpl->Instantiate(parent) : nullptr;
    // Without the template the analysis, the hints and the demo still work; each later use of a
    // node tests its pointer.
    if (!root_) {
        engine::Log::Warning("analysis: no template Prefabs/" + std::string(kTemplate));
        return;
    }
    mark_ = root_->Find("mark");
    markText_ = TextAt(root_, "mark/Text");
    if (engine::Node* dot = root_->Find("mark/dot")) markDot_ = dot->GetComponent<engine::Image>();
    explain_ = root_->Find("explain");
    explainText_ = TextAt(root_, "explain/Text");
    notice_ = root_->Find("notice");
    demoMask_ = root_->Find("demoMask");
    Bind(root_, "mark", [this] { Explain(); });
    Bind(root_, "notice/btnUndoToWinnable", [this] { UndoToWinnable(); });
    Bind(root_, "notice/btnKeepPlaying", [this] { KeepPlaying(); });
    // Bound directly and not through Bind, so a tap that stops the demo makes no click sound.
    if (demoMask_)
        if (auto* b = demoMask_->GetComponent<engine::Button>()) Extension::AddListener(b, [this] { StopDemo(); });
    Refresh();
}

void TableAnalysis::Refresh() {
    if (!root_) return;
    const bool visible = show_ && watcher_ && GamePage::State() == GameState::Playing;
    // Visibility is checked on each call, because the game's state can change while the status
    // stays the same.
    if (mark_ && mark_->ActiveSelf() != visible) mark_->SetActive(visible);
    const size_t moves = line_.size();
    // The text is rebuilt only when the status or the number of moves changed; refreshed_ lets the
    // first call through.
    if (refreshed_ && shown_ == status_ && shownMoves_ == moves) return;
    refreshed_ = true;
    shown_ = status_;
    shownMoves_ = moves;
    std::string text;
    engine::Color dot = kGrey;
    switch (status_) {
    case Status::Winnable: text = "Win in " + Moves(moves); dot = kGreen; break;
    case Status::Lost: text = "Cannot be won"; dot = kRed; break;
    case Status::Thinking: text = "Thinking..."; dot = kAmber; break;
    case Status::Unknown: text = "Not known"; break;
    case Status::Off: break;
    }
    if (markText_) markText_->text = text;
    if (markDot_) markDot_->color = dot;
    // An open explanation follows the verdict, for example from still working to the number of
    // moves.
    if (explain_ && explain_->ActiveSelf() && explainText_) explainText_->text = ExplainText();
}

std::string TableAnalysis::ExplainText() const {
    switch (status_) {
    case Status::Winnable: return "From here this game can still be won, in " + Moves(line_.size()) + ".";
    case Status::Lost: return "From here this game can no longer be won.";
    case Status::Thinking: return "Working out whether this game can still be won...";
    case Status::Unknown: return "Not worked out in time whether this game can still be won.";
    case Status::Off: return "";
    }
    return "";
}

void TableAnalysis::Explain() {
    if (!explain_ || !explainText_) return;
    explainText_->text = ExplainText();
    explain_->SetActive(true);
    // A second press starts the full time again; Update counts it down and hides the text.
    explainLeft_ = ExplainTime;
}

void TableAnalysis::KeepPlaying() {
    if (notice_) notice_->SetActive(false);
}

// --- undo to the last winnable point ---------------------------------------------------------

void TableAnalysis::UndoToWinnable() {
    if (notice_) notice_->SetActive(false);
    // A verdict still to come for the table now would be called off by the walk's own.
    if (!watcher_ || Undoing() || ticket_ != 0) return;
    StopDemo();
    // The positions along the journal, as undo would bring them back.
    const auto& journal = *page_.StepActions;
    // Entry k is the position after k journal steps, so 12 steps give 13 entries: 12 is the table
    // now and 0 is the deal.
    walkPositions_.assign(journal.size() + 1, {});
    walkValid_.assign(journal.size() + 1, false);
    table::TableModel t = page_.Model();
    int passes = GameData::Instance().flipCardCount;
    for (size_t k = journal.size() + 1; k-- > 0;) {
        const table::TablePosition read = table::PositionOf(t, GamePage::Draw(), passes);
        walkValid_[k] = read.ok;
        walkPositions_[k] = read.position;
        if (k == 0) break;
        const StepAction& step = journal[k - 1];
        // If a step cannot be taken back, the entries before it stay invalid and WalkOn passes
        // over them.
        if (!t.TakeBack(step, GamePage::Draw())) break;
        // The passes are not part of the table model, so a recycle's pass has to be given back
        // separately for the position to be right.
        if (step.IsResetWashedList) passes = table::PassesAfterRecycleUndo(passes, GamePage::Scoring());
    }
    walkSearching_ = true;
    walkJournal_ = journal.size();
    // The search starts at the table now and goes back, so the first winnable entry found costs
    // the fewest undos.
    walkIndex_ = static_cast<int>(journal.size());
    walkTicket_ = 0;
    WalkOn();
}

// Can be left and entered again: on an unknown position it posts that one and returns with
// walkIndex_ unchanged. TakeReport calls it again once the verdict is cached, and the same index
// is then decided.
void TableAnalysis::WalkOn() {
    while (walkSearching_ && walkIndex_ >= 0) {
        const int k = walkIndex_;
        if (walkValid_[static_cast<size_t>(k)]) {
            const Known* known = Find(walkPositions_[static_cast<size_t>(k)]);
            if (!known) {
                walkTicket_ = watcher_->Post(walkPositions_[static_cast<size_t>(k)]);
                ++posted_;
                asked_[walkTicket_] = walkPositions_[static_cast<size_t>(k)];
                return;
            }
            // Only the target is set here; Update does the undoing, step by step.
            if (known->outlook == Outlook::Winnable) {
                walkSearching_ = false;
                walkTarget_ = k;
                return;
            }
        }
        // Reached for an invalid entry and for a known one that is lost or undecided, so an
        // undecided position counts as not winnable.
        --walkIndex_;
    }
    if (!walkSearching_) return;
    // Not even the deal could be won.
    StopWalk();
    if (explain_ && explainText_) {
        explainText_->text = "No position of this game, back to the deal, could be proved winnable.";
        explain_->SetActive(true);
        explainLeft_ = ExplainTime;
    }
}

// A post still under way is not called back: its report may still fill the cache, but with
// walkTicket_ at 0 it no longer moves the walk on.
void TableAnalysis::StopWalk() {
    walkSearching_ = false;
    walkTarget_ = -1;
    walkTicket_ = 0;
    walkIndex_ = -1;
    walkPositions_.clear();
    walkValid_.clear();
}

// --- hints along the line -------------------------------------------------------------------

bool TableAnalysis::ShowLineHint() {
    if (!hints_ || page_.IsHintMaskOn()) return false;
    // Brings line_ up to date first, so the hint fits the cards now on the table and not those of
    // the last frame.
    CheckTable();
    const auto* line = Line();
    if (!line) return false;
    // Copied, because line_ may be replaced while the hint is being shown.
    const SolutionMove move = line->front();
    const table::TableModel& t = page_.Model();
    using Kind = HintMove::Kind;
    HintMove hint;
    hint.source = move.from;
    hint.target = move.to;
    const auto to = table::Pile::FromCode(move.to);
    const bool emptyTarget = to && t.Cards(*to).empty();
    if (move.kind != MoveKind::Move) {
        // A recycle is shown like a draw, from the stock to the waste.
        hint = {Kind::Draw, -2, -1};
    } else if (move.from == -1) {
        // Only a King goes to an empty column and only an Ace to an empty foundation, so the
        // target's being empty is enough to choose the kind: from the waste to an empty column 3
        // gives WasteKingToEmptyColumn.
        hint.kind = table::IsColumnCode(move.to) ? (emptyTarget ? Kind::WasteKingToEmptyColumn : Kind::WasteToColumn)
                                                 : (emptyTarget ? Kind::WasteAceToEmptyFoundation : Kind::WasteToFoundation);
    } else if (table::IsColumnCode(move.from)) {
        hint.kind = table::IsColumnCode(move.to) ? (emptyTarget ? Kind::KingToEmptyColumn : Kind::ColumnToColumn)
                                                 : (emptyTarget ? Kind::ColumnAceToEmptyFoundation : Kind::ColumnToFoundation);
    } else {
        hint.kind = Kind::None;  // from a foundation: shown below
    }
    // An earlier hint or selection is ended before the new one, so that its raised cards are not
    // mixed with the new ones.
    page_.CheckEffectSetFalse();
    page_.CancelSelectCardList(true);
    page_.haveCanMoveCards = true;
    if (hint.kind != Kind::None) {
        page_.ShowHint(hint);
        return true;
    }
    // A foundation's top card back onto a column (or an Ace onto another foundation):
    // the target shown as the search's displays show it, the card taken into the hand.
    page_.checkedCardsList.clear();
    // A column with cards gets the mask and copies of its cards; an empty one has none to copy, so
    // its slot pulses instead.
    if (table::IsColumnCode(move.to) && !emptyTarget) {
        if (page_.maskForCheck) page_.maskForCheck->SetActive(true);
        page_.GetCheckedCardsFromAColumn(move.to, false, false);
    } else if (table::IsColumnCode(move.to)) {
        if (move.to < static_cast<int>(page_.CardAreaEffs.size()) && page_.CardAreaEffs[move.to])
            page_.CardAreaEffs[move.to]->SetEnabled(true);
    } else if (emptyTarget && move.to - 7 < static_cast<int>(page_.CollectAreaEffs.size()) && page_.CollectAreaEffs[move.to - 7]) {
        // Foundation codes start at 7, so code 8 is effect 1.
        page_.CollectAreaEffs[move.to - 7]->SetEnabled(true);
    }
    PickUpFoundationTop(page_, move.from);
    return true;
}

// --- the demo -------------------------------------------------------------------------------

bool TableAnalysis::DemoOffered(std::string& label) const {
    // The label is set in every case, so the caller has a text for the disabled button too.
    if (!watcher_) {
        label = "No winning line known";
        return false;
    }
    switch (status_) {
    case Status::Winnable: label = "Show me how to win"; return true;
    case Status::Lost: label = "Cannot be won from here"; return false;
    case Status::Thinking: label = "Still working it out"; return false;
    default: label = "No winning line known"; return false;
    }
}

// Fails without a winning line for the table as it is now. A walk is stopped first, because its
// undos would work against the demo's moves.
bool TableAnalysis::StartDemo() {
    CheckTable();
    if (!Line()) return false;
    StopWalk();
    if (notice_) notice_->SetActive(false);
    demo_ = true;
    demoWait_ = DemoMoveTime;
    if (demoMask_) demoMask_->SetActive(true);
    return true;
}

void TableAnalysis::StopDemo() {
    demo_ = false;
    if (demoMask_) demoMask_->SetActive(false);
}

void TableAnalysis::UpdateDemo() {
    // Any key stops it (a tap lands on the mask, whose click stops it).
    if (!engine::Input::KeyPresses().empty() || engine::Input::GetBackKeyUp()) {
        StopDemo();
        return;
    }
    // Counts unscaled time, so the game's time scale does not change the demo's pace. Once at or
    // below zero the wait stays due, and a held-up move is made in the first frame that allows it.
    demoWait_ -= engine::Time::unscaledDeltaTime;
    if (demoWait_ > 0) return;
    // The cards of a recycle or a collection land first; a dialog on top waits.
    if (page_.IsDealMaskOn() || page_.tagForCheckCollection || !Pop::PopList.empty()) return;
    const auto* line = Line();
    if (!line) {
        // While a new verdict is being worked out the demo waits for it; any other status without
        // a line ends it.
        if (status_ != Status::Thinking) StopDemo();
        return;
    }
    // The move and the test for the last one are taken before playing, since CheckTable below
    // replaces the line.
    const SolutionMove move = line->front();
    const bool last = line->size() == 1;
    if (!PlayOnPage(page_, move)) {
        engine::Log::Warning("analysis: the demo could not make " + move.Text());
        StopDemo();
        return;
    }
    // Moves line_ on to the rest right after the move, so the mark counts down in the same frame.
    CheckTable();
    demoWait_ = DemoMoveTime;
    if (last) {
        // Set only when the line was played to its end, not when the demo was stopped.
        page_.demoFinished = true;
        StopDemo();
    }
}
