#pragma once
// The automatic collection of the game page (a double tap on the table, the auto-complete
// button): rounds 0.1 s apart that send the waste top and each column's top to the first
// foundation that takes it, and whether the auto-complete button is offered. Which card
// fits where, and whether the table plays out, the model says (table/model/Rules.h,
// MoveSearch.h); the cards and the journal are the page's.
class GamePage;

class AutoCollector {
public:
    explicit AutoCollector(GamePage& page) : page_(page) {}
    AutoCollector(const AutoCollector&) = delete;
    AutoCollector& operator=(const AutoCollector&) = delete;

    // Both start the collection (the page's tagForCheckCollection).
    void OnBgDoubleClick();
    void OnAutoCompleteRelease();
    // One step of the collection, run by the frame update while it is on.
    void CollectionRound();
    // The top of the waste (-1) or of a column onto the first foundation that takes it.
    void CheckCollectCard(int column);
    // Slides the auto-complete button into view or away, as the look-ahead says.
    void CheckCanAutoCollect();

    float checkCollectionDelay = 0.1f;  // until the next round

private:
    GamePage& page_;
};
