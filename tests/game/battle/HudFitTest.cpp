// The battle's head-up display on the screens of a phone (1136 x 640) and a tablet (960 x 640): the
// drawn part of every picture of the title and foot bars lies on the screen (the hero buttons and
// the king's plate stand under the screen's bottom edge, the title bar's children above its
// middle), and the title bar leaves the walking princess and the monsters on the map's top row in
// sight, and a toast over the battle rests below the title bar.
#include "BattleTestSupport.h"

#include "BaseMonster.h"
#include "GameLayer.h"
#include "GameManager.h"
#include "GuideLayer.h"
#include "HandAim.h"
#include "MapLayer.h"
#include "Protege.h"
#include "TiledDate.h"
#include "Toast.h"
#include "Zy_Utils.h"

#include "framework/DrawnBox.h"

#include "cocos2d.h"
#include "cocostudio/CocoStudio.h"

#include <algorithm>
#include <memory>

USING_NS_CC;

namespace {

using fwtest::describe;
using fwtest::drawnBox;
using fwtest::Pictures;

struct Drawn {
    std::string name;
    Rect box;
};

// Every picture and label drawn under the node (visible, with its parents), the node's own included.
// Armatures are effects that may reach past the bars; character maps take their cells' box.
void collectDrawn(Node* node, const std::string& path, Pictures& pictures, std::vector<Drawn>& out) {
    if (!node->isVisible() || node->getOpacity() == 0 || dynamic_cast<cocostudio::Armature*>(node) != nullptr) {
        return;
    }
    const std::string name = path + "/" + std::to_string(node->getTag());
    if (auto* sprite = dynamic_cast<Sprite*>(node)) {
        const Rect box = drawnBox(sprite, pictures);
        if (!box.size.equals(Size::ZERO)) {
            out.push_back({name, box});
        }
    } else if (dynamic_cast<LabelAtlas*>(node) != nullptr) {
        out.push_back({name, RectApplyAffineTransform(Rect(Vec2::ZERO, node->getContentSize()),
                                                      node->getNodeToWorldAffineTransform())});
    }
    for (Node* child : node->getChildren()) {
        collectDrawn(child, name, pictures, out);
    }
}

std::unique_ptr<BattleRunner> startOn(int level, bool tablet) {
    BattleOptions options;
    options.level = level;
    options.tablet = tablet;
    options.waves = battletest::idleWaves();
    return battletest::startBattle(options);
}

} // namespace

// Each kind of level has its own counters in the title bar; a hero on the map turns its button into
// its energy bar. The bars' drawn pixels stay on the screen at both widths.
TEST(HudFitTest, EveryPictureOfTheBarsIsOnTheScreenAtBothWidths) {
    REQUIRE_BUNDLE();
    struct Case {
        int level;
        const char* mode;
    };
    for (const bool tablet : {false, true}) {
        for (const Case& c :
             {Case{103, "waves"}, Case{114, "boss"}, Case{110, "walking princess"}, Case{107, "gift boxes"}}) {
            SCOPED_TRACE(std::string(c.mode) + (tablet ? ", tablet" : ", phone"));
            auto runner = startOn(c.level, tablet);
            ASSERT_NE(runner, nullptr);
            GameLayer* layer = runner->getLayer();
            layer->addHeroButton(11); // the hero stands on the map: its button shows its energy
            const Size screen = Director::getInstance()->getVisibleSize();
            ASSERT_FLOAT_EQ(screen.width, tablet ? 960.0f : 1136.0f);
            Node* foot = layer->getChildByTag(GameLayer::FOOT_BAR_TAG);
            ASSERT_NE(foot, nullptr);
            ASSERT_NE(foot->getChildByTag(11)->getChildByTag(GameLayer::HERO_ENERGY_BAR_TAG), nullptr);
            Pictures pictures;
            std::vector<Drawn> drawn;
            collectDrawn(layer->getChildByTag(GameLayer::TITLE_BAR_TAG), "title", pictures, drawn);
            collectDrawn(foot, "foot", pictures, drawn);
            ASSERT_GT(drawn.size(), 20u);
            const Rect onScreen(Vec2::ZERO, screen);
            for (const Drawn& d : drawn) {
                const Rect& b = d.box;
                EXPECT_TRUE(b.getMinX() >= onScreen.getMinX() - 0.01f && b.getMaxX() <= onScreen.getMaxX() + 0.01f &&
                            b.getMinY() >= onScreen.getMinY() - 0.01f && b.getMaxY() <= onScreen.getMaxY() + 0.01f)
                    << d.name << " drawn at " << describe(b);
            }
        }
    }
}

