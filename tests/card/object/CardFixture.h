/*
 * Gives a card test a freshly reset engine, a canvas with pile nodes, and a BareTable installed as
 * the current CardTable. SetUp clears the shared state first, then registers components and hooks,
 * then builds the nodes. Make puts template cards under a pile, and Step and Run advance frames
 * through the headless backend. Tests steer the table by changing its public members and read back
 * what the cards did to it. The sound hook and the current table point into the fixture, so
 * TearDown detaches them before the fixture goes away.
 */
#pragma once
// Cards on a bare table: a headless engine, the game's assets, and a small CardTable
// with one container per pile code, so that cards can be tested without a game page.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <vector>

#include "card/effects/CardEffects.h"
#include "card/object/CardComponents.h"
#include "card/object/CardSound.h"
#include "card/object/CardTable.h"
#include "card/object/PokerCard.h"
#include "data/CommonSetting.h"
#include "data/GameData.h"
#include "engine/backend/headless/HeadlessBackend.h"
#include "engine/core/Assets.h"
#include "engine/core/Engine.h"
#include "engine/core/Node.h"
#include "engine/core/Template.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/time/Time.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiComponents.h"
#include "resources/ResourceDataBase.h"
#include "TempFolder.h"

namespace cardtest {

// Plain data behind the CardTable interface: a test fills held to make a selection, and reads
// pressed to see which card reported itself.
class BareTable : public CardTable {
public:
    std::map<int, engine::Node*> piles;
    engine::Node* flight = nullptr;
    std::vector<PokerCard*> held;
    PokerCard* pressed = nullptr;

    engine::Node* PileTransform(int code) const override {
        // Uses find because operator[] would insert missing codes and cannot be called in a const
        // method; an unknown code gives null.
        auto it = piles.find(code);
        return it == piles.end() ? nullptr : it->second;
    }
    engine::Node* SelectTransform() const override { return flight; }
    const std::vector<PokerCard*>& SelectedCards() const override { return held; }
    void SetPressedCard(PokerCard& card) override { pressed = &card; }
};

class CardTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Engine::Reset();
        engine::Assets::SetRoot(std::string(CARDMERE_SOURCE_DIR) + "/assets");
        engine::Templates::ClearCache();
        ResourceDataBase::Reset();
        engine::RegisterUiComponents();
        RegisterCardEffects();
        RegisterCardComponents();
        engine::Image::spriteLookup = [](const std::string& folder, const std::string& name) {
            return ResourceDataBase::SpriteGet(folder, name);
        };
        engine::PlayerPrefs::Reload();
        GameData::ResetInstance();
        CommonSetting::ResetInstance();
        sounds.clear();
        // Logs each sound as name@frame, so the entries show both how many sounds played and in
        // which frame.
        CardSound::player = [this](const std::string& name) { sounds.push_back(name + "@" + std::to_string(engine::Time::frameCount)); };

        canvas = engine::Engine::Get().CreateNode("Canvas");
        canvas->EnableRect();
        canvas->AddComponent<engine::Canvas>();
        for (int code = -2; code <= 10; ++code) table.piles[code] = canvas->CreateChild("pile" + std::to_string(code));
        table.flight = canvas->CreateChild("flight");
        CardTable::SetCurrent(&table);
    }
    void TearDown() override {
        CardTable::Forget(&table);
        CardSound::player = nullptr;
        engine::Engine::Reset();
        GameData::ResetInstance();
        CommonSetting::ResetInstance();
    }

    // Pass a pile code from -2 to 10: operator[] would insert a null parent for another code. If
    // the template or its PokerCard is missing, the test is marked failed and the result is null.
    PokerCard* Make(Suit suit, int number, int pile = -2) {
        auto tpl = engine::Templates::Load("PokerCard");
        engine::Node* n = tpl ? tpl->Instantiate(table.piles[pile]) : nullptr;
        PokerCard* card = n ? n->GetComponent<PokerCard>() : nullptr;
        if (!card) {
            ADD_FAILURE() << "card template";
            return nullptr;
        }
        card->Initialize(suit, number);
        card->CardColumn = pile;
        return card;
    }
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) backend.Step();
    }
    // Frames of exactly `dt` until `seconds` have passed.
    void Run(float seconds, float dt = 1.0f / 60.0f) {
        // Adding 0.5 rounds to the nearest frame count: 0.07 s at 1/60 s is 4.2 and gives 4
        // frames, while a quotient of 2.9999 gives 3 instead of 2.
        const int frames = static_cast<int>(seconds / dt + 0.5f);
        for (int i = 0; i < frames; ++i) backend.Step(dt);
    }

    TempFolder data_;
    engine::HeadlessBackend backend;
    engine::Node* canvas = nullptr;
    BareTable table;
    std::vector<std::string> sounds;
};

} // namespace cardtest
