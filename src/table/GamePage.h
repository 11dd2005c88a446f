#pragma once
// The game page: the view of the table of one game. It holds the card nodes of every
// pile, asks the table model (table/model) what a press, drop or tap means, which move
// the search finds and whether the game is won or lost, and animates the cards to
// follow; it shows the score, the move counter and the clock. One page per play scene.
//
// Index of the implementation files:
//   GamePage.cpp          creation, start-up wiring, Show, game set-up, frame update,
//                         dialogs and sounds, making and clearing cards, the card table
//                         interface
//   GamePageMoves.cpp     picking up, dropping, tapping, sending back, turning up (the
//                         model says what a drop does; this file moves the cards)
//   GamePageCounters.cpp  score, clock text, win and loss
//   GamePageFit.cpp       long columns drawn closer, the clock's pauses, the drag's target
//   GamePageWin.cpp       the win celebration and the game history's entry
//   GamePageAnalysis.cpp  the live analysis and the demo
// and the page's parts, each a class of its own holding the page:
//   GamePageRedo          redo, the undo/redo keys, the double click on a card
//   Dealer                shuffling, restarting and dealing the cards
//   StockWasteView        drawing, recycling, the waste's fan, pressable stock and waste cards
//   HintDisplay           the hint button and the hint display
//   UndoPlayer            the undo button and taking journal records back with their flights
//   TableSave             the saved game: the model into GameData, and the table rebuilt from it
//   AutoCollector         automatic collection and the auto-complete button
//
// Pile codes (used by every card's CardColumn and by the journal; table::Pile names them):
//   -2 stock (washedCardsList)   -1 waste (OpenCardsList)
//   0..6 columns (DealCardsTotalList[code])   7..10 foundations (CollectionCardsTotalList[code - 7])
// Every list runs from the bottom card (index 0) to the top card. All card containers lie
// at the origin of the middle area with unit scale, so a card's local position means the
// same place in each of them (design units, y up).
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "card/object/CardTable.h"
#include "engine/core/Math.h"
#include "engine/time/Routine.h"
#include "journal/StepAction.h"
#include "screens/TableScreen.h"
#include "table/AutoCollector.h"
#include "table/BaseGamePage.h"
#include "table/Dealer.h"
#include "table/GamePageRedo.h"
#include "table/GameRecorder.h"
#include "table/HintDisplay.h"
#include "table/StockWasteView.h"
#include "table/TableSave.h"
#include "table/UndoPlayer.h"
#include "table/values/GameState.h"
#include "table/values/PokerCardsForRestart.h"
#include "table/model/MoveSearch.h"
#include "table/values/Modes.h"

namespace engine {
class Node;
class Text;
}
class PokerCard;
class ScaleEff;
class TableKeyboard;
class WinCascade;

class TableAnalysis;

// The move search's answer (table/model/MoveSearch.h).
using HintMove = table::HintMove;

class GamePage : public BaseGamePage, public CardTable, public TableScreen {
    // The page's parts; first, so that the fields below may refer to what they own.
    Dealer dealer_{*this};
    HintDisplay hint_{*this};
    StockWasteView stock_{*this};
    UndoPlayer undo_{*this};
    TableSave save_{*this};
    GamePageRedo redo_{*this};
    AutoCollector collector_{*this};

public:
    HintDisplay& hint() { return hint_; }
    StockWasteView& stock() { return stock_; }
    UndoPlayer& undo() { return undo_; }
    GamePageRedo& redo() { return redo_; }

    // The page of the current play scene (null when there is none).
    static inline GamePage* Instance = nullptr;
    // True while the game screen is shown; the application's save stores the table only
    // then. The same flag as TableScreen's, which the dialogs and the root read.
    static inline bool& IsGamePageShow = TableScreen::IsShown;

    // --- layout values (local positions in the shared card frame) ----------------------------
    engine::Vec3 initialCardsPosition{-312, -80, 0};  // the stock
    engine::Vec3 dealCardsPosition{-163, 49, 0};      // bottom card of column 0 (slot 0 once wired)
    float dealcardAreaIntervalX = 86;                 // between columns
    float dealCardTime = 1.9f;                        // deal timer; the deal's length once it starts
    float OpenCardLocalPositionY = 50;                // the waste row

    static constexpr float FaceUpSpacing = 22;     // face-up card to the card on it
    static constexpr float FaceDownSpacing = 6;    // face-down card to the card on it
    static constexpr float TableLine = 100;        // drops at or below aim at the columns
    static constexpr float PickUpScale = 1.19f;    // held cards, width and height
    static constexpr float CollectFaceScale = 0.75f;
    static constexpr int LiftDepth = 500;          // added to a card's depth while it flies
    static constexpr float MoveTime = 0.1f;        // flights onto piles
    static constexpr float WinWait = 1.5f;         // game seconds from the last card to "WinPop"
    static constexpr float DisableRecycleWait = 0.5f;  // real seconds before the recycle button hides
    static constexpr const char* KingOnlyText = "Only the king card can be moved to the empty pile.";