// The title bar covers the screen's top edge only: of the princess walking on the map's top row and
// of an ordinary monster there, at most a quarter of the picture stands under the bar's drawn part.
TEST(HudFitTest, TheTitleBarLeavesTheTopRowOfTheMapInSight) {
    REQUIRE_BUNDLE();
    for (const bool tablet : {false, true}) {
        SCOPED_TRACE(tablet ? "tablet" : "phone");
        auto runner = startOn(110, tablet);
        ASSERT_NE(runner, nullptr);
        GameManager* manager = GameManager::getInstance();
        MapLayer* map = runner->getMap();
        Pictures pictures;
        std::vector<Drawn> bar;
        collectDrawn(runner->getLayer()->getChildByTag(GameLayer::TITLE_BAR_TAG), "title", pictures, bar);
        ASSERT_FALSE(bar.empty());
        float barBottom = bar.front().box.getMinY();
        for (const Drawn& d : bar) {
            barBottom = std::min(barBottom, d.box.getMinY());
        }

        // A road cell of the top row: the walking princess steps onto it, a monster stands on it.
        TiledDate* top = nullptr;
        for (TiledDate* cell : map->getRoadTiles()) {
            if (cell->getPosition().y == 0 && cell->getFirstSuccessor() != nullptr) {
                top = cell;
                break;
            }
        }
        ASSERT_NE(top, nullptr) << "level 110's road runs on the top row";
        Protege* princess = manager->getProtege();
        ASSERT_NE(princess, nullptr);
        princess->setVisible(true);
        princess->setPosition(top->getCentre());
        BaseMonster* monster = manager->createMonster(1004, 1.0f, 0);
        ASSERT_NE(monster, nullptr);
        monster->setTile(top, map->getEndTile());
        map->addChild(monster);
        runner->frame();

        struct Figure {
            const char* name;
            Node* holder;
            cocostudio::Armature* armature;
        };
        for (const Figure& f : {Figure{"princess", princess, princess->getMainArmature()},
                                Figure{"monster", monster, monster->getMainArmature()}}) {
            ASSERT_NE(f.armature, nullptr) << f.name;
            const Rect box =
                RectApplyAffineTransform(f.armature->getBoundingBox(), f.holder->getNodeToWorldAffineTransform());
            ASSERT_GT(box.size.height, 0.0f) << f.name;
            const float hidden = std::max(0.0f, box.getMaxY() - barBottom);
            EXPECT_LE(hidden, box.size.height / 4)
                << f.name << " " << describe(box) << ", the bar's bottom at " << barBottom;
        }
    }
}

