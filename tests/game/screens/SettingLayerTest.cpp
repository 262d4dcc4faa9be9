// The settings dialog: switches that open in the saved states, save the moment they flip and take
// effect at once (music restarts or pauses, effects and voices fall silent), pages rebuilt from the
// saved keys, buttons dead while the dialog closes, and the about page's version.
#include "framework/FrameworkFixture.h"
#include "guide/GuideTestSupport.h"

#include "SettingLayer.h"
#include "SettingSwitch.h"
#include "ZyButton.h"
#include "Zy_Utils.h"

#include "SimpleAudioEngine.h"
#include "kelno/core/SysConfig.h"

#include <gtest/gtest.h>

USING_NS_CC;
using CocosDenshion::AudioCall;
using CocosDenshion::SimpleAudioEngine;

namespace {

// Gives each test a running empty scene and plain frames of fixed sizes for the switch backgrounds
// (160 by 60), knobs (50 by 50) and tab buttons, so SettingLayer can be built from them; tests
// write saved keys through the Zy_Utils singleton before they open a dialog.
class SettingLayerTest : public fwtest::FrameworkTest {
protected:
    void SetUp() override {
        FrameworkTest::SetUp();
        guidetest::addPlainFrame("setting_switch_close_bg.png", 160, 60);
        guidetest::addPlainFrame("setting_switch_open_bg.png", 160, 60);
        guidetest::addPlainFrame("setting_switch_open.png", 50, 50);
        guidetest::addPlainFrame("setting_switch_close.png", 50, 50);
        guidetest::addPlainFrame("setting_setting_btn.png", 90, 100);
        guidetest::addPlainFrame("setting_about_btn.png", 90, 100);
        utils = Zy_Utils::getInstance();
        scene = runEmptyScene();
    }

    // Each call builds a new dialog, so it reads the keys as saved at that moment. The half second
    // lets the entry finish, so later taps land on the dialog where it comes to rest.
    SettingLayer* openDialog() {
        SettingLayer* dialog = SettingLayer::create();
        scene->addChild(dialog, 165);
        runFor(0.5f); // the rise-in entry
        return dialog;
    }

    // Switches are looked up by the saved key they carry as their name, and only on the settings
    // page. While the about page is shown that page is empty, so this returns null.
    SettingSwitch* switchOf(SettingLayer* dialog, const char* key) {
        return dynamic_cast<SettingSwitch*>(dialog->getSettingsPage()->getChildByName(key));
    }

    // Taps at the node through the harness, so the press goes through touch handling, unlike the
    // direct onToggle calls further down.
    void press(Node* button) { guidetest::tapNode(*harness, button); }

    // Counts only the calls recorded since the last clearCallRecord, which is why tests clear the
    // record just before the press they measure.
    std::size_t callsOf(AudioCall::Kind kind) { return SimpleAudioEngine::getInstance()->getCalls(kind).size(); }

