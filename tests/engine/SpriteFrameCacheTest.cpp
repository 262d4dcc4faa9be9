/*
 * Checks SpriteFrameCache, running without GL. It covers parsing sheet plists of formats 0 to 3
 * into frames, resolving texture paths, and aliases. It also covers what adding, re-adding and
 * removing sheets does to names that several sheets define. Frames are looked up by name through
 * the fixture's frame helper, and the cache is a shared singleton that each test fills itself.
 */
#include <gtest/gtest.h>

#include "DrawTestSupport.h"
#include "cocos2d.h"

USING_NS_CC;
using namespace drawtest;

namespace {

class SpriteFrameCacheTest : public HeadlessDrawTest {
protected:
    SpriteFrameCache* cache() { return SpriteFrameCache::getInstance(); }
    SpriteFrame* frame(const std::string& name) { return cache()->getSpriteFrameByName(name); }
};

// The parameter is the number in the fixture's file name, sheet_format<N>.plist.
class SheetFormat : public SpriteFrameCacheTest, public ::testing::WithParamInterface<int> {};

} // namespace

TEST_P(SheetFormat, FramesKeepRectOffsetOriginalSizeAndRotation) {
    int format = GetParam();
    cache()->addSpriteFramesWithFile("sheet_format" + std::to_string(format) + ".plist");

    SpriteFrame* red = frame("solid_red.png");
    ASSERT_NE(red, nullptr);
    // Every format gives the untrimmed red frame the same rect, and it sits on the sheet's 128 x
    // 64 texture.
    EXPECT_EQ(red->getRect(), Rect(0, 0, 32, 32));
    EXPECT_EQ(red->getOriginalSize(), Size(32, 32));
    EXPECT_FALSE(red->isRotated());
    ASSERT_NE(red->getTexture(), nullptr);
    EXPECT_EQ(red->getTexture()->getContentSize(), Size(128, 64));

    SpriteFrame* trimmed = frame("trim_blue.png");
    ASSERT_NE(trimmed, nullptr);
    EXPECT_EQ(trimmed->getRect(), Rect(56, 0, 24, 16));
    // Trimmed frames keep their offset and untrimmed size, so a sprite showing one is laid out as
    // if the frame were 48 x 48.
    EXPECT_EQ(trimmed->getOffset(), Vec2(4, -6));
    EXPECT_EQ(trimmed->getOriginalSize(), Size(48, 48)); // format 0 stores the height negated
    EXPECT_EQ(trimmed->getTexture(), red->getTexture());

    SpriteFrame* rotated = frame("arrow_rot.png");
    // Only formats 2 and 3 have rotated frames, so the lower formats must not produce this name at
    // all.
    if (format >= 2) {
        ASSERT_NE(rotated, nullptr);
        EXPECT_TRUE(rotated->isRotated());
        EXPECT_EQ(rotated->getRect(), Rect(32, 0, 40, 20));
        EXPECT_EQ(rotated->getOriginalSize(), Size(40, 20));
    } else {
        EXPECT_EQ(rotated, nullptr);
    }
    EXPECT_NE(frame("semi_white.png"), nullptr);
    EXPECT_EQ(frame("absent.png"), nullptr);
    // An empty name finds nothing rather than matching some frame.
    EXPECT_EQ(frame(""), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Formats, SheetFormat, ::testing::Values(0, 1, 2, 3));

TEST_F(SpriteFrameCacheTest, Format3AliasesFindTheirFrame) {
    cache()->addSpriteFramesWithFile("sheet_format3.plist");
    // The alias gives back the same frame object as its real name.
    EXPECT_EQ(frame("red_alias.png"), frame("solid_red.png"));
    cache()->removeSpriteFrameByName("red_alias.png");
    // Removing by the alias also removes the frame under its real name.
    EXPECT_EQ(frame("solid_red.png"), nullptr);
}

TEST_F(SpriteFrameCacheTest, TextureNameResolvesAgainstTheSheetsFolder) {
    cache()->addSpriteFramesWithFile("sub/other.plist");
    SpriteFrame* green = frame("other_green.png");
    ASSERT_NE(green, nullptr);
    EXPECT_EQ(green->getTexture()->getContentSize(), Size(16, 8));
    // A relative texture name in the metadata resolves against the folder of the sheet.
    EXPECT_EQ(green->getTexture()->getPath(), fixtureDir() + "sub/other.png");

    // No name in the metadata: the sheet's own name with ".png".
    cache()->addSpriteFramesWithFile("sub/other_implicit.plist");
    ASSERT_NE(frame("implicit_red.png"), nullptr);
    EXPECT_EQ(frame("implicit_red.png")->getTexture()->getPath(), fixtureDir() + "sub/other_implicit.png");
}

// With files served from memory, the texture path keeps the package-relative form, with no fixture
// directory in front.
TEST_F(SpriteFrameCacheTest, NamesInsidePackagedSheetsStayPackageNames) {
    MemoryFileUtils* files = installMemoryFiles();
    files->files["images/pack/sheet.plist"] = readFixture("sub/other.plist");
    files->files["images/pack/other.png"] = readFixture("sub/other.png");
    cache()->addSpriteFramesWithFile("images/pack/sheet.plist");
    SpriteFrame* green = frame("other_green.png");
    ASSERT_NE(green, nullptr);
    EXPECT_EQ(green->getTexture()->getPath(), "images/pack/other.png");
    // Each file is read exactly once.
    EXPECT_EQ(files->reads["images/pack/sheet.plist"], 1);
    EXPECT_EQ(files->reads["images/pack/other.png"], 1);
}

TEST_F(SpriteFrameCacheTest, BrokenSheetsAddNothing) {
    cache()->addSpriteFramesWithFile("missing_texture.plist");
    cache()->addSpriteFramesWithFile("not_a_plist.plist");
    cache()->addSpriteFramesWithFile("no_such_sheet.plist");
    // A sheet whose texture is missing, a malformed file and an absent file each add no frames.
    EXPECT_EQ(cache()->getSpriteFrameCount(), 0u);
    // A failed load is not recorded as loaded, so a later add tries again.
    EXPECT_FALSE(cache()->isSpriteFramesWithFileLoaded("missing_texture.plist"));
}

TEST_F(SpriteFrameCacheTest, AddingTwiceIsHarmlessAndTheFirstFrameOfANameStays) {
    cache()->addSpriteFramesWithFile("sheet_format2.plist");
    size_t count = cache()->getSpriteFrameCount();
    SpriteFrame* red = frame("solid_red.png");
    cache()->addSpriteFramesWithFile("sheet_format2.plist");
    // Adding the same sheet again adds nothing.
    EXPECT_EQ(cache()->getSpriteFrameCount(), count);
    cache()->addSpriteFramesWithFile("sub/other.plist"); // also defines solid_red.png (4 x 4)
    EXPECT_EQ(frame("solid_red.png"), red);
    EXPECT_EQ(frame("solid_red.png")->getRect().size, Size(32, 32));
    // The second sheet keeps the existing solid_red.png and adds exactly one new name.
    EXPECT_EQ(cache()->getSpriteFrameCount(), count + 1);
}

TEST_F(SpriteFrameCacheTest, RemovingASheetsFramesLeavesSpritesThatShowThemIntact) {
    cache()->addSpriteFramesWithFile("sheet_format2.plist");
    Sprite* sprite = Sprite::createWithSpriteFrameName("trim_blue.png");
    ASSERT_NE(sprite, nullptr);
    cache()->removeSpriteFramesFromFile("sheet_format2.plist");
    EXPECT_EQ(frame("trim_blue.png"), nullptr);
    EXPECT_FALSE(cache()->isSpriteFramesWithFileLoaded("sheet_format2.plist"));
    // The sprite holds its own frame, so its size, texture and rect survive the cache forgetting
    // the sheet.
    EXPECT_EQ(sprite->getContentSize(), Size(48, 48));
    ASSERT_NE(sprite->getTexture(), nullptr);
    EXPECT_EQ(sprite->getSpriteFrame()->getRect(), Rect(56, 0, 24, 16));
    // and the sheet can be added again
    cache()->addSpriteFramesWithFile("sheet_format2.plist");
    // Removal also forgets the file, so adding it again loads it afresh.
    EXPECT_NE(frame("trim_blue.png"), nullptr);
}

// A screen leaving drops its sheet after the next screen loaded its own: a name both sheets
// define must stay for the screen that is still there.
TEST_F(SpriteFrameCacheTest, RemovingASheetKeepsTheNamesAnotherLoadedSheetDefines) {
    // Example: A and B both define solid_red.png. Removing A hands the name to B's 4 x 4 frame
    // instead of dropping it.
    cache()->addSpriteFramesWithFile("sheet_format2.plist");
    cache()->addSpriteFramesWithFile("sub/other.plist"); // also defines solid_red.png (4 x 4)
    cache()->removeSpriteFramesFromFile("sheet_format2.plist");
    ASSERT_NE(frame("solid_red.png"), nullptr) << "the other sheet's frame takes the name";
    EXPECT_EQ(frame("solid_red.png")->getRect().size, Size(4, 4));
    EXPECT_EQ(frame("trim_blue.png"), nullptr);
    cache()->removeSpriteFramesFromFile("sub/other.plist");
    EXPECT_EQ(frame("solid_red.png"), nullptr);

    cache()->addSpriteFramesWithFile("sheet_format2.plist");
    cache()->addSpriteFramesWithFile("sub/other.plist");
    // Removing B, whose frame never took the name, leaves A's 32 x 32 frame in place.
    cache()->removeSpriteFramesFromFile("sub/other.plist");
    ASSERT_NE(frame("solid_red.png"), nullptr) << "a name the removed sheet did not provide stays";
    EXPECT_EQ(frame("solid_red.png")->getRect().size, Size(32, 32));
}

// A screen leaving also drops sheets that only its dialogs load, loaded or not: a sheet that is not
// loaded takes none of the frames a loaded sheet provides under the same names, and still takes
// frames of its names that were added on their own.
TEST_F(SpriteFrameCacheTest, RemovingASheetThatIsNotLoadedKeepsTheFramesLoadedSheetsProvide) {
    cache()->addSpriteFramesWithFile("sheet_format2.plist");
    // Removing a sheet that was never added must not take the name from the loaded sheet.
    cache()->removeSpriteFramesFromFile("sub/other.plist"); // defines solid_red.png too; never added
    ASSERT_NE(frame("solid_red.png"), nullptr);
    EXPECT_EQ(frame("solid_red.png")->getRect().size, Size(32, 32));
    EXPECT_TRUE(cache()->isSpriteFramesWithFileLoaded("sheet_format2.plist"));

    cache()->addSpriteFramesWithFile("sub/other.plist");
    cache()->removeSpriteFramesFromFile("sub/other.plist");
    // After the first removal the cache has forgotten the sheet, so the second removal takes
    // nothing.
    cache()->removeSpriteFramesFromFile("sub/other.plist"); // a second time, forgotten since
    ASSERT_NE(frame("solid_red.png"), nullptr);
    // Removing by file content follows the same rule as removing by file name.
    cache()->removeSpriteFramesFromFileContent(readFixture("sub/other.plist"));
    EXPECT_NE(frame("solid_red.png"), nullptr);

    cache()->removeSpriteFramesFromFile("sheet_format2.plist");
    Texture2D* texture = textures()->addImage("sheet.png");
    // A frame added on its own under a name the sheet defines is removed with that sheet.
    cache()->addSpriteFrame(SpriteFrame::createWithTexture(texture, Rect(0, 0, 4, 4)), "solid_red.png");
    cache()->removeSpriteFramesFromFile("sub/other.plist");
    EXPECT_EQ(frame("solid_red.png"), nullptr) << "a frame added on its own goes by name";
}

TEST_F(SpriteFrameCacheTest, UnusedFramesGoButHeldOnesStay) {
    cache()->addSpriteFramesWithFile("sheet_format2.plist");
    Sprite* sprite = Sprite::createWithSpriteFrameName("solid_red.png");
    ASSERT_NE(sprite, nullptr);
    sprite->retain();
    // Draining the pool leaves only the cache's reference, except where the retained sprite holds
    // its frame.
    PoolManager::getInstance()->getCurrentPool()->clear(); // as at the end of a frame
    // Frames held by nothing except the cache are removed.
    cache()->removeUnusedSpriteFrames();
    EXPECT_NE(frame("solid_red.png"), nullptr);
    EXPECT_EQ(frame("semi_white.png"), nullptr);
    sprite->release();
}

TEST_F(SpriteFrameCacheTest, FramesFromContentAndFromATextureGiven) {
    Texture2D* texture = textures()->addImage("sheet.png");
    // Frames from file content use the texture passed in instead of one named by the plist.
    cache()->addSpriteFramesWithFileContent(readFixture("sheet_format1.plist"), texture);
    ASSERT_NE(frame("trim_blue.png"), nullptr);
    EXPECT_EQ(frame("trim_blue.png")->getTexture(), texture);
    cache()->removeSpriteFramesFromTexture(texture);
    // Removing by texture drops every frame on it.
    EXPECT_EQ(cache()->getSpriteFrameCount(), 0u);

    // A texture file passed explicitly overrides the one the sheet names.
    cache()->addSpriteFramesWithFile("sheet_format3.plist", "sub/other_implicit.png");
    ASSERT_NE(frame("solid_red.png"), nullptr);
    EXPECT_EQ(frame("solid_red.png")->getTexture()->getPath(), fixtureDir() + "sub/other_implicit.png");
}