// The battle's hint hands point with their fingertip at the button they mean, at both widths: the
// idle hero's hand at his button in the foot bar, the hand that a monster close behind the walking
// princess shows at the king's button.
TEST(HudFitTest, TheHintHandsPointAtTheirButtonsAtBothWidths) {
    REQUIRE_BUNDLE();
    struct Case {
        int level;
        int handTag;
        int buttonTag;
        const char* hint;
    };
    for (const bool tablet : {false, true}) {
        for (const Case& c : {Case{103, 11111, 11, "idle hero"}, Case{110, 11122, 18, "king"}}) {
            SCOPED_TRACE(std::string(c.hint) + (tablet ? ", tablet" : ", phone"));
            auto runner = startOn(c.level, tablet);
            ASSERT_NE(runner, nullptr);
            GameLayer* layer = runner->getLayer();
            GameManager* manager = GameManager::getInstance();
            if (c.handTag == 11111) {
                Zy_Utils::getInstance()->setHeroUnlocked(11, 1);
                ASSERT_EQ(manager->findHeroTower(11), nullptr);
                for (int call = 0; call <= 31 && layer->getChildByTag(c.handTag) == nullptr; ++call) {
                    layer->checkIdleHeroes(1.0f);
                }
            } else {
                // The princess one cell into the road, a monster set down on its first cell: the
                // monster's next cell is hers.
                Protege* princess = manager->getProtege();
                ASSERT_NE(princess, nullptr);
                TiledDate* behind = runner->getMap()->getFirstStart();
                ASSERT_NE(behind, nullptr);
                princess->setTile(behind->getFirstSuccessor());
                BaseMonster* monster = manager->createMonster(1004, 1.0f, 0);
                ASSERT_NE(monster, nullptr);
                runner->getMap()->addChild(monster);
                monster->setTile(behind, runner->getMap()->getEndTile());
            }
            Node* hand = layer->getChildByTag(c.handTag);
            ASSERT_NE(hand, nullptr);
            Node* button = layer->getChildByTag(GameLayer::FOOT_BAR_TAG)->getChildByTag(c.buttonTag);
            ASSERT_NE(button, nullptr);
            const Rect box = RectApplyAffineTransform(Rect(Vec2::ZERO, button->getContentSize()),
                                                      button->getNodeToWorldAffineTransform());
            // The hand is turned about its fingertip (off the words around its point): the fingertip
            // is where the hand's picture puts it at that turn.
            const Vec2 fingertip =
                HandAim::place(GuideLayer::handShape().fingerTip,
                               hand->getParent()->convertToWorldSpace(hand->getPosition()), hand->getRotation());
            EXPECT_TRUE(box.containsPoint(fingertip))
                << "the hand at (" << fingertip.x << ", " << fingertip.y << "), the button " << describe(box);
        }
    }
}

namespace {

// The child of the bar that shows the sprite frame, or null.
Sprite* childShowing(Node* bar, const std::string& frameName) {
    SpriteFrame* frame = SpriteFrameCache::getInstance()->getSpriteFrameByName(frameName);
    if (frame == nullptr) {
        return nullptr;
    }
    for (Node* child : bar->getChildren()) {
        auto* sprite = dynamic_cast<Sprite*>(child);
        if (sprite != nullptr && sprite->getTexture() == frame->getTexture() &&
            sprite->getTextureRect().equals(frame->getRect())) {
            return sprite;
        }
    }
    return nullptr;
}

bool inside(const Rect& inner, const Rect& outer) {
    return inner.getMinX() >= outer.getMinX() - 0.01f && inner.getMaxX() <= outer.getMaxX() + 0.01f &&
           inner.getMinY() >= outer.getMinY() - 0.01f && inner.getMaxY() <= outer.getMaxY() + 0.01f;
}

bool overlapping(const Rect& a, const Rect& b) {
    return std::min(a.getMaxX(), b.getMaxX()) - std::max(a.getMinX(), b.getMinX()) > 0.01f &&
           std::min(a.getMaxY(), b.getMaxY()) - std::max(a.getMinY(), b.getMinY()) > 0.01f;
}

// The room between two boxes side by side (below 0 when they overlap).
float roomBetween(const Rect& left, const Rect& right) {
    return right.getMinX() - left.getMaxX();
}

} // namespace