    Zy_Utils* utils = nullptr;
    Scene* scene = nullptr;
};

TEST_F(SettingLayerTest, SwitchesOpenInTheSavedStatesAndSaveTheMomentTheyFlip) {
    // Both saved states are tried. Removing the old dialog first leaves only the new one on
    // screen, built from the keys just written.
    for (int saved : {0, 1}) {
        for (const char* key : {"k2", "k3", "k4"}) {
            utils->setIntegerForKey(key, saved);
        }
        scene->removeAllChildren();
        SettingLayer* dialog = openDialog();
        for (const char* key : {"k2", "k3", "k4"}) {
            SettingSwitch* item = switchOf(dialog, key);
            ASSERT_NE(item, nullptr) << key;
            EXPECT_EQ(item->isOn(), saved != 0) << key;
            const float knobX = item->getKnob()->getPositionX();
            // The knob rests at x 140 when on and at x 20 when off. For example, saved 1 starts it
            // at 140, and after the press it ends at 20.
            EXPECT_FLOAT_EQ(knobX, saved ? 140 : 20) << key;
            press(item->getKnob());
            // The default of -1 makes a missing key fail this check instead of reading as 0. The
            // key and the state change before any frame runs; only the knob's slide needs the 0.15
            // s that follows.
            EXPECT_EQ(utils->getIntegerForKey(key, -1), 1 - saved) << key;
            EXPECT_EQ(item->isOn(), saved == 0) << key;
            runFor(0.15f);
            EXPECT_FLOAT_EQ(item->getKnob()->getPositionX(), saved ? 20 : 140) << key;
        }
    }
}

// The knob and the face share their tag on the background: flips that come before the switch is
// drawn again (a fresh switch, two taps within one frame) change the face and keep the knob.
TEST_F(SettingLayerTest, FlipsBeforeTheNextFrameKeepTheKnob) {
    // The first argument is the starting state: the first flip below must give off.
    SettingSwitch* item = SettingSwitch::create(true, Sprite::createWithSpriteFrameName("setting_switch_close_bg.png"),
                                                "setting_switch_open_bg.png", "setting_switch_close_bg.png",
                                                "setting_switch_open.png", "setting_switch_close.png", "on", "off", "k3");
    ASSERT_NE(item, nullptr);
    scene->addChild(item);
    for (bool expectedOn : {false, true, false}) {
        // The switch is flipped three times with no frame run in between, so no flip is followed
        // by a redraw.
        item->onToggle(item->getKnob());
        EXPECT_EQ(item->isOn(), expectedOn);
        EXPECT_EQ(item->getKnob()->getParent(), item->getBackground());
        int faces = 0;
        std::string text;
        for (Node* child : item->getBackground()->getChildren()) {
            // The knob carries FACE_TAG as well, so it is skipped by identity. Exactly one other
            // child may carry the tag, which means each flip replaced the face instead of adding
            // another one.
            if (child != item->getKnob() && child->getTag() == SettingSwitch::FACE_TAG) {
                ++faces;
                text = guidetest::findDescendant<Label>(child)->getString();
            }
        }
        EXPECT_EQ(faces, 1);
        EXPECT_EQ(text, expectedOn ? "on" : "off");
    }
}

TEST_F(SettingLayerTest, MusicStopsAndStartsAgainAtOnce) {
    bundleFile("sound/mp3/main/Bg.mp3", "ID3");
    // Music is saved off before playMusic is asked, so the dialog opens with the music switch off.
    utils->setMusicOn(0);
    utils->playMusic("sound/mp3/main/Bg.mp3", false);
    SettingLayer* dialog = openDialog();
    SettingSwitch* music = switchOf(dialog, "k2");
    ASSERT_NE(music, nullptr);
    EXPECT_FALSE(music->isOn());

    SimpleAudioEngine::getInstance()->clearCallRecord();
    press(music->getKnob());
    const auto plays = SimpleAudioEngine::getInstance()->getCalls(AudioCall::Kind::PLAY_MUSIC);
    // Turning the switch on asks the engine once for the same path, and the call has loop set even
    // though the earlier playMusic passed false.
    ASSERT_EQ(plays.size(), 1u) << "the current music restarts";
    EXPECT_EQ(plays[0].path, "sound/mp3/main/Bg.mp3");
    EXPECT_TRUE(plays[0].loop);

    press(music->getKnob());
    EXPECT_FALSE(music->isOn());
    // Turning it off pauses the music instead of stopping it: one PAUSE_MUSIC call, and the engine
    // reports nothing playing.
    EXPECT_EQ(callsOf(AudioCall::Kind::PAUSE_MUSIC), 1u);
    EXPECT_FALSE(SimpleAudioEngine::getInstance()->isBackgroundMusicPlaying());
}

TEST_F(SettingLayerTest, EffectsOffSilencesTheNextEffectIncludingThisDialogsClicks) {
    SettingLayer* dialog = openDialog();
    SimpleAudioEngine::getInstance()->clearCallRecord();
    press(switchOf(dialog, "k3")->getKnob());
    EXPECT_EQ(utils->getIntegerForKey("k3", -1), 0);
    // The record holds exactly the button click, so the click of the flip that turns effects off
    // still plays.
    EXPECT_EQ(guidetest::playedSounds(), std::vector<std::string>{"sound/mp3/main/Button.mp3"})
        << "the flip's own click plays before the switch turns";
    press(dialog->getAboutTab());
    // The tab press after it adds no sound, so the list stays at one entry.
    EXPECT_EQ(guidetest::playedSounds().size(), 1u);
    // With effects off, playEffect returns -1. playVoice still plays, since voices follow k4.
    EXPECT_EQ(utils->playEffect("sound/mp3/battle/Win.mp3", 1, false, 10, 3), -1);
    EXPECT_NE(utils->playVoice("sound/mp3/guide/g1.mp3", false, 100, 1), -1) << "voices keep their own switch";
}

// The presses flip k2 and k4 from their opening state to off. After destroyInstance, a fresh
// Zy_Utils reads only what was saved: music makes no engine call and the voice returns -1, while
// effects still play.
TEST_F(SettingLayerTest, SettingsSurviveARestart) {
    SettingLayer* dialog = openDialog();
    press(switchOf(dialog, "k2")->getKnob());
    press(switchOf(dialog, "k4")->getKnob());
    scene->removeAllChildren();
    Zy_Utils::destroyInstance();

    SimpleAudioEngine::getInstance()->clearCallRecord();
    Zy_Utils* restarted = Zy_Utils::getInstance();
    restarted->playMusic("sound/mp3/main/Bg.mp3", false);
    EXPECT_EQ(callsOf(AudioCall::Kind::PLAY_MUSIC), 0u);
    EXPECT_EQ(restarted->playVoice("sound/mp3/guide/g1.mp3", false, 100, 1), -1);
    EXPECT_NE(restarted->playEffect("sound/mp3/main/Button.mp3", 1, false, 10, 3), -1);
}

TEST_F(SettingLayerTest, TheTabsRebuildTheirPageFromTheSavedKeys) {
    SettingLayer* dialog = openDialog();
    // At opening only the settings page has children.
    EXPECT_FALSE(dialog->getSettingsPage()->getChildren().empty());
    EXPECT_TRUE(dialog->getAboutPage()->getChildren().empty());

    press(dialog->getAboutTab());
    EXPECT_TRUE(dialog->getSettingsPage()->getChildren().empty());
    // The version label is the child named "version" of the about page's third child, and it shows
    // SysConfig's app version.
    auto* version = dynamic_cast<Label*>(dialog->getAboutPage()->getChildren().at(2)->getChildByName("version"));
    ASSERT_NE(version, nullptr);
    EXPECT_EQ(version->getString(), kelno::SysConfig::getInstance()->getAppVersion());
    runFor(0.15f);
    // After the slide, the chosen tab sits at x -8 and the other tab at x 12; the last check shows
    // the settings tab back at -8.
    EXPECT_FLOAT_EQ(dialog->getSettingsTab()->getPositionX(), 12);
    EXPECT_FLOAT_EQ(dialog->getAboutTab()->getPositionX(), -8);

    // k4 is changed while the about page is shown. The settings tab rebuilds the switches from the
    // saved keys, so the new k4 switch is off.
    utils->setIntegerForKey("k4", 0);
    press(dialog->getSettingsTab());
    EXPECT_TRUE(dialog->getAboutPage()->getChildren().empty());
    ASSERT_NE(switchOf(dialog, "k4"), nullptr);
    EXPECT_FALSE(switchOf(dialog, "k4")->isOn());
    // The current page's tab rebuilds it too.
    runFor(0.15f);
    // Pressing the tab that is already current still rebuilds the page, and picks up k4 = 1.
    utils->setIntegerForKey("k4", 1);
    press(dialog->getSettingsTab());
    EXPECT_TRUE(switchOf(dialog, "k4")->isOn());
    runFor(0.15f);
    EXPECT_FLOAT_EQ(dialog->getSettingsTab()->getPositionX(), -8);
}

TEST_F(SettingLayerTest, ATapBesideTheKnobOrWhileTheDialogClosesDoesNothing) {
    SettingLayer* dialog = openDialog();
    SettingSwitch* effects = switchOf(dialog, "k3");
    Node* background = effects->getBackground();
    // Point (80, 30) is the middle of the 160 by 60 background, between the knob's rests at 20 and
    // 140. The tap flips nothing and k3 stays 1.
    harness->tap(background->convertToWorldSpace(Vec2(80, 30)));
    EXPECT_TRUE(effects->isOn());
    EXPECT_EQ(utils->getIntegerForKey("k3", -1), 1);

    // Once the sink-out has started, a tab press leaves the about page empty. Within 0.4 s the
    // dialog is gone from the scene.
    dialog->runSinkOutAction();
    press(dialog->getAboutTab());
    EXPECT_TRUE(dialog->getAboutPage()->getChildren().empty());
    runFor(0.4f);
    EXPECT_EQ(fwtest::findChild<SettingLayer>(scene), nullptr) << "the sink-out removes the dialog";
}

} // namespace
