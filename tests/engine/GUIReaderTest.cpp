// cocostudio 1.x UI layouts: both exporter styles give the same tree (names, tags, positions with
// the editor's placement, sizes, pictures from the layout's sheet and loose files, texts),
// depth-first lookup on the result, touches on the loaded buttons, bad files.

#include <gtest/gtest.h>

#include "cocos2d.h"
#include "cocostudio/CocoStudio.h"
#include "ui/CocosGUI.h"

USING_NS_CC;
using namespace cocos2d::ui;
using cocostudio::GUIReader;

namespace {

struct LayoutWorld {
    LayoutWorld() {
        FileUtils::destroyInstance();
        FileUtils::getInstance()->setDefaultResourceRootPath(TDGAME_TEST_DATA_DIR "/formats/");
        FileUtils::getInstance()->setSearchPaths({});
        scene = Scene::create();
        harness.runWithScene(scene);
        harness.step();
    }
    ~LayoutWorld() {
        GUIReader::destroyInstance();
        SpriteFrameCache::destroyInstance();
        FileUtils::destroyInstance();
    }
    HeadlessHarness harness;
    Scene* scene = nullptr;
};

} // namespace

class GUIReaderStyles : public ::testing::TestWithParam<const char*> {};

TEST_P(GUIReaderStyles, TreeNamesTagsPlacesAndPictures) {
    LayoutWorld world;
    const std::string file = std::string("layout/shop/") + GetParam();
    Widget* root = GUIReader::getInstance()->widgetFromJsonFile(file.c_str());
    ASSERT_NE(root, nullptr);
    // The sheet named by the layout is loaded before the widgets.
    EXPECT_NE(SpriteFrameCache::getInstance()->getSpriteFrameByName("btn_normal.png"), nullptr);

    EXPECT_NE(dynamic_cast<Layout*>(root), nullptr);
    EXPECT_EQ(root->getName(), "root");
    EXPECT_EQ(root->getContentSize(), Size(600, 400)); // zero in the file: the design size
    EXPECT_EQ(GUIReader::getInstance()->getFileDesignSize(file.c_str()), Size(600, 400));

    auto* top = dynamic_cast<ImageView*>(Helper::seekWidgetByName(root, "top_bg"));
    ASSERT_NE(top, nullptr);
    EXPECT_EQ(top->getPosition(), Vec2(300, 250));
    EXPECT_EQ(top->getContentSize(), Size(200, 100));
    EXPECT_EQ(top->getTag(), 10);
    EXPECT_EQ(top->getActionTag(), 1010);

    // First match depth first: the button inside top_bg, not the later one in the panel.
    auto* get = dynamic_cast<Button*>(Helper::seekWidgetByName(root, "btn_get"));
    ASSERT_NE(get, nullptr);
    EXPECT_EQ(get->getTag(), 8888);
    EXPECT_EQ(get->getParent(), top);
    // Children of a widget that is not a Layout are moved by its anchor point (100, 50).
    EXPECT_EQ(get->getPosition(), Vec2(110, 30));
    EXPECT_EQ(get->getContentSize(), Size(80, 40));
    EXPECT_TRUE(get->isTouchEnabled());
    EXPECT_TRUE(get->isPressedTextureLoaded());
    EXPECT_TRUE(get->isDisabledTextureLoaded());
    EXPECT_EQ(get->getTitleText(), "Buy");
    EXPECT_EQ(get->getTitleColor(), Color3B(255, 255, 0));
    EXPECT_EQ(Helper::seekWidgetByName(root, "Image_left")->getPosition(), Vec2(160, 50));

    auto* count = dynamic_cast<Text*>(Helper::seekWidgetByName(root, "left_counts"));
    ASSERT_NE(count, nullptr);
    EXPECT_EQ(count->getString(), "3");
    EXPECT_EQ(count->getPosition(), Vec2(60, 50));
    count->setString("12");
    EXPECT_EQ(count->getString(), "12");

    EXPECT_FALSE(Helper::seekWidgetByName(root, "discount_btn")->isVisible());
    EXPECT_EQ(Helper::seekWidgetByName(root, "discount_btn")->getPosition(), Vec2(100, 60));

    auto* panel = dynamic_cast<Layout*>(Helper::seekWidgetByName(root, "inner_panel"));
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->getContentSize(), Size(120, 60));
    EXPECT_TRUE(panel->isClippingEnabled());
    EXPECT_EQ(panel->getBackGroundColorType(), Layout::BackGroundColorType::SOLID);
    EXPECT_EQ(panel->getBackGroundColor(), Color3B(10, 20, 30));
    EXPECT_EQ(panel->getBackGroundColorOpacity(), 128);
    EXPECT_EQ(panel->getBackGroundImageTextureSize(), Size(60, 40)); // a loose file beside the layout
    Widget* inner = Helper::seekWidgetByTag(root, 9999);
    ASSERT_NE(inner, nullptr);
    EXPECT_EQ(inner->getParent(), panel);
    EXPECT_EQ(inner->getPosition(), Vec2(100, 30)); // children of a Layout stay where they are

    auto* counter = dynamic_cast<TextAtlas*>(Helper::seekWidgetByName(root, "counter"));
    ASSERT_NE(counter, nullptr);
    EXPECT_EQ(counter->getString(), "/42");
    EXPECT_EQ(counter->getContentSize(), Size(30, 20));
}

INSTANTIATE_TEST_SUITE_P(BothExporterStyles, GUIReaderStyles, ::testing::Values("Shop_new.json", "Shop_old.json"));

TEST(GUIReader, LoadedButtonsTakeTouchesWhereTheyAre) {
    LayoutWorld world;
    Widget* root = GUIReader::getInstance()->widgetFromJsonFile("layout/shop/Shop_new.json");
    ASSERT_NE(root, nullptr);
    world.scene->addChild(root);
    std::vector<int> pressed;
    for (int tag : {8888, 2, 9999})
        Helper::seekWidgetByTag(root, tag)->addClickEventListener(
            [&pressed](Ref* sender) { pressed.push_back(static_cast<Widget*>(sender)->getTag()); });
    world.harness.tap(Vec2(310, 230)); // btn_get inside top_bg: top_bg's corner (200, 200) + (110, 30)
    world.harness.tap(Vec2(100, 60));  // the hidden button
    world.harness.tap(Vec2(130, 330)); // the panel's button, inside the panel
    world.harness.tap(Vec2(150, 330)); // the panel's button, but outside the clipping panel
    EXPECT_EQ(pressed, (std::vector<int>{8888, 9999}));
}

TEST(GUIReader, BadFilesGiveNull) {
    LayoutWorld world;
    GUIReader* reader = GUIReader::getInstance();
    EXPECT_EQ(reader->widgetFromJsonFile("layout/missing.json"), nullptr);
    EXPECT_EQ(reader->widgetFromJsonFile(""), nullptr);
    EXPECT_EQ(reader->widgetFromJsonFile(nullptr), nullptr);
    EXPECT_EQ(reader->widgetFromJsonFile("layout/shop/shop.plist"), nullptr); // not JSON
    EXPECT_EQ(reader->widgetFromBinaryFile("layout/shop/Shop.csb"), nullptr);
    EXPECT_EQ(reader->getVersionInteger("1.6.0.0"), 1600);
    EXPECT_EQ(reader->getVersionInteger("1.2.1.3"), 1213);
}
