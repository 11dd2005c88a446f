#pragma once
// The saved game of the page: GameDataSave captures the table into GameData (the piles,
// faces and order from the model, the places from the card nodes) and stores it;
// GameDataGet rebuilds the card nodes and the model from that snapshot, or deals anew
// when it cannot be trusted. GameData's encoding and storage are the record's own
// (data/GameData.h).
class GamePage;

class TableSave {
public:
    explicit TableSave(GamePage& page) : page_(page) {}
    TableSave(const TableSave&) = delete;
    TableSave& operator=(const TableSave&) = delete;

    void GameDataSave();
    void GameDataGet();

private:
    GamePage& page_;
};
