// The screens' layouts and armatures read by the engine from the built package, the way the game
// mounts it: each layout loads through the UI reader with the nodes the dialogs look up by name and
// the buy buttons by purchase tag; each armature plays the movements the screens start, completes
// the one-shots the code waits for and raises the frame events it listens to; the texts the screens
// wrap into boxes take no more lines than the boxes hold.
#include "Bundle.h"
#include "kelno/core/EngineFileUtils.h"
#include "kelno/core/FileUtils.h"
#include "kelno/core/Platform.h"
#include "kelno/core/ZpFileCache.h"

#include "cocos2d.h"
#include "cocostudio/CocoStudio.h"
#include "ui/CocosGUI.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <tinyxml2.h>

#include <algorithm>
#include <functional>
#include <map>
#include <set>

using namespace cocos2d;
using namespace cocos2d::ui;

namespace {

class ScreenEngineTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!assettest::Bundle::instance().isOpen())
            GTEST_FAIL() << "cannot open " << assettest::Bundle::instance().packagePath();
        kelno::FileUtils::destroyInstance();
        FileUtils::destroyInstance();
        kelno::Platform::setBundlePath(TDGAME_BUNDLE_DIR);
        FileUtils::getInstance()->setDefaultResourceRootPath(std::string(TDGAME_BUNDLE_DIR) + "/");
        kelno::EngineFileUtils::install();
        FileUtils::getInstance()->setSearchPaths(FileUtils::getInstance()->getSearchPaths());
        ZpFileCache::getInstance()->addPackage("001.zpk");
        scene = Scene::create();
        harness.runWithScene(scene);
        harness.step(0);
    }
    void TearDown() override {
        cocostudio::GUIReader::destroyInstance();
        cocostudio::ArmatureDataManager::destroyInstance();
        SpriteFrameCache::destroyInstance();
        ZpFileCache::destroyInstance();
        kelno::FileUtils::destroyInstance();
        FileUtils::destroyInstance();
    }

    HeadlessHarness harness;
    Scene* scene = nullptr;
};

// Whether every bone of a movement ends hidden: an effect that nobody removes leaves nothing behind.
bool endsEmpty(const std::string& file, const std::string& movement) {
    const nlohmann::json doc = nlohmann::json::parse(assettest::Bundle::instance().read(file), nullptr, false);
    if (doc.is_discarded())
        return false;
    for (const auto& move : doc["animation_data"][0]["mov_data"]) {
        if (move["name"] != movement)
            continue;
        for (const auto& bone : move["mov_bone_data"]) {
            const auto& frames = bone["frame_data"];
            if (!frames.empty() && frames.back()["dI"].get<int>() != -1)
                return false;
        }
        return true;
    }
    return false;
}

// The prices of the bundle's fee table by pay id, in fen.
std::map<int, int> feePrices() {
    std::map<int, int> prices;
    tinyxml2::XMLDocument doc;
    const std::string text = assettest::Bundle::instance().readBeside("feedata_apple.xml");
    if (doc.Parse(text.c_str(), text.size()) != tinyxml2::XML_SUCCESS || doc.FirstChildElement("data") == nullptr)
        return prices;
    for (auto* fee = doc.FirstChildElement("data")->FirstChildElement("feeinfo"); fee;
         fee = fee->NextSiblingElement("feeinfo")) {
        auto* id = fee->FirstChildElement("ID");
        auto* price = fee->FirstChildElement("price");
        if (id != nullptr && price != nullptr && id->GetText() != nullptr && price->GetText() != nullptr)
            prices[std::atoi(id->GetText())] = std::atoi(price->GetText());
    }
    return prices;
}

Widget* child(Widget* parent, const std::string& name) {
    return parent ? dynamic_cast<Widget*>(parent->getChildByName(name)) : nullptr;
}

} // namespace