    // --- piles ------------------------------------------------------------------------------
    std::vector<PokerCard*> initialCardsList;                  // fresh cards before the shuffle
    std::vector<PokerCard*> washedCardsList;                   // stock, face down
    std::vector<PokerCard*> OpenCardsList;                     // waste, face up
    std::vector<std::vector<PokerCard*>> DealCardsTotalList;   // 7 columns
    std::vector<std::vector<PokerCard*>> CollectionCardsTotalList;  // 4 foundations
    std::vector<PokerCard*> SelectedCardsList;                 // held, deepest first
    // Cards raised by the hint on show: the hint display's list, reached here as well.
    std::vector<PokerCard*>& checkedCardsList = hint_.checkedCardsList;
    // The undo journal, oldest first; shared with GameData when the game is saved.
    std::shared_ptr<std::vector<StepAction>> StepActions = std::make_shared<std::vector<StepAction>>();

    // The card pressed last (set by the card itself).
    int SelectedCardColumn = -2;
    int SelectedCardIndex = -1;
    engine::Node* SelectedCardTransform = nullptr;

    // --- counters ----------------------------------------------------------------------------
    int score = 0;             // mirrored in GameData.score
    double clockTime = 0;      // seconds played, mirrored in GameData.playTotalTime

    // --- assists (filled by the collection, hint and undo code) -------------------------------
    bool haveCanMoveCards = false;
    bool tagForCheckCollection = false;
    float popStepTime = 0.15f;  // undo cool-down

    // --- nodes of the layout ------------------------------------------------------------------
    engine::Node* bg = nullptr;
    engine::Node* MiddleUI = nullptr;
    engine::Node* washTransform = nullptr;
    engine::Node* openTransform = nullptr;
    engine::Node* dealcardTransform = nullptr;
    engine::Node* selectTransform = nullptr;
    engine::Node* checkTransform = nullptr;
    std::vector<engine::Node*> DealAreaTransforms;   // "deal{0}storeage"
    std::vector<engine::Node*> CollecTransforms;     // "collect{0}"
    std::vector<engine::Node*> CollectPositions;     // "cardCollection_{0}": foundation slots
    std::vector<engine::Node*> CardDealPositions;    // "carddealPosition_{0}": column slots
    std::vector<ScaleEff*> CollectAreaEffs;
    std::vector<ScaleEff*> CardAreaEffs;
    engine::Text* stepText = nullptr;
    engine::Text* scoreText = nullptr;
    engine::Text* timeText = nullptr;
    engine::Node* btnResetBackCards = nullptr;
    ScaleEff* btnResetBackCardsEff = nullptr;
    engine::Node* unenableSpritebg = nullptr;
    engine::Node* btnPopStep = nullptr;
    engine::Node* btnHint = nullptr;
    engine::Node* btnAutoComplete = nullptr;
    engine::Node* maskForDealCard = nullptr;
    engine::Node* maskForCheck = nullptr;

    // --- life -------------------------------------------------------------------------------
    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void Show(bool dispaly) override;
    // Back to the table from a dialog: node active, IsGamePageShow, banner off.
    void SetActive();
    void IntialGame() override;
    void OnPauseRelease(engine::Node* go) override;
    bool OnBackKeyPressed(const std::string& key);
    void GameUpdate() override;

    // --- dealing (Dealer) ----------------------------------------------------------------------
    void InitCards() { dealer_.InitCards(); }
    void InitialCards() { dealer_.InitialCards(); }
    void WashCards() { dealer_.WashCards(); }
    void InitialRestartCards() { dealer_.InitialRestartCards(); }
    void RestartCards() { dealer_.RestartCards(); }
    void DealCards() { dealer_.DealCards(); }
    // Destroys every card of the table and empties the model.
    void ClearLists();

    // --- selecting and moving -------------------------------------------------------------
    void OnPlayerSelected(PokerCard* thispokercard);
    void OnPlayerRelease(PokerCard* thispokercard);
    void OnPlayerRelease(int cardColumn, int toColumn, bool reselect, bool click);
    void OnBgClick(engine::Vec2 localPos);
    void OnCardAreaRelease(int index);
    void OnCollectAreaRelease(int index);
    void CancelSelectCardList(bool quick);
    void RefreshSelected();
    static bool CheckCardsSuit(const PokerCard& cardOne, const PokerCard& cardTwo);
    bool CardsFromSelectedToPlayPool(int index, bool click, bool quickBackSite);
    bool CardsFromSelectedToCollections(int toColumn);
    void BackToTheOriginalColumn(bool quickSite);
    void CheckLastCard();
    engine::Vec3 EndPositionGet(int collectIndex) const;
    void RefreshCollectionListsCollider(int column);

