// The time-limited gift packs: which kinds get a dialog, the claims left today, the items' tips,
// the claim by video with its fixed grants, and the pause-menu layout's buttons.
#include "ShopFixture.h"

#include "ShopKit.h"
#include "TimeLimitGiftLayer.h"
#include "UpgradeMenuLayer.h"
#include "LayerManager.h"
#include "ZyButton.h"
#include "ZyLongClickButton.h"
#include "Zy_Utils.h"

#include "SimpleAudioEngine.h"

#include <cstring>

#include "framework/DrawnBox.h"

USING_NS_CC;

namespace {

class TimeLimitGiftLayerTest : public shoptest::ShopTest {
protected:
    TimeLimitGiftLayer* openKind(int kind) {
        TimeLimitGiftLayer* dialog = TimeLimitGiftLayer::create(kind);
        open(dialog);
        return dialog;
    }
    ZyLongClickButton* item(TimeLimitGiftLayer* dialog, int tag) {
        for (ZyLongClickButton* button : allOf<ZyLongClickButton>(dialog)) {
            if (button->getTag() == tag) {
                return button;
            }
        }
        return nullptr;
    }
    // A later moment: the 3 s click gate is past.
    void later() { advanceWallMillis(3000); }
};

TEST_F(TimeLimitGiftLayerTest, WhichKindsGetADialog) {
    EXPECT_EQ(TimeLimitGiftLayer::create(1), nullptr);
    EXPECT_EQ(TimeLimitGiftLayer::create(8), nullptr);
    EXPECT_EQ(TimeLimitGiftLayer::create(-1), nullptr);
    TimeLimitGiftLayer* six = TimeLimitGiftLayer::create(6);
    ASSERT_NE(six, nullptr);
    EXPECT_EQ(six->getKind(), 5);
    for (int kind : {0, 2, 3, 4, 5, 7}) {
        EXPECT_NE(TimeLimitGiftLayer::create(kind), nullptr) << kind;
    }
    // A pack whose pay id has no price gets none.
    struct Case {
        int payId;
        std::vector<int> kinds;
    };
    for (const Case& c : {Case{14, {0, 5}}, Case{12, {2, 7}}, Case{35, {3}}, Case{10, {4}}}) {
        std::vector<std::pair<int, int>> prices;
        for (int payId : {10, 12, 14, 35}) {
            if (payId != c.payId) {
                prices.emplace_back(payId, 600);
            }
        }
        priceItems({prices[0], prices[1], prices[2]});
        for (int kind : c.kinds) {
            EXPECT_EQ(TimeLimitGiftLayer::create(kind), nullptr) << kind;
        }
    }
}

// A pack whose items do not read from the game configuration (fewer than three items and counts, an
// unknown type, a count that is no number) is not offered: no claim is used and, laid out as the
// pause menu, nothing is paused.
TEST_F(TimeLimitGiftLayerTest, APackWhoseItemsDoNotReadIsNotOffered) {
    const std::string header = "list0,value1,researchPrices,list3,list4,continuePrice,powerPrice,list7,list8,list9,"
                               "list10,list11,list12,list13,list14,value15,list16,list17\n";
    const std::string before = "1|2|3,0,200|400,0,0,20,30,20|40|60|120,0|0,";
    const std::string after = ",0|0|0|0|0|0,0|0|0|100|5|20,0,0|6000|14000,0|1|2|3000|10|3\n";
    setVideoReady("king_gift");
    save("k364", 2);
    using CocosDenshion::AudioCall;
    CocosDenshion::SimpleAudioEngine* audio = CocosDenshion::SimpleAudioEngine::getInstance();
    const std::size_t pausesBefore = audio->getCalls(AudioCall::Kind::PAUSE_ALL_EFFECTS).size();
    for (const char* kingItems : {"1|0|4", "1|0|9|20|300|1", "1|0|4|20|x|1", ""}) {
        useBuiltBundleWith({{"Config/GameConfig_ios.csv",
                             header + before + kingItems + ",0|0|0|0|0|0,2|0|1|1|300|20,1|3|4|50|5|2" + after}});
        for (int kind : {0, 5}) {
            EXPECT_EQ(TimeLimitGiftLayer::create(kind), nullptr) << kingItems << " kind " << kind;
        }
        EXPECT_EQ(audio->getCalls(AudioCall::Kind::PAUSE_ALL_EFFECTS).size(), pausesBefore) << kingItems;
        EXPECT_NE(TimeLimitGiftLayer::create(2), nullptr) << "the princess gift's own items read";
    }
    EXPECT_EQ(saved("k364"), 2);
}

TEST_F(TimeLimitGiftLayerTest, TheClaimsLeftShowTwiceADayOrTheirNumber) {
    setVideoReady("king_gift");
    save("k364", 2);
    TimeLimitGiftLayer* dialog = openKind(0);
    EXPECT_EQ(dialog->getRemainingCount(), 2);
    EXPECT_TRUE(allOf<Label>(dialog).size() >= 3u);
    bool numberShown = false;
    for (Label* label : allOf<Label>(dialog)) {
        numberShown = numberShown || label->getString() == "2";
    }
    EXPECT_FALSE(numberShown) << "count 2 shows the twice-a-day picture, not a number";
    dialog->removeFromParent();

    save("k364", 1);
    dialog = openKind(0);
    EXPECT_TRUE(showsText(dialog, "1"));
    EXPECT_FALSE(shopkit::isDrawnGrey(dialog->getFreeButton()));
    EXPECT_NE(dialog->getFreeButton()->getParent()->getChildByTag(shopkit::HAND_TAG), nullptr);
}

TEST_F(TimeLimitGiftLayerTest, PacksWithoutAClaimOrVideosLeftAreGreyAndSaySo) {
    setVideoReady("king_gift");
    save("k364", 3);
    save("k370", 0);
    for (int kind : {3, 4, 0}) {
        TimeLimitGiftLayer* dialog = openKind(kind);
        EXPECT_EQ(dialog->getRemainingCount(), 0) << kind;
        EXPECT_TRUE(showsText(dialog, "0")) << kind;
        EXPECT_TRUE(shopkit::isDrawnGrey(dialog->getFreeButton())) << kind;
        EXPECT_EQ(dialog->getFreeButton()->getParent()->getChildByTag(shopkit::HAND_TAG), nullptr) << kind;
        later();
        tapNode(dialog->getFreeButton());
        EXPECT_FALSE(videoPlaying());
        EXPECT_TRUE(toasted("loginawardagain")) << kind;
        dialog->removeFromParent();
    }
}

// What a player reads of a pack: every item's picture, label and count stand clear of the other
// items and of the free button (in the pause-menu layout too, whose free button is mid-panel).
TEST_F(TimeLimitGiftLayerTest, TheItemsStandClearOfEachOtherAndOfTheFreeButton) {
    const auto onScreen = [](Node* node) {
        const Vec2 low = node->convertToWorldSpace(Vec2::ZERO);
        const Vec2 high = node->convertToWorldSpace(Vec2(node->getContentSize()));
        return Rect(std::min(low.x, high.x), std::min(low.y, high.y), std::abs(high.x - low.x),
                    std::abs(high.y - low.y));
    };
    for (int kind : {0, 2, 3, 4, 5, 7}) {
        TimeLimitGiftLayer* dialog = openKind(kind);
        std::vector<Rect> items;
        for (ZyLongClickButton* button : allOf<ZyLongClickButton>(dialog)) {
            Rect item = onScreen(button);
            for (Node* part : button->getParent()->getChildren()) {
                item.merge(onScreen(part));
            }
            items.push_back(item);
        }
        ASSERT_EQ(items.size(), 3u) << kind;
        const Rect freeButton = onScreen(dialog->getFreeButton());
        for (std::size_t i = 0; i < items.size(); ++i) {
            EXPECT_FALSE(items[i].intersectsRect(freeButton)) << "kind " << kind << ", item " << i;
            for (std::size_t j = i + 1; j < items.size(); ++j) {
                EXPECT_FALSE(items[i].intersectsRect(items[j])) << "kind " << kind << ", items " << i << " " << j;
            }
        }
        dialog->removeFromParent();
    }
}

// What a player reads of each item at a glance: its tile, and under it its name and amount, centred
// and large enough to read, clear of the dialog's words and buttons around the row. Laid out as the
// pause menu the items stand in a narrow band, where the words once sat on the tiles' lower edges,
// 12 points high.
TEST_F(TimeLimitGiftLayerTest, EachItemsNameAndAmountStandUnderItsTile) {
    constexpr float LEAST_NAME_HEIGHT = 13;
    constexpr float LEAST_AMOUNT_HEIGHT = 18;
    constexpr float CENTRE_SLACK = 4;
    setVideoReady("king_gift");
    setVideoReady("pricess_gift");
    for (int kind : {0, 2, 3, 4, 5, 7}) {
        TimeLimitGiftLayer* dialog = openKind(kind);
        fwtest::Pictures pictures;
        // What stands around the row: the line under the title, the claims left today, the free
        // button on its base.
        std::vector<std::pair<std::string, Rect>> around;
        for (Sprite* sprite : allOf<Sprite>(dialog)) {
            const std::string path = sprite->getTexture() != nullptr ? sprite->getTexture()->getPath() : "";
            for (const char* picture :
                 {"wz_gkspdlb.png", "wz_1tian2ci.png", "wz_sycs_1.png", "an_mianfeilingqu2.png"}) {
                if (path.size() >= std::strlen(picture) &&
                    path.compare(path.size() - std::strlen(picture), std::string::npos, picture) == 0) {
                    around.emplace_back(picture, fwtest::drawnBox(sprite, pictures));
                }
            }
        }
        ASSERT_EQ(around.size(), 3u) << kind;
        std::vector<ZyLongClickButton*> tiles = allOf<ZyLongClickButton>(dialog);
        ASSERT_EQ(tiles.size(), 3u) << kind;
        for (ZyLongClickButton* button : tiles) {
            SCOPED_TRACE("kind " + std::to_string(kind) + ", item " + std::to_string(button->getTag()));
            Sprite* name = nullptr;
            Label* amount = nullptr;
            for (Node* part : button->getParent()->getChildren()) {
                if (auto* label = dynamic_cast<Label*>(part)) {
                    amount = label;
                } else if (auto* sprite = dynamic_cast<Sprite*>(part); sprite != nullptr && part != button) {
                    name = sprite;
                }
            }
            ASSERT_NE(name, nullptr);
            ASSERT_NE(amount, nullptr);
            const Rect tile = fwtest::drawnBox(button, pictures);
            const Rect nameBox = fwtest::drawnBox(name, pictures);
            const Rect amountBox = fwtest::drawnCharMapBox(amount, 24, 36, '/', pictures);
            const Rect words = nameBox.unionWithRect(amountBox);
            EXPECT_LE(words.getMaxY(), tile.getMinY())
                << "the tile " << fwtest::describe(tile) << ", its words " << fwtest::describe(words);
            EXPECT_NEAR(words.getMidX(), tile.getMidX(), CENTRE_SLACK)
                << "the tile " << fwtest::describe(tile) << ", its words " << fwtest::describe(words);
            EXPECT_GE(nameBox.size.height, LEAST_NAME_HEIGHT) << fwtest::describe(nameBox);
            EXPECT_GE(amountBox.size.height, LEAST_AMOUNT_HEIGHT) << fwtest::describe(amountBox);
            for (const auto& [picture, box] : around) {
                EXPECT_FALSE(box.intersectsRect(tile) || box.intersectsRect(words))
                    << picture << " " << fwtest::describe(box) << ", the tile " << fwtest::describe(tile)
                    << ", its words " << fwtest::describe(words);
            }
        }
        dialog->removeFromParent();
    }
}

// The three items' names read at one size, large enough to read at a glance, also beside a long row
// (the pig coin pack's "Pig coins x3000"): the capital that begins each name stands at least 13
// points high, 16 with its outline. A finger held on an item shows its tip clear of every item's name
// and amount. (The tip stands as far right of the screen's middle as the dialog does, so that a
// narrower screen changes nothing between them.)
TEST_F(TimeLimitGiftLayerTest, TheItemsNamesReadAtOneSizeAndTheirTipLeavesThemInSight) {
    constexpr float LEAST_CAPITAL_HEIGHT = 16; // with its outline
    setVideoReady("king_gift");
    setVideoReady("pricess_gift");
    {
        for (int kind : {0, 2, 3, 4, 5, 7}) {
            SCOPED_TRACE("kind " + std::to_string(kind));
            TimeLimitGiftLayer* dialog = openKind(kind);
            fwtest::Pictures pictures;
            std::vector<Rect> words;
            std::vector<float> nameScales;
            for (ZyLongClickButton* button : allOf<ZyLongClickButton>(dialog)) {
                for (Node* part : button->getParent()->getChildren()) {
                    if (auto* label = dynamic_cast<Label*>(part)) {
                        words.push_back(fwtest::drawnCharMapBox(label, 24, 36, '/', pictures));
                    } else if (auto* name = dynamic_cast<Sprite*>(part); name != nullptr && part != button) {
                        const Rect box = fwtest::drawnBox(name, pictures);
                        words.push_back(box);
                        // The first letter, a capital: the drawn points within a capital's width of
                        // the name's left end.
                        float low = box.getMaxY();
                        float high = box.getMinY();
                        for (const Vec2& point : fwtest::drawnPoints(name, pictures)) {
                            if (point.x < box.getMinX() + box.size.height * 0.5f) {
                                low = std::min(low, point.y);
                                high = std::max(high, point.y);
                            }
                        }
                        EXPECT_GE(high - low, LEAST_CAPITAL_HEIGHT) << "the name " << fwtest::describe(box);
                        nameScales.push_back(name->getNodeToWorldAffineTransform().a);
                    }
                }
            }
            ASSERT_EQ(words.size(), 6u);
            ASSERT_EQ(nameScales.size(), 3u);
            EXPECT_FLOAT_EQ(nameScales[0], nameScales[1]);
            EXPECT_FLOAT_EQ(nameScales[0], nameScales[2]);
            for (ZyLongClickButton* button : allOf<ZyLongClickButton>(dialog)) {
                if (button->getTag() == TimeLimitGiftLayer::POWER_ITEM_TAG) {
                    continue; // no tip
                }
                later();
                dialog->onItemPressed(button);
                auto* tip = dynamic_cast<Sprite*>(dialog->getChildByTag(TimeLimitGiftLayer::TIP_TAG));
                ASSERT_NE(tip, nullptr) << button->getTag();
                Rect drawn = fwtest::drawnBox(tip, pictures);
                for (Node* part : tip->getChildren()) {
                    if (auto* text = dynamic_cast<Sprite*>(part)) {
                        drawn.merge(fwtest::drawnBox(text, pictures));
                    }
                }
                for (const Rect& box : words) {
                    EXPECT_FALSE(drawn.intersectsRect(box))
                        << "the tip of item " << button->getTag() << " " << fwtest::describe(drawn) << " over "
                        << fwtest::describe(box);
                }
                dialog->onItemReleased(button);
            }
            dialog->removeFromParent();
        }
    }
}

TEST_F(TimeLimitGiftLayerTest, PressingAnItemShowsItsTipUntilReleasedButThePowerItemShowsNone) {
    TimeLimitGiftLayer* dialog = openKind(2); // princess gift: its items show power among them
    std::vector<ZyLongClickButton*> items = allOf<ZyLongClickButton>(dialog);
    ASSERT_EQ(items.size(), 3u);
    for (ZyLongClickButton* button : items) {
        later();
        dialog->onItemPressed(button);
        EXPECT_EQ(dialog->getChildByTag(TimeLimitGiftLayer::TIP_TAG) != nullptr,
                  button->getTag() != TimeLimitGiftLayer::POWER_ITEM_TAG)
            << button->getTag();
        EXPECT_TRUE(dialog->isOpen());
        dialog->onItemReleased(button);
        EXPECT_EQ(dialog->getChildByTag(TimeLimitGiftLayer::TIP_TAG), nullptr);
    }
}

TEST_F(TimeLimitGiftLayerTest, AClaimedVideoGrantsThePacksFixedGoodsWhateverItsItemsShow) {
    struct Case {
        int kind;
        const char* position;
        const char* counter;
        int gems;
        int pigs;
        int king;
        int powerGained;
    };
    const Case cases[] = {
        {0, "king_gift", "k364", 20, 300, 1, 0},
        {7, "pricess_gift", "k365", 20, 300, 0, 1},
    };
    save("k18", 2);
    for (const Case& c : cases) {
        save(c.counter, 2);
        setVideoReady(c.position);
        const int gems = coins();
        const int pigs = pigCoins();
        const int king = kings();
        const int before = power();
        TimeLimitGiftLayer* dialog = openKind(c.kind);
        later();
        tapNode(dialog->getFreeButton());
        ASSERT_TRUE(videoPlaying()) << c.kind;
        EXPECT_EQ(playingPosition(), c.position);
        // A second click while the video opens is dropped.
        dialog->onButton(dialog->getFreeButton());
        finishVideo(0);
        EXPECT_EQ(coins() - gems, c.gems) << c.kind;
        EXPECT_EQ(pigCoins() - pigs, c.pigs) << c.kind;
        EXPECT_EQ(kings() - king, c.king) << c.kind;
        EXPECT_EQ(power() - before, c.powerGained) << c.kind;
        EXPECT_EQ(saved(c.counter), 1) << c.kind;
        runFor(0.5f);
        EXPECT_FALSE(isShown(dialog));
    }
}

TEST_F(TimeLimitGiftLayerTest, AVideoNotReadyOrNotWatchedGrantsNothing) {
    save("k365", 2);
    TimeLimitGiftLayer* dialog = openKind(2);
    EXPECT_TRUE(shopkit::isDrawnGrey(dialog->getFreeButton()));
    later();
    dialog->onButton(dialog->getFreeButton());
    EXPECT_TRUE(toasted("play_video_error"));
    setVideoReady("pricess_gift");
    runFor(0.25f);
    EXPECT_FALSE(shopkit::isDrawnGrey(dialog->getFreeButton()));
    const int gems = coins();
    later();
    dialog->onButton(dialog->getFreeButton());
    finishVideo(1);
    EXPECT_TRUE(toasted("play_video_error2"));
    EXPECT_EQ(coins(), gems);
    EXPECT_EQ(saved("k365"), 2);
    EXPECT_TRUE(isShown(dialog));
}

// Resume, and a gift claimed by video from the pause menu, both leave the battle running again.
TEST_F(TimeLimitGiftLayerTest, ThePauseMenuLayoutResumesTheBattle) {
    save("k18", 2);
    save("k365", 2);
    setVideoReady("pricess_gift");
    for (const bool byVideo : {false, true}) {
        SCOPED_TRACE(byVideo ? "claimed video" : "resume button");
        Node* battle = Node::create();
        Node* hud = Node::create();
        battle->addChild(hud, 0, 1);
        Node* pauseButton = Node::create();
        pauseButton->setVisible(false);
        hud->addChild(pauseButton, 0, 103);
        hud->addChild(Node::create(), 0, 223);
        scene->addChild(battle);
        Zy_Utils::getInstance()->setDialogPause(1);
        TimeLimitGiftLayer* dialog = TimeLimitGiftLayer::create(byVideo ? 7 : 5);
        ASSERT_NE(dialog, nullptr);
        battle->addChild(dialog, 160);
        runFor(0.7f);
        later();
        if (byVideo) {
            tapNode(dialog->getFreeButton());
            ASSERT_TRUE(videoPlaying());
            finishVideo(0);
            EXPECT_EQ(saved("k365"), 1);
        } else {
            tapNode(findByTag(dialog, TimeLimitGiftLayer::RESUME_TAG));
        }
        EXPECT_FALSE(Zy_Utils::getInstance()->isDialogPause());
        EXPECT_TRUE(pauseButton->isVisible());
        EXPECT_EQ(hud->getChildByTag(223), nullptr);
        runFor(0.5f);
        EXPECT_FALSE(isShown(dialog));
        battle->removeFromParent();
    }
}

TEST_F(TimeLimitGiftLayerTest, ThePauseMenusSecondButtonOpensTheUpgradeMenuOrRestarts) {
    Node* battle = Node::create();
    scene->addChild(battle);
    save("k17", 104);
    TimeLimitGiftLayer* dialog = TimeLimitGiftLayer::create(7);
    ASSERT_NE(dialog, nullptr);
    battle->addChild(dialog, 160);
    runFor(0.7f);
    later();
    tapNode(findByTag(dialog, TimeLimitGiftLayer::UPGRADE_TAG));
    int z = 0;
    EXPECT_NE(fwtest::findChild<UpgradeMenuLayer>(battle, &z), nullptr);
    EXPECT_EQ(z, 160);
    runFor(0.5f);
    EXPECT_FALSE(isShown(dialog));

    // Before level 104 the button restarts the level.
    save("k17", 103);
    save("k18", 5);
    LayerManager::getInstance()->setScreenBuilder([](int, int) { return Layer::create(); });
    dialog = TimeLimitGiftLayer::create(5);
    battle->addChild(dialog, 160);
    runFor(0.7f);
    later();
    tapNode(findByTag(dialog, TimeLimitGiftLayer::UPGRADE_TAG));
    EXPECT_EQ(LayerManager::getInstance()->getLayerType(), LayerManager::SCREEN_BATTLE);
}

// The pack's title ribbon and the line under it ("what's inside this pack"), in the level
// choice's layout and laid out as the battle's pause menu: the line keeps clear of the ribbon.
TEST_F(TimeLimitGiftLayerTest, TheLineUnderTheTitleKeepsClearOfItsRibbon) {
    // Points between the ribbon's lower edge and the line's letters.
    constexpr float CLEARANCE = 4;
    for (int kind : {0, 2, 5, 7}) {
        SCOPED_TRACE("kind " + std::to_string(kind));
        TimeLimitGiftLayer* dialog = TimeLimitGiftLayer::create(kind);
        open(dialog);
        SpriteFrame* ribbonFrame =
            SpriteFrameCache::getInstance()->getSpriteFrameByName(kind < 5 ? "timelimit_title1.png" : "timelimit_title2.png");
        ASSERT_NE(ribbonFrame, nullptr);
        Sprite* ribbon = nullptr;
        Sprite* line = nullptr;
        for (Sprite* sprite : allOf<Sprite>(dialog)) {
            const std::string& path = sprite->getTexture() != nullptr ? sprite->getTexture()->getPath() : "";
            if (path.size() >= 14 && path.compare(path.size() - 14, 14, "wz_gkspdlb.png") == 0) {
                line = sprite;
            } else if (sprite->getTexture() == ribbonFrame->getTexture() &&
                       sprite->getTextureRect().equals(ribbonFrame->getRect())) {
                ribbon = sprite;
            }
        }
        ASSERT_NE(ribbon, nullptr);
        ASSERT_NE(line, nullptr);
        fwtest::Pictures pictures;
        const Rect ribbonBox = fwtest::drawnBox(ribbon, pictures), lineBox = fwtest::drawnBox(line, pictures);
        EXPECT_GE(ribbonBox.getMinY() - lineBox.getMaxY(), CLEARANCE)
            << "the ribbon " << fwtest::describe(ribbonBox) << ", the line " << fwtest::describe(lineBox);
        dialog->removeFromParent();
    }
}

// The line under the title and, beside it, the claims left today ("twice a day", or "left today"
// and the number) keep their words apart, in the level choice's layout and the pause menu's.
TEST_F(TimeLimitGiftLayerTest, TheLineUnderTheTitleAndTheClaimsLeftKeepApart) {
    // Points between the two, so that they read as two texts.
    constexpr float CLEARANCE = 12;
    setVideoReady("king_gift");
    setVideoReady("pricess_gift");
    for (int left : {2, 1}) {
        save("k364", left);
        save("k365", left);
        for (int kind : {0, 2, 5, 7}) {
            SCOPED_TRACE("kind " + std::to_string(kind) + ", " + std::to_string(left) + " left");
            TimeLimitGiftLayer* dialog = openKind(kind);
            ASSERT_EQ(dialog->getRemainingCount(), left);
            fwtest::Pictures pictures;
            // The drawn box of the dialog's pictures loaded from a file of that name.
            auto drawnOf = [&](const std::string& name) {
                Rect joined;
                for (Sprite* sprite : allOf<Sprite>(dialog)) {
                    const std::string& path = sprite->getTexture() != nullptr ? sprite->getTexture()->getPath() : "";
                    if (path.size() >= name.size() && path.compare(path.size() - name.size(), name.size(), name) == 0) {
                        const Rect box = fwtest::drawnBox(sprite, pictures);
                        joined = joined.size.equals(Size::ZERO) ? box : joined.unionWithRect(box);
                    }
                }
                return joined;
            };
            const Rect line = drawnOf("wz_gkspdlb.png");
            Rect claims = drawnOf(left == 2 ? "wz_1tian2ci.png" : "wz_sycs_1.png");
            ASSERT_GT(line.size.width, 0);
            ASSERT_GT(claims.size.width, 0);
            for (Label* label : allOf<Label>(dialog)) {
                if (label->getString() == std::to_string(left)) {
                    claims = claims.unionWithRect(fwtest::screenBox(label));
                }
            }
            EXPECT_GE(claims.getMinX() - line.getMaxX(), CLEARANCE)
                << "the line " << fwtest::describe(line) << ", the claims " << fwtest::describe(claims);
            dialog->removeFromParent();
        }
    }
}

} // namespace
