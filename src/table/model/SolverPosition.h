#pragma once
// The table model as the solver takes it, and the solver's lines played back on the
// table model by the game's own rules.
//
// The position is the table exactly as the model holds it: face-down column cards
// included (the game knows them), the stock and the waste in order (the stock's last
// card is drawn next, the waste's last is its top), the foundations, the draw mode and
// the passes left (GameData's flipCardCount, -1 unlimited). Held cards are not a pile
// of the model, so they count on the pile they came from.
//
// A line the solver calls winning is only shown to a player once every move of it was
// made here as the game makes it: the press picks up what the game picks up, the
// target takes what the game's drop takes, and the step is the journal's record.
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "journal/StepAction.h"
#include "solver/Position.h"
#include "solver/SolutionMove.h"
#include "table/model/TableModel.h"
#include "table/values/Modes.h"

namespace table {

struct TablePosition {
    bool ok = false;
    solver::Position position;
    std::string error; // one line, when !ok: what the solver cannot take
};
// Fails (and says why) for a table that is not a whole deck laid out as the game lays
// it: a card twice or missing, a face-up card under a face-down one, a face-down card on
// a foundation or the waste, passes the game never has.
TablePosition PositionOf(const TableModel& table, DrawMode draw, int passes);
// The other way: every column's bottom cards face down as many as the position says.
TableModel TableOf(const solver::Position& position);

// The journal record the game makes for one move of a line on this table (the move
// itself is not made); empty, and why, when the game would not make it.
std::optional<StepAction> StepOfMove(const TableModel& table, DrawMode draw, int passes,
                                     const solver::SolutionMove& move, std::string* why = nullptr);
// Makes the move on the table as the game would (the step applied, a pass used by a
// recycle); "" when it was made, else why not (and nothing changed).
std::string MakeMove(TableModel& table, DrawMode draw, int& passes, const solver::SolutionMove& move);
// "" when the line, played on the table by the game's rules, ends with all 52 cards on
// the foundations; else which move failed and why.
std::string PlayLineOnTable(TableModel table, DrawMode draw, int passes, std::span<const solver::SolutionMove> line);
// PlayLineOnTable from a solver position: the analysis' check on the game's own model.
bool LineWinsOnTable(const solver::Position& position, const std::vector<solver::SolutionMove>& line);

} // namespace table
