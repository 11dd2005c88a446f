/*
 * Checks that sprites and sounds are found by name once Intial has run, and that an empty or
 * unknown name or folder gives a null pointer.
 */
#include <gtest/gtest.h>

#include "resources/ResourceDataBase.h"

namespace {

TEST(ResourceDataBaseTest, LooksUpByFolderAndName) {
    ResourceDataBase::Intial();
    EXPECT_EQ(ResourceDataBase::SpriteGet("", "card_bg"), nullptr);
    EXPECT_EQ(ResourceDataBase::SpriteGet("GameScreen", ""), nullptr);
    EXPECT_EQ(ResourceDataBase::SpriteGet("NoSuchFolder", "card_bg"), nullptr);
    EXPECT_EQ(ResourceDataBase::SpriteGet("GameScreen", "no_such_sprite"), nullptr);
    // The found sprite is kept so that the lookup with the language flag can be compared with it
    // by pointer: it must be the same object.
    auto back = ResourceDataBase::SpriteGet("Setting", "bg_cardback_0");
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->Folder(), "Setting");
    // English adds no suffix, so the language flag finds the same sprite.
    EXPECT_EQ(ResourceDataBase::SpriteGet("Setting", "bg_cardback_0", true), back);
    EXPECT_EQ(ResourceDataBase::SpriteCultureSuffixGet(), "");
    EXPECT_NE(ResourceDataBase::ClipGet("putcard"), nullptr);
    EXPECT_EQ(ResourceDataBase::ClipGet("nothing"), nullptr);
}

} // namespace
