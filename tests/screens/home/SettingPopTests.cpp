// The settings dialog: the card backs with their mark, the four store links.
#include "HomeFixture.h"

#include "data/DoubleClickSetting.h"
#include "engine/storage/PlayerPrefs.h"

namespace hometest {
namespace {

// Drives the settings dialog from the home page and checks what each tap leaves behind: the stored
// card back and the parent of the mark, the store addresses opened, and the double-click setting
// with its sprite. Each test opens the dialog through OpenSettings, which also resets the sounds,
// so click totals cover only the taps made inside it.
class SettingPopTest : public HomeTest {
protected:
    void OpenSettings() {
        StartHome();
        TapOpen("HomePage/btnSetting");
        ASSERT_NE(SettingPop::Instance, nullptr);
        audio()->Clear();
    }
    // A missing dialog or mark gives a text no button is named after, so a comparison fails with a
    // readable message instead of a null dereference.
    static std::string MarkParent() {
        SettingPop* pop = SettingPop::Instance;
        return pop && pop->selecTransform ? pop->selecTransform->Parent()->name : "<no mark>";
    }
};

TEST_F(SettingPopTest, TheMarkSitsOnTheChosenBackAndMoves) {
    // Stored before the dialog opens, so the first checks show that the mark is placed from the
    // saved value and not by a tap.
    GameData::Instance().CardBackNew = 5;
    OpenSettings();
    EXPECT_EQ(MarkParent(), "btncardback5");
    // The mark is a child of the chosen button, so a zero local position puts it exactly on that
    // button.
    EXPECT_EQ(SettingPop::Instance->selecTransform->LocalPosition(), (engine::Vec3{0, 0, 0}));
    for (int i = 0; i < SettingPop::BackCount; ++i)
        EXPECT_EQ(SpriteAt("SettingPop/panel/btncardback" + std::to_string(i)), "bg_cardback_" + std::to_string(i));

    Tap("SettingPop/panel/btncardback0");
    EXPECT_EQ(GameData::Instance().CardBackNew, 0);
    EXPECT_EQ(MarkParent(), "btncardback0");
    Tap("SettingPop/panel/btncardback0");  // the chosen one again: a click, nothing else
    EXPECT_EQ(GameData::Instance().CardBackNew, 0);
    EXPECT_EQ(MarkParent(), "btncardback0");
    Tap("SettingPop/panel/btncardback7");
    EXPECT_EQ(GameData::Instance().CardBackNew, 7);
    EXPECT_EQ(MarkParent(), "btncardback7");
    // Three taps and three clicks: tapping the back already chosen sounds too.
    EXPECT_EQ(Clicks(), 3);
}

TEST_F(SettingPopTest, EachGameButtonOpensItsStorePageWithTheCampaignTag) {
    OpenSettings();
    for (int i = 0; i < 4; ++i) Tap("SettingPop/panel/btnMoreGame" + std::to_string(i));
    // An assertion rather than an expectation, because the loop below indexes urls up to 3.
    ASSERT_EQ(urls.size(), 4u);
    for (size_t i = 0; i < 4; ++i) {
        const std::string& url = urls[i];
        SCOPED_TRACE(url);
        // The closing "&" makes sure the id ends there, so a longer id that merely starts the same
        // does not match.
        EXPECT_NE(url.find("id=" + SettingPop::MoreGameList[i] + "&"), std::string::npos);
        // The referrer is one encoded value whose six keys all carry the tag.
        const std::string tag = SettingPop::CampaignTag;  // only unreserved characters: encoded as it is
        // %3D is an encoded equals sign; finding it after each key shows that the pairs sit inside
        // the encoded referrer and are not parameters of the address itself.
        for (const char* key : {"utm_source", "utm_medium", "utm_term", "utm_content", "utm_campaign", "anid"})
            EXPECT_NE(url.find(std::string(key) + "%3D" + tag), std::string::npos) << key;
        size_t count = 0;
        // Six matches in all, one for each key above, so the tag appears nowhere else in the
        // address.
        for (size_t at = url.find(tag); at != std::string::npos; at = url.find(tag, at + 1)) ++count;
        EXPECT_EQ(count, 6u);
    }
    EXPECT_EQ(SettingPop::MoreGameList[0], "com.quenn.spiderlane");
    EXPECT_EQ(Clicks(), 4);
}

TEST_F(SettingPopTest, MenuClosesWithAClickAndTheBackKeySilently) {
    OpenSettings();
    Tap("SettingPop/panel/btnMenu");
    Step();
    EXPECT_EQ(SettingPop::Instance, nullptr);
    EXPECT_EQ(Clicks(), 1);
    TapOpen("HomePage/btnSetting");
    ASSERT_NE(SettingPop::Instance, nullptr);
    // Drops the click of the tap that reopened the dialog, so the zero below is about the back key
    // alone.
    audio()->Clear();
    Back();
    Step();
    EXPECT_EQ(SettingPop::Instance, nullptr);
    EXPECT_EQ(Clicks(), 0);
    EXPECT_EQ(StackKeys(), std::vector<std::string>{"HomePage"});
}

TEST_F(SettingPopTest, TheDoubleClickRowIsOnByDefaultAndTurnsOverUnderItsOwnKey) {
    OpenSettings();
    const std::string box = "SettingPop/panel/btnDoubleClick";
    EXPECT_TRUE(DoubleClickSetting::IsOn());
    // The default comes from the missing key: opening the dialog and reading the setting must not
    // write it.
    EXPECT_FALSE(engine::PlayerPrefs::HasKey(DoubleClickSetting::Key));
    EXPECT_EQ(SpriteAt(box), "select_b");
    Tap(box);
    EXPECT_FALSE(DoubleClickSetting::IsOn());
    // With -1 as the fallback, a 0 can only be a stored value and not a missing key.
    EXPECT_EQ(engine::PlayerPrefs::GetInt("DoubleClickHome", -1), 0);
    EXPECT_EQ(SpriteAt(box), "select_a");
    EXPECT_EQ(Clicks(), 1);
    // Shown as stored when the dialog opens again; a second click turns it back on.
    Tap("SettingPop/panel/btnMenu");
    TapOpen("HomePage/btnSetting");
    EXPECT_EQ(SpriteAt(box), "select_a");
    Tap(box);
    EXPECT_TRUE(DoubleClickSetting::IsOn());
    EXPECT_EQ(SpriteAt(box), "select_b");
}

} // namespace
} // namespace hometest