    // --- stock and waste (StockWasteView) ------------------------------------------------
    void ClickCardBackToOpen(PokerCard* pcard) { stock_.ClickCardBackToOpen(pcard); }
    void OnResetBackCardsRelease() { stock_.OnResetBackCardsRelease(); }
    void ResetOpenToBack() { stock_.ResetOpenToBack(); }
    void ResetOpenToBackDelay() { stock_.ResetOpenToBackDelay(); }
    void SetOpenCardDisable() { stock_.SetOpenCardDisable(); }
    void ResetOpenlistCardsPosition() { stock_.ResetOpenlistCardsPosition(); }
    void RefreshOpenListCollider() { stock_.RefreshOpenListCollider(); }
    void RefreshWashedCardListCollider() { stock_.RefreshWashedCardListCollider(); }

    // --- score, clock, win and loss ---------------------------------------------------------
    void ScoreChange(int _score);
    void CaculateTime(double totalTime);
    // "hh:mm:ss", each part at least two digits.
    static std::string ClockText(double totalTime);
    bool CheckIsWin();
    void Lose();
    void Wait(float waitTime);

    // --- automatic collection, hints, undo, saved game ------------------------------------------
    void OnBgDoubleClick() { collector_.OnBgDoubleClick(); }
    void OnAutoCompleteRelease() { collector_.OnAutoCompleteRelease(); }
    void CheckCollectCard(int column) { collector_.CheckCollectCard(column); }
    void CheckCanAutoCollect() { collector_.CheckCanAutoCollect(); }
    // The look-ahead alone: with the stock ignored, can the waste and the columns be
    // played out onto the foundations (face-down cards counted by their faces)?
    bool CanAutoComplete();
    // The five search steps in order, without touching the table: the first move found.
    HintMove SearchMove() const;
    // The hint (HintDisplay), undo (UndoPlayer) and the saved game (TableSave).
    void OnHintRelease() { hint_.OnHintRelease(); }
    void Hint() { hint_.Hint(); }
    void OperateHint(bool showHint) { hint_.OperateHint(showHint); }
    void ShowHint(const HintMove& move) { hint_.ShowHint(move); }
    void CheckEffectSetFalse() { hint_.CheckEffectSetFalse(); }
    void GetAllOpenCardsInTwoColumns(int indexOne, int indexTwo) {
        hint_.GetAllOpenCardsInTwoColumns(indexOne, indexTwo);
    }
    void GetAllOpenCardInAColumn(int index, bool islast) { hint_.GetAllOpenCardInAColumn(index, islast); }
    void GetCheckedCardsFromAColumn(int column, bool iseffect, bool islast) {
        hint_.GetCheckedCardsFromAColumn(column, iseffect, islast);
    }
    void OnPopStepRelease() { undo_.OnPopStepRelease(); }
    void GameDataSave() { save_.GameDataSave(); }
    void GameDataGet() { save_.GameDataGet(); }

    // --- the table screen, as the dialogs and the root see it -----------------------------------
    void SaveTable() override { GameDataSave(); }
    void ReturnToTable() override { SetActive(); }
    engine::Node* TableLayout() const override { return UIParent; }

    // --- the card table -------------------------------------------------------------------
    engine::Node* PileTransform(int code) const override;
    engine::Node* SelectTransform() const override { return selectTransform; }
    const std::vector<PokerCard*>& SelectedCards() const override { return SelectedCardsList; }
    void SetPressedCard(PokerCard& card) override;
    int PlaceInContainer(const PokerCard& card) const override;

    // --- the model ----------------------------------------------------------------------------
    // The table as the model holds it. Every journal step is applied to it as the cards
    // are sent on their way (and taken back by undo), so it is the table at rest: a card
    // in flight already lies on the pile it is going to, a card turning up is face up.
    // The rules, the search, the look-ahead, the win test, the saved game's accounting
    // and the headless state read it.
    const table::TableModel& Model() const { return model_; }
    // The table as the card nodes show it: held cards count on the pile they came from,
    // and a card has the face its node shows.
    table::TableModel ShownTable() const;
    // Makes the model what the card nodes show (a table laid out by hand, a restore).
    void ResyncModel() { model_ = ShownTable(); }
    // Takes a journal record back on the model; false when it does not match the table.
    bool TakeBackFromModel(const StepAction& step) { return model_.TakeBack(step, Draw()); }
    static table::Card CardOf(const PokerCard& card);
    // The model's pile as it lies without the hand (held cards still count on the pile
    // they came from there), and the hand as the model holds it. What a drop or a
    // collection may do is asked of these, not of the card nodes.
    std::span<const table::Card> RestingCards(int code) const;
    std::span<const table::Card> HeldCards() const;
    const table::Card* RestingTop(int code) const;
    // The modes GameData stores, as the model's enumerations.
    static table::DrawMode Draw();
    static table::ScoreMode Scoring();