TEST_F(ScreenEngineTest, LayoutsHoldTheNodesAndBuyButtonsTheDialogsLookUp) {
    struct Page {
        std::string file;
        std::vector<std::string> placeholders; // direct children of the root whose places the code uses
        std::map<int, int> buyTags;            // purchase tag: the pay id it sells
        bool header; // "top_bg" with the free button's place and the daily count
    };
    const std::vector<Page> pages = {
        {"css/Shop_1/Shop_Diamond_ios.json", {"discount_btn", "pigcoin_btn"}, {{8888, 6}, {9999, 4}, {10000, 5}}, true},
        {"css/Shop_1/Pig_Coin_ios.json",
         {"discount_btn", "diamond_btn"},
         {{12000, 29}, {13000, 30}, {14000, 31}},
         true},
        {"css/Shop_1/Shop_Discount_ios.json",
         {"diamond_btn", "pigcoin_btn"},
         {{5555, 2}, {6666, 33}, {7777, 34}},
         true},
        {"css/QuickShop_1/QuickShop_ios.json", {}, {{5, 11}}, false},
        {"css/QuickShop_1/QuickPigCoinShop_ios.json", {}, {{5, 32}}, false},
        {"css/QuickShop_1/QuickShop_free_ios.json", {"Label_13"}, {}, false}};
    const std::map<int, int> prices = feePrices();
    ASSERT_FALSE(prices.empty()) << "no fee table beside the package";
    for (const Page& page : pages) {
        SCOPED_TRACE(page.file);
        Widget* root = cocostudio::GUIReader::getInstance()->widgetFromJsonFile(page.file.c_str());
        ASSERT_NE(root, nullptr);
        scene->addChild(root);
        for (const std::string& name : page.placeholders)
            EXPECT_NE(child(root, name), nullptr) << name << " is not a direct child of the root";
        if (page.header) {
            Widget* top = child(root, "top_bg");
            ASSERT_NE(top, nullptr);
            EXPECT_NE(dynamic_cast<Button*>(child(top, "btn_get")), nullptr);
            EXPECT_NE(child(top, "Image_left"), nullptr);
            EXPECT_NE(child(top, "Image_times"), nullptr);
            EXPECT_NE(dynamic_cast<Text*>(child(top, "left_counts")), nullptr) << "the count is a text label";
        } else if (page.placeholders.empty()) {
            // The quick shops show the daily count with the same three nodes (found anywhere).
            EXPECT_NE(Helper::seekWidgetByName(root, "Image_left"), nullptr);
            EXPECT_NE(Helper::seekWidgetByName(root, "Image_times"), nullptr);
            EXPECT_NE(dynamic_cast<Text*>(Helper::seekWidgetByName(root, "left_counts")), nullptr);
        }
        // Every buy button: found by its purchase tag, touchable, showing the price the store charges
        // for its pay id, in yuan with the currency's sign.
        std::set<int> found;
        std::function<void(Node*)> walk = [&](Node* node) {
            auto* button = dynamic_cast<Button*>(node);
            // The sale pack's purchase (tag 11000) has nothing to grant: no page sells it.
            EXPECT_FALSE(button && button->getTag() == 11000) << "a buy button that grants nothing";
            if (button && page.buyTags.count(button->getTag()) != 0) {
                found.insert(button->getTag());
                EXPECT_TRUE(button->isTouchEnabled() && button->isVisible()) << button->getTag();
                EXPECT_GT(button->getContentSize().width, 40) << button->getTag();
                const auto price = prices.find(page.buyTags.at(button->getTag()));
                ASSERT_NE(price, prices.end()) << "pay id " << page.buyTags.at(button->getTag()) << " has no price";
                EXPECT_EQ(button->getTitleText(),
                          StringUtils::format("¥%d.%02d", price->second / 100, price->second % 100))
                    << button->getTag();
            }
            for (Node* c : node->getChildren())
                walk(c);
        };
        walk(root);
        EXPECT_EQ(found.size(), page.buyTags.size());
        // Every picture of the layout came from its sheet: no widget is left without a size.
        std::function<void(Node*)> sizes = [&](Node* node) {
            if (dynamic_cast<ImageView*>(node) || dynamic_cast<Button*>(node)) {
                EXPECT_GT(node->getContentSize().width, 0) << node->getName() << " has no picture";
            }
            for (Node* c : node->getChildren())
                sizes(c);
        };
        sizes(root);
    }
}

