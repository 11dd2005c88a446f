// The back-key stack: keys, refusals, time scales, dispatch to the top handler only.
#include "ShellFixture.h"

#include <stdexcept>

#include "engine/core/Log.h"

namespace shelltest {
namespace {

using BackKeyManagerTest = ShellTest;

// Makes a handler that notes the key it was called with. It holds calls by reference, so the
// vector must outlive any dispatch to the handler. Returning passOn as true sends the key on to
// the next entry down; false ends the walk.
BackKeyPressed Recorder(std::vector<std::string>& calls, bool passOn = false) {
    return [&calls, passOn](const std::string& key) {
        calls.push_back(key);
        return passOn;
    };
}

TEST_F(BackKeyManagerTest, EmptyKeysGetGeneratedNamesAndDuplicatesAreRefused) {
    BackKeyManager& keys = Keys();
    std::vector<std::string> calls;
    EXPECT_EQ(keys.ReceiveDelegateArgsFunc("", Recorder(calls)), "DefaultName0");
    EXPECT_EQ(keys.ReceiveDelegateArgsFunc("", Recorder(calls)), "DefaultName1");
    EXPECT_EQ(keys.ReceiveDelegateArgsFunc("Pause", Recorder(calls), true), "Pause");
    // Only the two empty keys moved the counter; "Pause" brought its own name and left it alone.
    EXPECT_EQ(keys.identity, 2);

    // A value no entry asks for. The refused call below wants scale 0, so finding 0.25 afterwards
    // shows that a refusal changes neither the stack nor the time scale.
    engine::Time::timeScale = 0.25f;
    try {
        keys.ReceiveDelegateArgsFunc("Pause", Recorder(calls), false, 0);
        FAIL() << "a duplicate key must be refused";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "Pause");
    }
    EXPECT_EQ(StackKeys(), (std::vector<std::string>{"DefaultName0", "DefaultName1", "Pause"}));
    EXPECT_EQ(engine::Time::timeScale, 0.25f);

    // A generated name that is already taken is refused like any other key.
    keys.identity = 0;
    EXPECT_THROW(keys.ReceiveDelegateArgsFunc("", Recorder(calls)), std::runtime_error);
    // The counter moves on even when the generated name is refused, so a later try gets a
    // different name.
    EXPECT_EQ(keys.identity, 1);

