#pragma once
// A headless game per test: its own data folder and fresh records, a recording audio
// device, sound on, the application's start-up scene, then the play scene. Helpers
// lay out tables by hand, press and drag real cards, and read the piles back.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "support/Records.h"
#include "support/TempFolder.h"
#include "ads/AdComponents.h"
#include "card/object/PokerCard.h"
#include "data/CommonSetting.h"
#include "data/GameData.h"
#include "data/PlayerData.h"
#include "engine/audio/Audio.h"
#include "engine/audio/RecordingAudioDevice.h"
#include "engine/backend/headless/HeadlessBackend.h"
#include "engine/core/Assets.h"
#include "engine/core/Engine.h"
#include "engine/core/Node.h"
#include "engine/core/Random.h"
#include "engine/core/Template.h"
#include "engine/input/Input.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/time/Time.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "resources/ResourceDataBase.h"
#include "screens/BackKeyManager.h"
#include "screens/DialogComponents.h"
#include "screens/HomeComponents.h"
#include "screens/GameRoot.h"
#include "screens/Pop.h"
#include "screens/ScreenComponents.h"
#include "table/GamePage.h"
#include "table/TableState.h"

namespace tabletest {

// "Heart12" style names of a pile, bottom first.
inline std::vector<std::string> Names(const std::vector<PokerCard*>& pile) {
    std::vector<std::string> out;
    for (const PokerCard* c : pile) out.push_back(c->mTransform->name);
    return out;
}

struct CardText {
    Suit suit;
    int number;
    bool faceUp = true;
};

class TableTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Engine::Reset();
        engine::Random::InitState(seed_);
        engine::Assets::SetRoot(std::string(CARDMERE_SOURCE_DIR) + "/assets");
        engine::Templates::ClearCache();
        ResourceDataBase::Reset();
        RegisterTableComponents();
        RegisterScreenComponents();
        RegisterHomeComponents();
        RegisterDialogComponents();
        RegisterAdComponents();
        engine::Image::spriteLookup = [](const std::string& folder, const std::string& name) {
            return ResourceDataBase::SpriteGet(folder, name);
        };
        engine::Engine::Get().SetSceneLoader([](const std::string& name) { return engine::Templates::LoadScene(name); });
        auto device = std::make_unique<engine::RecordingAudioDevice>();
        audio = device.get();
        engine::Audio::SetDevice(std::move(device));
        testsupport::ReloadRecords();
        CommonSetting::Instance().IsSound = true;
    }

    void TearDown() override {
        engine::Engine::Reset();
        engine::Audio::SetDevice(nullptr);
        testsupport::ResetRecords();
    }

    // The start-up scene (root and back-key dispatcher), then the play scene in place of
    // the home scene, stepped until the deal is over.
    void Boot(bool finishDeal = true) {
        auto& e = engine::Engine::Get();
        e.RequestScene("Startup");
        e.FlushSceneLoad();
        Step();
        // A while on the home page, as a player spends it: its banner request (shown
        // 0.2 s later) lands before the table hides the banner.
        Run(0.25f);
        e.RequestScene("playScene");
        Step();
        ASSERT_NE(GamePage::Instance, nullptr) << "the play scene has no game page";
        if (finishDeal) Run(1.2f);
    }

    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) backend.Step();
    }
    // Frames of 1/60 s for that many seconds.
    void Run(float seconds) { Step(static_cast<int>(seconds * 60.0f + 0.5f)); }

    GamePage& Page() { return *GamePage::Instance; }
    static GameData& Data() { return GameData::Instance(); }

    // Empties every pile and lays the given ones out with new cards, as they would lie
    // after play: columns fanned (6 below a face-down card, 22 below a face-up one),
    // foundations and the waste at their places, the stock stepped. State Playing.
    struct Layout {
        std::vector<CardText> stock;   // bottom first, all face down
        std::vector<CardText> waste;   // bottom first, face up
        std::vector<std::vector<CardText>> columns = std::vector<std::vector<CardText>>(7);
        std::vector<std::vector<CardText>> foundations = std::vector<std::vector<CardText>>(4);
    };
    void Lay(const Layout& layout);
    // Short form: "s=#3C,#4D w=QH c0=#5S,KH f0=AH,2H" (piles s, w, c0..c6, f0..f3; cards
    // rank A 2..10 J Q K and suit S H C D; '#' face down). Stock cards are face down
    // whatever the mark says.
    static Layout Parse(const std::string& text);
    void Lay(const std::string& text) { Lay(Parse(text)); }
    // The piles in the same short form (empty piles left out); the held cards as "h=...".
    std::string Piles();
    static std::string Short(const PokerCard& card);
    // The card of that short name (without '#') in any pile or the held list.
    PokerCard* Card(const std::string& name);

    // Picks up the card's run as a press would, drags the held cards so that the pressed
    // card lies at `to` (local design units), releases, and lets flights land.
    void Move(const std::string& name, engine::Vec2 to);
    // A press and a release on the card without motion (select, or tap-move).
    void Tap(const std::string& name);
    // Where a drop aims at column c or foundation f.
    engine::Vec2 ColumnPoint(int c) { return {Page().ColumnBase(c).x, 0}; }
    engine::Vec2 FoundationPoint(int f) { return Page().EndPositionGet(f).xy(); }

    PokerCard* MakeCard(const CardText& wanted, engine::Node* parent);

    // The card node's centre in design units (where a finger would press it).
    static engine::Vec2 Centre(const PokerCard* card) { return card->mTransform->Position().xy(); }
    // Presses at a design point, moves there in steps, releases.
    void Drag(engine::Vec2 from, engine::Vec2 to, int steps = 6);
    void TapAt(engine::Vec2 at);
    // The visible strip of a fanned card (its top edge region), for pressing it.
    static engine::Vec2 Grip(const PokerCard* card) { return Centre(card) + engine::Vec2{0, 45}; }

    std::vector<std::string> Sounds() const;
    int SoundCount(const std::string& name) const;

    static std::string Text(const std::string& path) {
        engine::Node* n = engine::Engine::Get().Find(path);
        auto* t = n ? n->GetComponent<engine::Text>() : nullptr;
        return t ? t->text : std::string("<none>");
    }
    static engine::Node* Find(const std::string& path) { return engine::Engine::Get().Find(path); }
    static std::vector<std::string> Journal();

    unsigned long long seed_ = 20240611;
    TempFolder data_;
    engine::HeadlessBackend backend;
    engine::RecordingAudioDevice* audio = nullptr;
};

} // namespace tabletest
