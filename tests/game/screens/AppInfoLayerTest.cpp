// The app information panel: the identity lines, one panel at most on the scene, and its Close entry.
#include "framework/FrameworkFixture.h"

#include "AppInfoLayer.h"

#include "kelno/core/SysConfig.h"

#include <gtest/gtest.h>

// Checks the app information panel. identityText joins the configuration's fields into
// newline-separated "name: value" lines, and create builds a translucent board whose label shows
// that same text. show puts a panel on the running scene under a fixed tag and z-order, and a
// second show still leaves a single panel. Taps away from the Close entry leave the panel
// standing, while a tap on Close removes it.
USING_NS_CC;

namespace {

class AppInfoLayerTest : public fwtest::FrameworkTest {};

TEST_F(AppInfoLayerTest, ShowsOneIdentityLinePerFieldInOrder) {
    kelno::SysConfig* config = kelno::SysConfig::getInstance();
    // The mmChannelID and imsi lines carry fixed values, and every other value comes from a
    // SysConfig getter, so the expectation follows whatever configuration the fixture loaded.
    const std::string expected = "package: " + config->getPackageName() + "\nprjid: " + config->getPrjId() +
                                 "\nmmChannelID: 0000\nimsi: 1000\nmacaddress: " + config->getMacAddress() +
                                 "\nlsn: " + config->getLsn() + "\nappid: " + config->getAppId() +
                                 "\nappver: " + config->getAppVersion();
    EXPECT_EQ(AppInfoLayer::identityText(), expected);

    runEmptyScene();
    AppInfoLayer* panel = AppInfoLayer::create();
    ASSERT_NE(panel, nullptr);
    // The board is taken as the panel's first child. At 400 points wide and x 368, it is centred
    // on the 1136-point design width: 368 + 400 / 2 = 568.
    auto* board = dynamic_cast<LayerColor*>(panel->getChildren().at(0));
    ASSERT_NE(board, nullptr);
    EXPECT_EQ(board->getContentSize(), Size(400, 400));
    EXPECT_EQ(board->getPosition(), Vec2(368, 120));
    EXPECT_EQ(board->getOpacity(), 160);
    auto* text = fwtest::findChild<Label>(board);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->getString(), expected);
}

TEST_F(AppInfoLayerTest, OnlyOnePanelStandsOnTheSceneAndOnlyCloseRemovesIt) {
    Scene* scene = runEmptyScene();
    AppInfoLayer::show(AppInfoLayer::create());
    AppInfoLayer::show(AppInfoLayer::create());
    runFrames(1);
    int panels = 0;
    for (Node* child : scene->getChildren()) {
        if (dynamic_cast<AppInfoLayer*>(child) != nullptr) {
            ++panels;
            EXPECT_EQ(child->getTag(), 58475847);
            EXPECT_EQ(child->getLocalZOrder(), 10000);
        }
    }
    EXPECT_EQ(panels, 1);

    // One tap lands on the board and one lands outside it, and neither of them may remove the
    // panel.
    harness->tap(Vec2(400, 400));
    harness->tap(Vec2(100, 600));
    EXPECT_NE(scene->getChildByTag(AppInfoLayer::TAG), nullptr);
    harness->tap(Vec2(568, 170)); // "Close", 50 points above the panel's bottom, centred
    // The board's bottom is at 120, so 120 + 50 gives the tapped y of 170, and 368 + 200 gives the
    // x of 568.
    EXPECT_EQ(scene->getChildByTag(AppInfoLayer::TAG), nullptr);
}

} // namespace