// The time level's title bar: the gems and keys picked up, each symbol and count in its hole, and
// the clock, three digits and seconds sign on their plate, and the plate's sheen. With two-digit
// counts (a level's gift boxes drop fewer than a hundred pickups) nothing covers anything else, the
// holes stand apart by a clear gap (the gem off the gold hole's end), every count and digit stands
// level with the middle of its hole or plate, and a count's digits keep room from its symbol and from
// its hole's end, at both widths.
TEST(HudFitTest, TheTimeLevelsCountersStandApartInTheirHolesAtBothWidths) {
    REQUIRE_BUNDLE();
    // A count or digit this far above or below its hole's middle no longer reads as standing in it.
    constexpr float LEVEL_TOLERANCE = 3;
    // The least room between two holes for their rims to read as two.
    constexpr float LEAST_GAP = 4;
    // The least room between a count's digits and its symbol, and between the digits and the end of
    // their hole (its rim included): the key's "0" stood against the key, two digits against the rim.
    constexpr float LEAST_ROOM = 3, LEAST_END_ROOM = 6;
    for (const bool tablet : {false, true}) {
        SCOPED_TRACE(tablet ? "tablet" : "phone");
        auto runner = startOn(107, tablet);
        ASSERT_NE(runner, nullptr);
        GameLayer* layer = runner->getLayer();
        layer->addPickedCoins(99);
        layer->addPickedKeys(99);
        Node* bar = layer->getChildByTag(GameLayer::TITLE_BAR_TAG);
        ASSERT_NE(bar, nullptr);
        Pictures pictures;
        auto sprite = [&](const char* frame) {
            Sprite* found = childShowing(bar, frame);
            EXPECT_NE(found, nullptr) << frame;
            return found != nullptr ? drawnBox(found, pictures) : Rect::ZERO;
        };
        auto tagged = [&](int tag) {
            Node* node = bar->getChildByTag(tag);
            EXPECT_NE(node, nullptr) << tag;
            if (auto* picture = dynamic_cast<Sprite*>(node)) {
                return drawnBox(picture, pictures);
            }
            return node != nullptr ? fwtest::screenBox(node) : Rect::ZERO;
        };
        struct Part {
            std::string name;
            Rect box;
            Rect holder;
            std::string holderName;
            bool counted; // a count or digit: level with its holder's middle
        };
        const Rect goldHole = sprite("gamelayer_hole_gold.png"), gemHole = sprite("gamelayer_hole_coin.png"),
                   keyHole = sprite("gamelayer_hole_key.png"), plate = sprite("game_reward_t1.png");
        const std::vector<Part> parts = {
            // The gem stands on its hole's left rim, beside the gold hole's end.
            {"gem", sprite("normal_coin.png"), Rect::ZERO, "", false},
            {"gem count", tagged(GameLayer::COINS_PICKED_TAG), gemHole, "gem hole", true},
            {"key", sprite("normal_key.png"), keyHole, "key hole", false},
            {"key count", tagged(GameLayer::KEYS_PICKED_TAG), keyHole, "key hole", true},
            {"hundreds", tagged(GameLayer::CLOCK_DIGIT_TAG), plate, "plate", true},
            {"tens", tagged(GameLayer::CLOCK_DIGIT_TAG + 1), plate, "plate", true},
            {"units", tagged(GameLayer::CLOCK_DIGIT_TAG + 2), plate, "plate", true},
            {"seconds sign", sprite("game_reward_second.png"), plate, "plate", false},
            // The plate's sheen keeps to its top, over none of the digits.
            {"sheen", sprite("game_reward_t2.png"), plate, "plate", false},
            // The clock stands on the plate's left end.
            {"clock", tagged(GameLayer::CLOCK_TAG), Rect::ZERO, "", false},
        };
        // The holes and the plate side by side, the clock off the key hole.
        const std::vector<std::pair<const char*, Rect>> holes = {
            {"gold hole", goldHole}, {"gem hole", gemHole}, {"key hole", keyHole}, {"plate", plate}};
        // Neighbouring holes stand apart by a clear gap, not rim to rim, and the gem on its hole's
        // rim stays off the gold hole's end.
        for (size_t i = 0; i + 1 < holes.size(); ++i) {
            EXPECT_GE(roomBetween(holes[i].second, holes[i + 1].second), LEAST_GAP)
                << holes[i].first << " " << describe(holes[i].second) << " and " << holes[i + 1].first << " "
                << describe(holes[i + 1].second);
        }
        EXPECT_GE(roomBetween(goldHole, parts.front().box), 1.0f)
            << "the gem " << describe(parts.front().box) << " on the gold hole " << describe(goldHole);
        for (size_t i = 0; i < holes.size(); ++i) {
            for (size_t j = i + 1; j < holes.size(); ++j) {
                EXPECT_FALSE(overlapping(holes[i].second, holes[j].second))
                    << holes[i].first << " " << describe(holes[i].second) << " and " << holes[j].first << " "
                    << describe(holes[j].second);
            }
        }
        EXPECT_FALSE(overlapping(parts.back().box, keyHole)) << "the clock over the key hole " << describe(keyHole);
        // Each count's drawn digits stand clear of its symbol and of its hole's end.
        struct Count {
            const char* name;
            int tag;
            const char* font;
            int cellWidth, cellHeight;
            Rect symbol, hole;
        };
        for (const Count& c : {Count{"gem count", GameLayer::COINS_PICKED_TAG, "gold", 15, 32, parts[0].box, gemHole},
                               Count{"key count", GameLayer::KEYS_PICKED_TAG, "key", 15, 25, parts[2].box, keyHole}}) {
            auto* label = dynamic_cast<LabelAtlas*>(bar->getChildByTag(c.tag));
            ASSERT_NE(label, nullptr) << c.name;
            const Rect digits = fwtest::drawnCharMapBox(label, c.cellWidth, c.cellHeight, '/', pictures);
            ASSERT_GT(digits.size.width, 0.0f) << c.name << " in fonts/font_" << c.font << ".png";
            EXPECT_GE(roomBetween(c.symbol, digits), LEAST_ROOM)
                << c.name << " " << describe(digits) << " beside its symbol " << describe(c.symbol);
            EXPECT_GE(c.hole.getMaxX() - digits.getMaxX(), LEAST_END_ROOM)
                << c.name << " " << describe(digits) << " in its hole " << describe(c.hole);
        }
        for (size_t i = 0; i < parts.size(); ++i) {
            const Part& p = parts[i];
            ASSERT_GT(p.box.size.width, 0.0f) << p.name;
            if (!p.holderName.empty()) {
                EXPECT_TRUE(inside(p.box, p.holder))
                    << p.name << " " << describe(p.box) << " out of its " << p.holderName << " " << describe(p.holder);
            }
            if (p.counted) {
                EXPECT_NEAR(p.box.getMidY(), p.holder.getMidY(), LEVEL_TOLERANCE)
                    << p.name << " " << describe(p.box) << " in its " << p.holderName << " " << describe(p.holder);
            }
            for (size_t j = i + 1; j < parts.size(); ++j) {
                EXPECT_FALSE(overlapping(p.box, parts[j].box))
                    << p.name << " " << describe(p.box) << " and " << parts[j].name << " " << describe(parts[j].box);
            }
        }
    }
}