    engine::LogCapture log;
    // The same refusal without the exception: the caller gets false, and the key is named in one
    // error line.
    EXPECT_FALSE(BackKeyManager::TryRegister("Pause", Recorder(calls)));
    EXPECT_EQ(log.Count(engine::LogType::Error), 1);
    EXPECT_TRUE(log.Contains("Pause"));
}

TEST_F(BackKeyManagerTest, TimeScaleFollowsTheTopEntry) {
    BackKeyManager& keys = Keys();
    std::vector<std::string> calls;
    keys.ReceiveDelegateArgsFunc("a", Recorder(calls), false, 0.5f);
    EXPECT_EQ(engine::Time::timeScale, 0.5f);
    keys.ReceiveDelegateArgsFunc("b", Recorder(calls), false, 0);
    EXPECT_EQ(engine::Time::timeScale, 0);
    keys.ReceiveDelegateArgsFunc("c", Recorder(calls), false, 2);
    keys.RescindDelegate("b");  // not the top: the top's scale stays
    EXPECT_EQ(engine::Time::timeScale, 2);
    keys.RescindDelegate("c");
    EXPECT_EQ(engine::Time::timeScale, 0.5f);
    keys.RescindDelegate("a");  // empty stack: left as it was
    EXPECT_EQ(engine::Time::timeScale, 0.5f);

    keys.ReceiveDelegateArgsFunc("d", Recorder(calls), false, 1);
    // Changed behind the stack's back, so any call that applies the top entry's scale again shows
    // as a return to 1.
    engine::Time::timeScale = 3;
    keys.RescindDelegate("");  // an empty key does nothing at all, not even the time scale
    EXPECT_EQ(engine::Time::timeScale, 3);
    // An unknown key removes nothing, yet the top entry's scale is applied again. Only the empty
    // key returns early.
    keys.RescindDelegate("missing");
    EXPECT_EQ(engine::Time::timeScale, 1);
}

TEST_F(BackKeyManagerTest, LookupFindsTheBottomEntryAndRescindRemovesTheTopmost) {
    BackKeyManager& keys = Keys();
    std::vector<std::string> calls;
    keys.ReceiveDelegateArgsFunc("x", Recorder(calls), false, 0.5f);
    // The invariant forbids a second "x" through the API; build the case directly.
    keys.Stack.push_back({Recorder(calls), "y", 1});
    // The stack is now x, y, x with scales 0.5, 1 and 2, so the scale tells which "x" a lookup
    // found.
    keys.Stack.push_back({Recorder(calls), "x", 2});
    ASSERT_NE(keys.GetDelegateFromKey("x"), nullptr);
    EXPECT_EQ(keys.GetDelegateFromKey("x")->TimeScale, 0.5f);
    EXPECT_EQ(keys.GetDelegateFromKey("z"), nullptr);
    keys.RescindDelegate("x");
    // The order x, y shows that the upper "x" went; removing the lower one would have left y, x.
    EXPECT_EQ(StackKeys(), (std::vector<std::string>{"x", "y"}));
}

TEST_F(BackKeyManagerTest, OnlyTheReleaseRunsTheTopHandler) {
    std::vector<std::string> calls;
    Keys().ReceiveDelegateArgsFunc("bottom", Recorder(calls));
    Keys().ReceiveDelegateArgsFunc("top", Recorder(calls));
    Step();

    engine::Input::PushKey(engine::KeyCode::Escape, true);
    Step(3);  // pressed and held
    EXPECT_TRUE(calls.empty());
    engine::Input::PushKey(engine::KeyCode::Escape, false);
    Step();
    EXPECT_EQ(calls, (std::vector<std::string>{"top"}));
    // The release counts for one frame only, so further frames must not run the handler again.
    Step(2);
    EXPECT_EQ(calls.size(), 1u);

    // Press and release both arrive before a single frame, and the release must still be noticed.
    // The Back key code works just as Escape does.
    engine::Input::PushKey(engine::KeyCode::Back, true);
    engine::Input::PushKey(engine::KeyCode::Back, false);
    Step();
    EXPECT_EQ(calls, (std::vector<std::string>{"top", "top"}));
}

TEST_F(BackKeyManagerTest, PassingOnAndHandlersThatRemoveEntries) {
    BackKeyManager& keys = Keys();
    std::vector<std::string> calls;
    keys.ReceiveDelegateArgsFunc("page", Recorder(calls));
    // Passes the key on, so "page" is reached too; "page" returns false and ends the walk.
    keys.ReceiveDelegateArgsFunc("middle", Recorder(calls, true));
    // The top removes itself and passes on: the walk goes on below it, never back to it.
    keys.ReceiveDelegateArgsFunc("dialog", [&](const std::string& key) {
        calls.push_back(key);
        keys.RescindDelegate(key);
        return true;
    });
    keys.OnBackKeyUp();
    EXPECT_EQ(calls, (std::vector<std::string>{"dialog", "middle", "page"}));
    // Only the dialog took itself off; handling the key does not remove an entry by itself.
    EXPECT_EQ(StackKeys(), (std::vector<std::string>{"page", "middle"}));

    // A handler that empties the stack ends the walk safely.
    calls.clear();
    // This handler's own entry disappears while it is still running, so the dispatcher cannot go
    // back to that entry or trust an old position once the call returns.
    keys.Stack.back().Func = [&](const std::string& key) {
        calls.push_back(key);
        keys.Stack.clear();
        return true;
    };
    keys.OnBackKeyUp();
    // It returned true, but "page" went with the rest of the stack, so there is nobody left to
    // pass the key to.
    EXPECT_EQ(calls, (std::vector<std::string>{"middle"}));
    keys.OnBackKeyUp();  // empty stack: nothing
    EXPECT_EQ(calls.size(), 1u);
}

TEST_F(BackKeyManagerTest, AFullScreenAdTakesTheKey) {
    std::vector<std::string> calls;
    int forwarded = 0;
    bool adUp = true;
    // Asked at the time of each key, so changing adUp between the two presses is enough to switch
    // the route. While it answers true, the key goes to the ad and the stack is not touched.
    BackKeyManager::IsFullScreenAdVisible = [&] { return adUp; };
    BackKeyManager::ForwardToFullScreenAd = [&] { ++forwarded; };
    Keys().ReceiveDelegateArgsFunc("page", Recorder(calls));
    Back();
    EXPECT_EQ(forwarded, 1);
    EXPECT_TRUE(calls.empty());
    adUp = false;
    Back();
    EXPECT_EQ(forwarded, 1);
    EXPECT_EQ(calls, (std::vector<std::string>{"page"}));
}

TEST_F(BackKeyManagerTest, ASecondDispatcherRemovesItselfAndTheFirstSurvivesSceneLoads) {
    engine::Node* first = engine::Engine::Get().CreateNode("BackKeyManager");
    // The first dispatcher claims Init. A later one finds it taken and marks its own node for
    // destruction, leaving Init and the registered keys as they were.
    auto& keys = first->AddComponent<BackKeyManager>();
    EXPECT_EQ(BackKeyManager::Init, &keys);
    // Captures nothing, so the entry stays valid however long the dispatcher keeps it.
    keys.ReceiveDelegateArgsFunc("kept", [](const std::string&) { return false; });

    engine::Node* second = engine::Engine::Get().CreateNode("BackKeyManager");
    second->AddComponent<BackKeyManager>();
    EXPECT_TRUE(second->IsDestroying());
    EXPECT_EQ(BackKeyManager::Init, &keys);

    LoadScene("Empty");
    EXPECT_EQ(BackKeyManager::Init, &keys);
    EXPECT_EQ(StackKeys(), (std::vector<std::string>{"kept"}));
}

} // namespace
} // namespace shelltest