TEST_F(ScreenEngineTest, ArmaturesPlayTheMovementsCompleteTheOneShotsAndRaiseTheEvents) {
    struct Play {
        std::string file;
        std::string armature;
        std::string movement;
        bool completes;                  // the code waits for its end (a one-shot)
        std::multiset<std::string> events; // frame events raised in one play
    };
    const std::string ui1 = "animation/UI_animation1/UI_animation1.ExportJson";
    const std::string ui2 = "animation/UI_animation2/UI_animation2.ExportJson";
    const std::string ui6 = "animation/UI_animation6/UI_animation6.ExportJson";
    const std::string ui7 = "animation/UI_animation7/UI_animation7.ExportJson";
    const std::string title = "animation/zhujiemian/zhujiemian.ExportJson";
    std::vector<Play> plays = {
        {ui1, "UI_animation1", "qianghua_putong", true, {}},
        {ui1, "UI_animation1", "qianghua_dingji", true, {}},
        {ui1, "UI_animation1", "shengji_porcello", true, {}},
        {ui1, "UI_animation1", "unlock_cloud", true, {}},
        {ui1, "UI_animation1", "unlock_lock", true, {}},
        {ui2, "UI_animation2", "battle_ready1", true, {}},
        {ui2, "UI_animation2", "battle_ready2", true, {}},
        {ui2, "UI_animation2", "battle_ready3", true, {}},
        {ui2, "UI_animation2", "newtower_beiguang", false, {}},
        {ui2, "UI_animation2", "newtower_juhua", false, {}},
        {ui2, "UI_animation2", "newtower_guang", true, {}},
        {ui6, "UI_animation6", "1_star", true, {"load_star"}},
        {ui6, "UI_animation6", "2_star", true, {"load_star", "load_star", "dagou2"}},
        {ui6, "UI_animation6", "3_star", true, {"load_star", "load_star", "load_star", "dagou2", "dagou3"}},
        {ui6, "UI_animation6", "star_shank", true, {}},
        {ui6, "UI_animation6", "dagou", true, {}},
        {ui6, "UI_animation6", "failed", true, {}},
        {ui6, "UI_animation6", "button_sidelight", false, {}},
        {ui7, "UI_animation7", "zhubi_boom", true, {}},
        {ui7, "UI_animation7", "zuanshi_boom", true, {}},
        {ui7, "UI_animation7", "zuanshi_light", true, {}},
        {ui7, "UI_animation7", "porcello_jump", true, {}},
        {ui7, "UI_animation7", "guangka_light", true, {}},
        {"animation/tongyong/tongyong.ExportJson", "tongyong", "pingmu_guangsuo", true, {}},
        {"animation/tongyong/tongyong.ExportJson", "tongyong", "loading1", false, {}},
        {"animation/UI_animation3/UI_animation3.ExportJson", "UI_animation3", "hand2", false, {}},
        {"res/wait.ExportJson", "wait", "wait", false, {}}};
    for (const char* m : {"zhujiemian_down", "zhujiemian_mid", "zhujiemian_up", "zhujiemian_play1", "zhujiemian_play2"})
        plays.push_back({title, "zhujiemian", m, false, {}});
    for (int n = 0; n <= 5; ++n) {
        const std::string name = "pic" + std::to_string(n) + "_animation";
        plays.push_back({"animation/choose_animation/" + name + "/" + name + ".ExportJson", name, "Animation1", false, {}});
    }

    auto* manager = cocostudio::ArmatureDataManager::getInstance();
    for (const Play& play : plays) {
        SCOPED_TRACE(play.armature + " " + play.movement);
        manager->addArmatureFileInfo(play.file);
        cocostudio::Armature* armature = cocostudio::Armature::create(play.armature);
        ASSERT_NE(armature, nullptr);
        ASSERT_NE(armature->getAnimation()->getAnimationData()->getMovement(play.movement), nullptr);
        scene->addChild(armature);
        std::multiset<std::string> events;
        int completions = 0;
        armature->getAnimation()->setFrameEventCallFunc(
            [&](cocostudio::Bone*, const std::string& event, int, int) { events.insert(event); });
        armature->getAnimation()->setMovementEventCallFunc(
            [&](cocostudio::Armature*, cocostudio::MovementEventType type, const std::string& id) {
                if (type == cocostudio::MovementEventType::COMPLETE && id == play.movement)
                    ++completions;
            });
        armature->getAnimation()->play(play.movement);
        // Three seconds of frames: one-shots of the screens last at most two.
        for (int frame = 0; frame < 180; ++frame)
            harness.step(1.0f / 60);
        EXPECT_EQ(completions, play.completes ? 1 : 0);
        if (play.completes) {
            EXPECT_EQ(events, play.events);
        }
        // The armature has a size: the screens place things from it.
        EXPECT_GT(armature->getContentSize().width, 0);
        armature->removeFromParent();
    }

    // One-shot effects that stay where the screens put them: nothing may be left over the screen.
    const std::vector<std::pair<std::string, std::string>> lasting = {
        {ui1, "qianghua_putong"},  {ui1, "qianghua_dingji"}, {ui1, "shengji_porcello"}, {ui1, "unlock_lock"},
        {ui2, "battle_ready1"},    {ui2, "battle_ready2"},   {ui2, "battle_ready3"},    {ui2, "newtower_guang"},
        {ui6, "star_shank"},       {ui7, "guangka_light"},   {ui7, "porcello_jump"},
        {"animation/tongyong/tongyong.ExportJson", "pingmu_guangsuo"}};
    for (const auto& [file, movement] : lasting)
        EXPECT_TRUE(endsEmpty(file, movement)) << movement << " must end on an empty frame";
}