// The battle's gold stands inside its hole at both widths: four digits in an ordinary level (chapter 4
// starts at 1070 gold), three in the time level, whose hole ends short of the gem beside it.
TEST(HudFitTest, TheGoldAmountStandsInItsHoleAtBothWidths) {
    REQUIRE_BUNDLE();
    struct Case {
        int level;
        int gold;
    };
    for (const bool tablet : {false, true}) {
        for (const Case& c : {Case{101, 9999}, Case{107, 999}}) {
            SCOPED_TRACE("level " + std::to_string(c.level) + (tablet ? ", tablet" : ", phone"));
            auto runner = startOn(c.level, tablet);
            ASSERT_NE(runner, nullptr);
            Zy_Utils::getInstance()->setBattleGold(c.gold);
            runner->frame();
            Node* bar = runner->getLayer()->getChildByTag(GameLayer::TITLE_BAR_TAG);
            ASSERT_NE(bar, nullptr);
            Sprite* hole = childShowing(bar, "gamelayer_hole_gold.png");
            auto* label = dynamic_cast<LabelAtlas*>(bar->getChildByTag(GameLayer::GOLD_LABEL_TAG));
            ASSERT_NE(hole, nullptr);
            ASSERT_NE(label, nullptr);
            ASSERT_EQ(label->getString(), "/" + std::to_string(c.gold));
            Pictures pictures;
            const Rect holeBox = drawnBox(hole, pictures);
            const Rect labelBox = RectApplyAffineTransform(Rect(Vec2::ZERO, label->getContentSize()),
                                                           label->getNodeToWorldAffineTransform());
            EXPECT_TRUE(inside(labelBox, holeBox)) << "the gold " << describe(labelBox) << " out of its hole "
                                                   << describe(holeBox);
        }
    }
}