    // --- helpers of the view -------------------------------------------------------------------
    // The list of a pile code, or null for a code that names no pile.
    std::vector<PokerCard*>* PileOf(int code);
    const std::vector<PokerCard*>* PileOf(int code) const;
    // The game's state, as GameData holds it.
    static GameState State();
    // Place of the bottom card of column c.
    engine::Vec3 ColumnBase(int c) const;
    // Where a card of a pile lies when no better place is known: the stock, the waste's
    // first place, a column's base, a foundation.
    engine::Vec3 HomeOf(int code) const;
    // Appends a record to the journal, counts the move and shows the counter.
    void RecordStep(const StepAction& step);
    void ShowSteps();
    void ShowScore();
    // Opens a dialog from its template ("WinPop", "GameOverPop", "PausePop").
    void OpenDialog(const std::string& name);
    void PlaySound(const std::string& name);
    void SetMaskForDealCard(bool on);
    bool IsDealMaskOn() const;
    bool IsHintMaskOn() const;
    // Anchored height of the auto-complete button (63 in view, -63 out of view).
    float AutoCompleteHeight() const;
    // Slides the auto-complete button to that anchored height over 0.5 s of real time.
    void SlideAutoComplete(float height);

    // Every dialog the page asked for, in order (tests and the headless state).
    std::vector<std::string> RequestedDialogs;
    // The number of win waits started (each opens "WinPop" when it ends).
    int WinWaitsStarted = 0;
    // Set when the demo made the last move: the game counts as played, not won, and
    // sets no best score.
    bool demoFinished = false;

    // A card from the template "PokerCard" under parent, initialised, on this table
    // (null, with one log line, when the template cannot be built).
    PokerCard* MakeCard(Suit suit, int number, engine::Node* parent);
    // The card's three callbacks: back pressed -> draw, face pressed -> select, released.
    void ConnectCard(PokerCard& card);

    // --- long columns, the clock's pauses, the win, drag feedback (GamePageFit.cpp) ----------
    // How far apart the cards of column c lie as shown (ColumnFan): 22 and 6, or closer
    // when the column would pass the bottom edge of the table. Held cards count on the
    // column they came from; extraFaceUp cards are about to be laid on it.
    struct ColumnFan FanOf(int c, int extraFaceUp = 0) const;
    // Where card i of column c lies so (places past its top count as face up).
    engine::Vec3 FanPlace(int c, size_t i, const struct ColumnFan& fan) const;
    // The lowest a column card's centre may lie: half a card above the table's bottom edge
    // (the screen's, or the felt's on a screen taller than the felt).
    float LowestCardY() const;
    // Slides each resting column card that lies off its place there (every frame, so a
    // column follows its cards, an undo, a restore and the window's size).
    void FitColumns();
    // Playing, no dialog over the table, no full-screen ad or video, the game not won.
    bool ClockRunning() const;
    // The last card is down: the auto-complete button slides away.
    void OnTableWon();
    // The pile (column or foundation code) that would take the dragged cards if they were
    // dropped now, as a release works it out; -99 when there is no drag or none would.
    int DropTargetUnderDrag() const;
    // The drag's shadow and the glow round its target, on a node made at start-up.
    void MakeDragFeedback();
    class DragFeedback* dragFeedback = nullptr;

    // Keyboard play on the table (TableKeyboard.h), made at the start.
    TableKeyboard* keyboard = nullptr;

    // --- live analysis (TableAnalysis.h, GamePageAnalysis.cpp) ---------------------------------
    GamePage();
    ~GamePage() override;
    // Whether the game can still be won, worked out off the frame (null before Start).
    std::unique_ptr<TableAnalysis> analysis;
    bool DemoOffered(std::string& label) const override;
    bool StartDemo() override;
    bool FinishedByDemo() const override { return demoFinished; }

private:
    void WireNodes();
    engine::Routine WaitRoutine(float waitTime);

    bool backKeyRegistered_ = false;
    table::TableModel model_;

    // --- the game history and the win celebration (GamePageWin.cpp) ---------------------------
    void CelebrateWin();
    // "WinPop", with the game entered into the history as the dialog shows.
    void OpenWinDialog();
    GameRecorder recorder_;
    // The deal and the restore set the model; the restore also the game record.
    friend class Dealer;
    friend class TableSave;
    WinCascade* cascade_ = nullptr;
    int winRound_ = 0;  // a skipped celebration answers every win wait started before it
};