// The texts that the screens wrap into a box (or write on one line) take no more lines than the box
// holds, in the system font that the screens draw them with.
TEST_F(ScreenEngineTest, TextsTakeNoMoreLinesThanTheirBoxesHold) {
    const ValueMap texts = FileUtils::getInstance()->getValueMapFromFile("strings/string.xml");
    const ValueMap tips = FileUtils::getInstance()->getValueMapFromFile("strings/tips.xml");
    ASSERT_FALSE(texts.empty());
    ASSERT_FALSE(tips.empty());
    auto keys = [](const char* format, int first, int last) {
        std::vector<std::string> out;
        for (int id = first; id <= last; ++id)
            out.push_back(StringUtils::format(format, id));
        return out;
    };
    const float switchWidth = static_cast<float>(
        assettest::sheetFrameSizes("images/setting/setting.plist")["setting_switch_close_bg.png"].first);
    ASSERT_GT(switchWidth, 0);
    struct Box {
        const char* where;
        const ValueMap& table;
        std::vector<std::string> keys;
        float size;
        float width; // 0: one line with no wrapping, at most maxWidth wide
        int lines;
        float maxWidth;
    };
    const Box boxes[] = {
        // The research screen: the grade pictures stand just below the first line.
        {"research description", texts, keys("tower_detail_%d", 0, 9), 22, 300, 1, 0},
        // The new tower dialog: from y 306 down to the property rows at y 214.
        {"new tower description", texts, keys("tower_detail_%d", 0, 9), 24, 330, 3, 0},
        // The hero screen: a hero not yet owned, from y 142 down to the panel's rim.
        {"hero description", texts, keys("tower_detail_%d", 11, 15), 23, 350, 3, 0},
        {"hero ability", texts, keys("hero_ability_des_%d", 111, 115), 22, 222, 3, 0},
        // Its name, centred at x 223, stays right of the ability's badge (which ends at x 160).
        {"hero ability name", texts, keys("hero_ability_name_%d", 111, 115), 24, 0, 1, 2 * (223 - 162)},
        // The settings: a label centred 128 left of its switch ends before the switch.
        {"settings label", texts, {"music_string", "effect_string", "language_effect_string"}, 28, 0, 1,
         2 * (128 - switchWidth / 2 - 4)},
        // The loss's line on the result banner (760 wide), centred, clear of the level badge at its left end.
        {"loss line", texts, {"game_over_tip"}, 28, 0, 1, 2 * (380 - 150)},
        // The result screen's tips after a loss: from x 150 of the tip, above its button.
        {"loss tip", texts, {"game_over_fail1", "game_over_fail2"}, 25, 230, 2, 0},
        // The loading screen's tip: one line across the narrow (960) screen.
        {"loading tip", tips, keys("game_tip_%d", 0, 29), 24, 0, 1, 940},
    };
    for (const Box& box : boxes) {
        for (const std::string& key : box.keys) {
            SCOPED_TRACE(std::string(box.where) + ": " + key);
            const auto found = box.table.find(key);
            ASSERT_NE(found, box.table.end());
            Label* label = Label::createWithSystemFont(found->second.asString(), "黑体", box.size, Size(box.width, 0));
            ASSERT_NE(label, nullptr);
            EXPECT_LE(label->getStringNumLines(), box.lines);
            if (box.maxWidth > 0) {
                EXPECT_LE(label->getContentSize().width, box.maxWidth);
            }
        }
    }
}