// The toast that praises an unhurt princess comes from under the title bar and rests below it, wholly
// in sight, at both widths, until it leaves again.
TEST(HudFitTest, TheUnhurtPrincessToastRestsClearOfTheTitleBarAtBothWidths) {
    REQUIRE_BUNDLE();
    for (const bool tablet : {false, true}) {
        SCOPED_TRACE(tablet ? "tablet" : "phone");
        auto runner = startOn(102, tablet);
        ASSERT_NE(runner, nullptr);
        GameLayer* layer = runner->getLayer();
        Pictures pictures;
        std::vector<Drawn> bar;
        collectDrawn(layer->getChildByTag(GameLayer::TITLE_BAR_TAG), "title", pictures, bar);
        ASSERT_FALSE(bar.empty());
        float barBottom = bar.front().box.getMinY();
        for (const Drawn& d : bar) {
            barBottom = std::min(barBottom, d.box.getMinY());
        }
        layer->showTip(TIP_PROTEGE_UNHURT, Vec2::ZERO);
        tower::Toast* toast = nullptr;
        for (Node* child : layer->getChildren()) {
            toast = toast != nullptr ? toast : dynamic_cast<tower::Toast*>(child);
        }
        ASSERT_NE(toast, nullptr);
        toast->retain();
        // It slides in for 0.3 s and stays 1.5 s.
        for (int frame = 0; frame < 25; ++frame) {
            runner->frame();
        }
        ASSERT_FALSE(toast->getChildren().empty()) << "the toast shows nothing";
        const Rect box = fwtest::screenBox(toast->getChildren().front());
        EXPECT_LE(box.getMaxY(), barBottom) << "the toast " << describe(box) << ", the bar's bottom at " << barBottom;
        EXPECT_GE(box.getMinY(), 0.0f) << describe(box);
        toast->release();
    }
}

// The foot bar's plates and what stands on them (the hero prices with their coins, the closed slots'
// question marks, the king count) keep clear of the screen's bottom edge, which cuts the hero
// buttons, at both widths; each number stands inside its plate.
TEST(HudFitTest, TheFootBarsPlatesKeepClearOfTheScreensBottomEdgeAtBothWidths) {
    REQUIRE_BUNDLE();
    // Points between a plate's drawn edge and the screen's bottom, so that it does not read as cut.
    constexpr float EDGE_CLEARANCE = 5;
    for (const bool tablet : {false, true}) {
        SCOPED_TRACE(tablet ? "tablet" : "phone");
        auto runner = startOn(103, tablet);
        ASSERT_NE(runner, nullptr);
        Node* foot = runner->getLayer()->getChildByTag(GameLayer::FOOT_BAR_TAG);
        ASSERT_NE(foot, nullptr);
        Pictures pictures;
        struct Plate {
            std::string name;
            Sprite* plate;
            std::vector<Sprite*> marks; // pictures standing on it
            Node* number;               // null on a closed slot
        };
        std::vector<Plate> plates;
        for (int type = 11; type <= 15; ++type) {
            Node* button = foot->getChildByTag(type);
            ASSERT_NE(button, nullptr) << type;
            auto* plate = dynamic_cast<Sprite*>(button->getChildByTag(1));
            ASSERT_NE(plate, nullptr) << type;
            Plate p{"hero " + std::to_string(type), plate, {}, button->getChildByTag(GameLayer::HERO_PRICE_LABEL_TAG)};
            for (Node* mark : {button->getChildByTag(2), plate->getChildren().empty() ? nullptr : plate->getChildren().front()}) {
                if (auto* sprite = dynamic_cast<Sprite*>(mark)) {
                    p.marks.push_back(sprite);
                }
            }
            EXPECT_FALSE(p.marks.empty()) << type << " shows neither a coin nor a question mark";
            plates.push_back(p);
        }
        auto* kingPlate = dynamic_cast<Sprite*>(foot->getChildByTag(GameLayer::KING_BAR_TAG));
        ASSERT_NE(kingPlate, nullptr);
        plates.push_back({"king", kingPlate, {}, kingPlate->getChildByTag(GameLayer::KING_BAR_TAG)});
        for (const Plate& p : plates) {
            const Rect plate = drawnBox(p.plate, pictures);
            EXPECT_GE(plate.getMinY(), EDGE_CLEARANCE) << p.name << "'s plate " << describe(plate);
            for (Sprite* mark : p.marks) {
                const Rect box = drawnBox(mark, pictures);
                EXPECT_GE(box.getMinY(), EDGE_CLEARANCE) << p.name << "'s mark " << describe(box);
            }
            if (p.number != nullptr) {
                const Rect number = fwtest::screenBox(p.number);
                EXPECT_TRUE(number.getMinY() >= plate.getMinY() - 0.01f && number.getMaxY() <= plate.getMaxY() + 0.01f)
                    << p.name << "'s number " << describe(number) << " on its plate " << describe(plate);
            }
        }
    }
}
