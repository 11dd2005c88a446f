#pragma once
// What the headless protocol's `state` command reports about the table, and the
// set-up steps the application runs before the play scene loads.
#include <string>

#include <nlohmann/json.hpp>

// One JSON object with every pile (bottom card first), the modes, counters, clock,
// game state, passes, the journal in its text form, the hint mask, the auto-complete
// button's anchored height, the open dialogs, the back-key keys and the drag's feedback
// ("dragFeedback": the held cards' shadow, and the pile that glows as the drop target,
// or null). False (and a reason) when no game page is up.
//
//   card: {"suit": "Heart", "number": 12, "faceUp": true, "pile": -1, "x": -312, "y": 50}
//
// The piles, the faces and the order are the table model's; the card nodes only add the
// places, which cards are in the hand ("held", deepest first, with the code of the pile
// they came from) and "flying": true for a card that no pile or hand of the page lists
// (between two piles).
bool DescribeTableState(nlohmann::json& out, std::string& error);

// The headless `analysis wait [SECONDS]`: waits until the analysis of the table now
// (and the search of an undo walk) has ended, at most that long, and answers the
// analysis as `state` reports it ("status": off, thinking, winnable, lost, unknown).
// False, with a reason, when no game page is up or the time ran out.
bool WaitForTableAnalysis(double seconds, nlohmann::json& out, std::string& error);

// Reads a deal record in its list form ("12|Heart_1|Spade_..."); when it holds each of
// the 52 cards once, it becomes GameData's restart record and IsRestart is set, so the
// next play scene replays it. False, with a message naming the fault, otherwise; then
// nothing changes.
bool PrepareDealFromText(const std::string& text, std::string& error);

// Every component type the table's templates use (the card, its input, the page, the
// effects and the engine's UI and audio components). Idempotent.
void RegisterTableComponents();
