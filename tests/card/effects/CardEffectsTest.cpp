/*
 * Checks how the card effects are set up from template data, and the clock that ignores the time
 * scale. RegisterCardEffects comes before Templates::Build in each test that builds a node; the
 * components are then fetched from the node and their fields compared. One test feeds valid
 * settings, the next feeds broken ones and counts the warnings. The fixture resets the engine
 * around each test.
 */
#include "card/effects/CardEffects.h"

#include <nlohmann/json.hpp>

#include "EffectFixture.h"
#include "card/effects/RealTime.h"
#include "card/effects/ScaleEff.h"
#include "card/effects/ScaleSpecial.h"
#include "card/effects/ShakeEff.h"
#include "card/effects/UpDownEff.h"
#include "engine/core/Log.h"
#include "engine/core/Template.h"
#include "engine/time/Time.h"

using namespace engine;

namespace {

using CardEffectsTest = EffectFixture;

TEST_F(CardEffectsTest, TemplatesBuildTheEffectsWithTheirSettings) {
    RegisterCardEffects();
    // Every value differs from the component's default where the tests show one, so a key that was
    // ignored would be noticed.
    const nlohmann::json d = {
        {"name", "fx"},
        {"components",
         {{{"type", "ScaleEff"}, {"MaxScale", 1.1}, {"MinScale", 0.95}, {"ScaleSpeed", 0.5}, {"delay", 2}},
          {{"type", "ShakeEff"}, {"DelayMin", 1}, {"DelayMax", 2}, {"ScaleIntial", 1.2}, {"ScaleTar", 0.5},
           {"IsRotate", false}},
          {{"type", "UpDownEff"}, {"startPos", {1, 2}}, {"speed", 30}, {"range", 8}, {"shift", 4},
           {"direction", -1}},
          {{"type", "ScaleSpecial"}, {"localScale", {0.5, 0.6, 1}}}}}};
    Node* n = Templates::Build(d, nullptr);
    ASSERT_NE(n, nullptr);
    auto* scale = n->GetComponent<ScaleEff>();
    auto* shake = n->GetComponent<ShakeEff>();
    auto* bob = n->GetComponent<UpDownEff>();
    auto* special = n->GetComponent<ScaleSpecial>();
    ASSERT_TRUE(scale && shake && bob && special);
    // JSON numbers are doubles; exact equality holds because narrowing 1.1 gives the same float as
    // 1.1f.
    EXPECT_EQ(scale->MaxScale, 1.1f);
    EXPECT_EQ(scale->MinScale, 0.95f);
    EXPECT_EQ(scale->ScaleSpeed, 0.5f);
    EXPECT_EQ(scale->delay, 2.0f);
    EXPECT_EQ(shake->DelayMin, 1.0f);
    EXPECT_EQ(shake->DelayMax, 2.0f);
    EXPECT_EQ(shake->ScaleIntial, 1.2f);
    EXPECT_EQ(shake->ScaleTar, 0.5f);
    EXPECT_FALSE(shake->IsRotate);
    EXPECT_EQ(bob->startPos, (Vec2{1, 2}));
    EXPECT_EQ(bob->speed, 30.0f);
    EXPECT_EQ(bob->range, 8.0f);
    EXPECT_EQ(bob->shift, 4.0f);
    EXPECT_EQ(bob->direction, -1);
    EXPECT_EQ(special->localScale, (Vec3{0.5f, 0.6f, 1}));
}

TEST_F(CardEffectsTest, BadSettingsAreLoggedAndKeepDefaults) {
    RegisterCardEffects();
    LogCapture log;
    // Seven settings are refused: a string and a number too large for a float in ScaleEff, a
    // number for a bool and a null in ShakeEff, a one-element vector and an object in UpDownEff,
    // and a vector with a string in ScaleSpecial.
    const nlohmann::json d = {
        {"name", "fx"},
        {"components",
         {{{"type", "ScaleEff"}, {"MaxScale", "big"}, {"MinScale", 1e300}, {"ScaleSpeed", 0.3}},
          {{"type", "ShakeEff"}, {"IsRotate", 1}, {"DelayMin", nullptr}},
          {{"type", "UpDownEff"}, {"startPos", {1}}, {"direction", 5}, {"speed", {{"a", 1}}}},
          {{"type", "ScaleSpecial"}, {"localScale", {1, "x", 1}}}}}};
    Node* n = Templates::Build(d, nullptr);
    ASSERT_NE(n, nullptr);
    auto* scale = n->GetComponent<ScaleEff>();
    EXPECT_EQ(scale->MaxScale, 1.05f);
    EXPECT_EQ(scale->MinScale, 0.9f);
    EXPECT_EQ(scale->ScaleSpeed, 0.3f);  // good keys still count
    EXPECT_TRUE(n->GetComponent<ShakeEff>()->IsRotate);
    EXPECT_EQ(n->GetComponent<ShakeEff>()->DelayMin, 4.0f);
    EXPECT_EQ(n->GetComponent<UpDownEff>()->startPos, (Vec2{0, 0}));
    // The 5 is accepted as a number and brought to 1, so it adds no warning.
    EXPECT_EQ(n->GetComponent<UpDownEff>()->direction, 1);
    EXPECT_EQ(n->GetComponent<UpDownEff>()->speed, 100.0f);
    // One bad element rejects the whole vector; the two good ones aren't applied on their own.
    EXPECT_EQ(n->GetComponent<ScaleSpecial>()->localScale, Vec3::One());
    EXPECT_EQ(log.Count(LogType::Warning), 7);  // direction 5 is a number: it is cleaned, not refused
    EXPECT_TRUE(log.Contains("ScaleEff: setting MaxScale"));
}

TEST_F(CardEffectsTest, RealTimeIgnoresTheTimeScale) {
    Time::timeScale = 0;
    Step(0.25f);
    Step(0.5f);
    // deltaTime is the last step alone, while time is the sum 0.25 + 0.5. Both keep running
    // although game time stands still.
    EXPECT_EQ(RealTime::deltaTime(), 0.5f);
    EXPECT_EQ(RealTime::time(), 0.75f);
    EXPECT_EQ(Time::deltaTime, 0.0f);
}

} // namespace
