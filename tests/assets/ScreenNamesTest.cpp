// The names the screens, the tutorial and the shop load, written down here on their own (not read
// from the manifest): every frame in the sheet its screen loads (or in the resident sheet), the loose
// pictures, the character maps with the cells the labels cut, the sounds and armature files, and the
// sizes that positions are computed from.
#include "Bundle.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

using assettest::Bundle;

namespace {

using Names = std::vector<std::string>;

// "a%d.png" for each value.
Names expand(const std::string& pattern, std::initializer_list<int> values) {
    // Collects one name per value, in the order the values are given, so a repeated value gives a
    // repeated name; "login_item_%d.png" with {2, 3, 5} yields login_item_2.png, login_item_3.png
    // and login_item_5.png.
    Names names;
    for (int v : values) {
        // Each name is formatted into a 128-byte buffer, so snprintf keeps at most 127 characters
        // of a longer result; every pattern passed here holds a single %d for the one int.
        char text[128];
        std::snprintf(text, sizeof text, pattern.c_str(), v);
        names.push_back(text);
    }
    return names;
}
// Like expand, but over the closed range from..to with both ends included: range("tip_%d.png", 1,
// 3) gives tip_1.png, tip_2.png and tip_3.png, and a from greater than to gives an empty list.
Names range(const std::string& pattern, int from, int to) {
    Names names;
    for (int v = from; v <= to; ++v) {
        char text[128];
        std::snprintf(text, sizeof text, pattern.c_str(), v);
        names.push_back(text);
    }
    return names;
}
// Joins two name lists by appending b to a copy of a, keeping order and duplicates; this is what
// lets the tables below chain Names{...} + range(...) + expand(...) into one list.
Names operator+(Names a, const Names& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Each sheet with the frames shown from it: a screen's own frames, and those it shows from no sheet it
// loads, which must stand in one that it does load.
const std::map<std::string, Names>& sheetsAndFrames() {
    // Built once, on the first call, as a function-local static. It is keyed by sheet path, so the
    // frame test walks the sheets in the map's alphabetical order. A frame may be listed under
    // several sheets, as login_spark_bg.png is under the level choice, the login award and
    // normal.plist, and each listing is checked against its own sheet.
    static const std::map<std::string, Names> sheets = {
        {"images/chooselayer/chooselayer.plist",
         Names{"choose_cirrus.png", "choose_back.png", "hole_power.png", "choose_power.png", "gamelayer_add_nomal.png",
               "choose_navigation.png", "choose_lottery.png", "choose_video_btn.png", "choose_level_reward.png",
               "choose_infinite.png", "choose_icon.png", "choose_item_nomal.png", "choose_item_no_play.png",
               "choose_item_boss.png", "choose_item_boss_lock.png", "choose_item_pricess.png",
               "choose_item_pricess_lock.png", "choose_item_reward.png", "choose_item_reward_lock.png", "hole_coin.png",
               "hole_pig.png", "choose_money_bg.png", "choose_mess_hole.png",
               // shown by the level choice, its widgets and the lottery without their own sheets
               "herodetail_lock.png", "login_spark_bg.png", "redpoint.png", "mark.png", "normal_coin.png",
               "normal_pig_coin.png", "gamelayer_hole_gold.png"} +
             range("choose_but%d.png", 1, 3) + expand("choose_presentbox%d.png", {0, 2, 3}) +
             range("choose_star%d.png", 1, 3)},
        {"images/startdialog/startdialog.plist",
         Names{"startdlg_map_bg.png", "startdlg_guangqia.png", "startdlg_kaishikuang_2.png", "startdlg_tower_bg.png"} +
             range("startdlg_target_star%d.png", 1, 3) + range("startdlg_target_unstar%d.png", 1, 3) +
             range("startdlg_target_label1_%d.png", 1, 3) + range("startdlg_target_label2_%d.png", 1, 3) +
             range("startdlg_target_unlabel1_%d.png", 1, 3) + range("startdlg_target_unlabel2_%d.png", 1, 3) +
             range("startdlg_tower%d.png", 0, 9)},
        {"images/tower_icon/tower_icon.plist",
         range("tower_0_%d.png", 0, 2) + range("tower_1_%d.png", 0, 2) + range("tower_2_%d.png", 0, 2) +
             range("tower_3_%d.png", 0, 2) + range("tower_4_%d.png", 0, 2) + range("tower_5_%d.png", 0, 2) +
             range("tower_6_%d.png", 0, 2) + range("tower_7_%d.png", 0, 2) + range("tower_8_%d.png", 0, 2) +
             range("tower_9_%d.png", 0, 2)},
        {"images/commonUI/commonUI.plist",
         Names{"common_gem_unlockbtn.png", "common_start_label.png", "common_hzcd.png", "common_try_again.png",
               "common_level_frame.png", "common_zi_di.png", "common_zi_g.png", "common_level_bg.png",
               // the start dialog, the before-battle offers and the result screen load no pause sheet
               "pause_menu1_icon.png", "pause_menu2_icon.png", "pause_menu1_label.png"} +
             range("common_anniu_%d.png", 1, 3)},
        {"images/gameover/gameover.plist",
         Names{"gameover_baner.png", "gameover_frame1.png", "gameover_frame2.png", "gameover_power.png",
               "gameover_fail.png", "gameover_tip.png", "gameover_light.png", "gameover_up.png",
               "gameover_enter_btn.png", "gameover_hero.png", "gameover_mission.png", "gameover_hole.png",
               "gameover_line.png", "gameover_done.png",
               // the loss tips show the tutorial's tower without loading its sheet
               "guide_tower_plant2.png"} +
             range("gameover_succ%d.png", 1, 3) + range("gameover_reward%d.png", 1, 3)},
        {"images/newbieGuide/newbieGuide.plist",
         Names{"guide_frame1.png", "guide_line.png", "guide_title.png", "guide_mess_title.png", "guide_teacher.png",
               "guide_button.png", "guide_know.png", "guide_frame2.png", "guide_frame_0.png",
               "guide_frame_0_point.png", "guide_light.png", "guide_plant.png", "guide_arrow.png",
               "guide_selected.png", "guide_smog.png", "guide_mess_hero1.png", "guide_selected1.png",
               "guide_tower_plant1.png", "guide_tower_plant2.png", "guide_tower_up1.png", "guide_tower_up.png",
               "guide_up.png", "guide_tower_up2.png", "guide_sell.png", "guide_tower_gold.png", "guide_change.png",
               "guide_mess_hero2.png", "guide_barrier.png", "guide_destory.png", "guide_convoy.png",
               "guide_font_destory2.png", "guide_boss1.png", "guide_selected2.png", "guide_font_beat.png",
               "guide_boss2.png", "guide_font_kill.png", "guide_gift.png", "guide_skill.png",
               // picture compositions 1 and 8 outside a battle
               "gamelayer_hero1.png", "normal_key.png"}},
        {"images/tip.plist", Names{"tip_bg.png", "tip_icon.png"} + range("tip_%d.png", 1, 3)},
        {"images/mainlayer/mainlayer.plist",
         Names{"main_set.png", "main_genuine.png", "main_cdkey.png", "main_activity.png", "main_login.png",
               "main_platform_login.png", "screentime.png", "main_notice_bg.png", "main_notice.png"}},
        {"images/gamelayer/gamelayer.plist", range("gamelayer_hero%d.png", 1, 5) + Names{"game_hero_selected.png"}},
        {"images/pauselayer.plist",
         Names{"pause_bg.png", "pause_top_bg.png", "pause_item_bg.png"} + range("pause_menu%d_icon.png", 1, 3) +
             range("pause_menu%d_label.png", 1, 3)},
        {"images/upgradelayer.plist",
         Names{"upgrade_top.png", "upgrade_title.png", "upgrade_des_label.png"} +
             range("upgrade_menu%d_icon.png", 1, 3) + range("upgrade_menu%d_label.png", 1, 3)},
        {"images/gamelayer/protege.plist",
         Names{"protege_restart_diamond_btn.png", "protege_close_btn.png", "protege_restart_free_btn.png"}},
        {"images/beforegame/beforegame.plist",
         Names{"beforegame_item_bg.png", "beforegame_bgspark.png", "beforegame_moreicon.png",
               "beforegame_moreiconlabel.png", "beforegame_addlife.png", "beforegame_life_label.png",
               "beforegame_addhero.png", "beforegame_strengthherolabel.png", "beforegame_already_btn.png"}},
        {"images/herodetail/herodetail.plist",
         Names{"herodetail_toptitle.png", "herodetail_herobg.png", "herodetail_propertyLabel.png",
               "herodetail_line.png", "herodetail_bottom.png", "herodetail_lock.png", "herodetail_circle.png",
               "herodetail_namebg.png", "herodetail_change.png", "herodetal_propertybg.png",
               "herodetail_propertyvalue.png", "herodetail_attackupgrade_label.png",
               "herodetail_upgrade_proertybg.png", "herodetail_upgrade_proerty_next.png",
               "herodetail_upgrade_proerty_now.png", "herodetail_arrow.png", "herodetail_effect_label.png",
               "herodetail_upgrade_btn.png", "herodetail_upgrade_icon.png", "herodetail_pig_coin.png",
               "herodetail_upgrade_label.png", "herodetail_ablity_bg.png", "herodetail_unlockinfo_label.png"} +
             range("herodetail_ablity%d.png", 111, 115)},
        {"images/monsterdetail/monsterdetail.plist",
         Names{"monsterdetail_selectTower.png", "monsterdetail_rightframe.png", "monsterdetail_costbg.png",
               "monsterdetail_name_secrete.png", "monsterdetail_secrete.png", "monsterdetail_towerbg.png",
               "monsterdetail_levelicon.png", "monsterdetail_levelup.png", "monsterdetail_maxlevel.png",
               "monsterdetail_arrow.png", "monsterdetail_better.png", "monsterdetail_better_label.png",
               "monsterdetail_upgrade.png", "towerdetail_attack_label.png", "towerdetail_afterupgrade_label.png",
               "towerdetail_upgrade_proertybg.png", "towerdetail_propertyvalue.png", "towerdetail_maxlevel_btn.png",
               "towerdetail_maxlevel_label.png", "towerdetail_better_icon.png", "towerdetail_upgrade_icon.png",
               "towerdetail_upgrade_label.png"} +
             range("monsterdetail_left%d.png", 0, 8)},
        {"images/unlocktower/unlocktower.plist",
         Names{"unlocktower_bg.png", "unlocktower_lefticon.png", "unlocktower_goldbg.png", "unlocktower_goldicon.png",
               "unlocktower_attacklabel.png", "unlocktower_attrackrangelabel.png", "unlocktower_attackspeedlabel.png",
               "unlocktower_attackmethodlabel.png", "unlocktower_single.png", "unlocktower_mulity.png",
               "unlocktower_progress_bg.png", "unlocktower_progress_value.png", "unlocktower_getbtn.png",
               "unlocktower_getbtn_label.png"}},
        {"images/setting/setting.plist",
         Names{"setting_setting_btn.png", "setting_setting_icon.png", "setting_about_btn.png", "setting_about_icon.png",
               "setting_title_bg.png", "setting_setting_title_label.png", "setting_about_title_label.png",
               "setting_leftpeople.png", "setting_switch_close_bg.png", "setting_switch_open_bg.png",
               "setting_switch_open.png", "setting_switch_close.png", "setting_line.png", "setting_version.png"}},
        {"images/unlocklevel/unlocklevel.plist",
         Names{"unlocklevel_hengfu_4.png", "unlocklevel__js.png", "unlocklevel_suotou.png", "unlocklevel__xzt.png",
               "unlocklevel_frame.9.png", "unlocklevel_daojishi.png", "unlocklevel_xxbg.png", "unlocklevel_btn.png",
               "unlocklevel_btn_buy.png"}},
        {"css/Shop_1/main_shop.plist",
         Names{"shop_lots_diamond.png", "shop_quinmarwan.png", "shop_lots_pig_coin.png", "shop_tool_pre.png",
               "shop_pig_coin_pre.png", "shop_gem_pre.png", "shop_some_diamond.png"}},
        {"images/buypower/buypower.plist",
         Names{"buypower_bg.png", "buypower_tg.png", "buypower_bbt.png", "buypower_tlgm.png",
               "buypower_add3_label1.png", "buypower_add5_label1.png", "buypower_add1_label1.png",
               "buypower_buybtn.png", "buypower_zs99qg.png", "buypower_buy.png", "buypower_lq.png",
               "buypower_video_icon.png", "buypower_free_label.png", "buypower_hole.png"}},
        {"images/lotteryLayer/lotteryLayer.plist",
         Names{"lottery_exchange.png", "lottery_queding.png", "lottery_getpre.png", "lottery_getpre_bg.png",
               "lottery_tip_key.png", "lottery_cursor.png", "lottery_go.png", "lottery_go_font.png",
               "lottery_go_itembuttom.png", "lottery_key.png", "lottery_free.png", "WZ_miamfeichoujiang.png",
               "lottery_light0.png", "lottery_light1.png", "lottery_puzzle_title.png", "lottery_exc_bg.png",
               "lottery_exc_font.png", "lottery_tip.png"} +
             expand("lottery_getitem%d.png", {1, 2, 3, 4, 6, 7}) + range("lottery_item%d.png", 0, 5) +
             range("pintu_%d.png", 1, 12)},
        {"css/QuickShop_1/quick_shop.plist", Names{"quick_shop_bg.png", "quick_shop_left_bg.png"}},
        {"images/lotteryLayer/buyKeyLayer.plist", Names{"key_icon.png", "key_title.png", "key_xuxian.png"}},
        {"images/unlockherotower/unlockherotower.plist",
         Names{"unlockhero_bg.png", "unlockhero_lefticon.png", "unlockhero_king.png", "unlockhero_addqn_count.png",
               "unlockhero_addqn_count1.png", "unlockhero_avaliable.png", "unlockhero_specialattack.png",
               "unlockhero_change_label.png"} +
             expand("unlock_hero_string%d.png", {12, 13, 14, 15, 111, 112, 113, 114, 115}) +
             range("unlockhero_unlocklabel_%d.png", 12, 15) + range("unlockhero_aftername_%d.png", 111, 115) +
             range("unlockhero_afterability_%d.png", 111, 115) + range("unlockhero_afterpeople_%d.png", 111, 115)},
        {"images/loginAwardLayer/loginAwardLayer.plist",
         Names{"login_item_bg.png", "login_title.png", "login_get.png", "login_mess.png", "login_spark_bg.png"} +
             range("login_day_%d.png", 1, 7) + range("login_item_1_%d.png", 1, 4) +
             expand("login_item_%d.png", {2, 3, 5}) + expand("login_item_mess%d.png", {1, 2, 3, 5})},
        {"images/passlevel/passlevel.plist", Names{"passlevel_btn.png"}},
        {"images/timelimitgift/timelimit.plist",
         Names{"timelimit_bg.png", "timelimit_bg1.png", "timelimit_close.png", "timelimit_but_buttom.png",
               "timelimit_king.png", "timelimit_pricess.png", "timelimit_pig.png", "timelimit_pig_coinl.png",
               "timelimit_coin_coinl.png", "timelimit_tangguo.png", "timelimit_key.png", "timelimit_king_count.png",
               "timelimit_pig_coin_label.png", "timelimit_gemlabel.png", "timelimit_powerlabel.png",
               "timelimit_keylabel.png", "timelimit_kinglabel.png", "timelimit_item_pao.png", "timelimit_tip_bg.png"} +
             range("timelimit_title%d.png", 1, 3) + expand("timelimit_title%dlabel.png", {0, 2, 3, 4}) +
             range("timelimit_pause%d.png", 0, 2) + range("timelimit_tip%d.png", 10, 13)},
        {"images/levelreward/levelreward.plist",
         Names{"levelreward_title_top.png", "levelreward_title_label.png", "levelreward_title_left.png",
               "levelreward_title_right.png", "levelreward_people.png", "levelreward_bg_top2.9.png",
               "levelreward_moveicon.png", "levelreward_bg_top.png", "levelreward_line.png", "levelreward_normal.png",
               "levelreward_progress_bottom.png", "levelreward_progress_top.png", "levelreward_complete.png",
               "levelreward_btn.png", "levelreward_enter.png", "levelreward_get.png", "levelreward_boss.png",
               "levelreward_beat_boss.png"}},
        {"images/lotteryLayer/exchangeLayer.plist",
         Names{"exchange_edit.png", "exchange_top.png", "exchange_close.png", "exchange_buttom.png",
               "exchange_line.png", "exchange_button.png"}},
        {"images/normal.plist",
         Names{"normal_coin.png", "normal_pig_coin.png", "normal_key.png", "redpoint.png", "mark.png",
               "login_spark_bg.png", "timelimit_people.png"}},
    };
    // The returned reference stays valid for the rest of the run because the map is static.
    return sheets;
}

// Looks up one frame's width and height in a sheet and gives (0, 0) when the frame is absent, so
// an exact-size comparison fails with a message instead of throwing as a map's at() would.
std::pair<int, int> frameSize(const std::string& sheet, const std::string& frame) {
    // The sheet is read again on every call; tests that check several frames of one sheet fetch
    // its table once and look frames up in it directly.
    const auto frames = assettest::sheetFrameSizes(sheet);
    auto found = frames.find(frame);
    return found == frames.end() ? std::make_pair(0, 0) : found->second;
}

// Width and height of a PNG member of the package; the tests take a zero width to mean the picture
// is absent or cannot be read as a PNG.
std::pair<int, int> pictureSize(const std::string& member) {
    return assettest::pngSize(Bundle::instance().read(member));
}

// Only checks that the package opened; unlike the engine tests, these tests mount nothing and read
// members through the bundle directly.
class ScreenNamesTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A failure raised in SetUp keeps the test body from running, so each test reports the
        // package path once instead of a cascade of missing members.
        if (!Bundle::instance().isOpen())
            GTEST_FAIL() << "cannot open " << Bundle::instance().packagePath() << " (build the bundle target)";
    }
};

} // namespace

// For each listed sheet, the plist must give at least one frame, its same-named PNG texture must
// be readable, and each listed frame must be present with a positive width and height.
TEST_F(ScreenNamesTest, EveryFrameIsInTheSheetItsScreenLoads) {
    // The trace adds the sheet path to every failure raised in this iteration.
    for (const auto& [sheet, names] : sheetsAndFrames()) {
        SCOPED_TRACE(sheet);
        const auto frames = assettest::sheetFrameSizes(sheet);
        // An ASSERT returns from the whole test body, so one unreadable sheet leaves every sheet
        // after it in map order unchecked for that run.
        ASSERT_FALSE(frames.empty()) << "no sheet";
        // The texture is the plist's own name; the pause menu and the lottery name theirs in the code.
        const std::string texture = sheet.substr(0, sheet.rfind('.')) + ".png";
        // The texture name swaps the extension after the last dot: "images/tip.plist" becomes
        // "images/tip.png" and "css/Shop_1/main_shop.plist" becomes "css/Shop_1/main_shop.png";
        // only its width is checked.
        EXPECT_GT(pictureSize(texture).first, 0) << texture;
        for (const std::string& name : names) {
            // A missing frame also ends the test here, naming the frame; a present frame with zero
            // in either dimension is reported below without stopping.
            ASSERT_TRUE(frames.count(name)) << name;
            EXPECT_TRUE(frames.at(name).first > 0 && frames.at(name).second > 0) << name << " has no size";
        }
    }
}

// Compares sizes from sheets and loose pictures with the coordinates the screens place things at.
// frameSize gives (0, 0) for a missing frame, while the lookups through at() throw, which the test
// framework reports as a failure of this test.
TEST_F(ScreenNamesTest, SizesThatPlaceOrStretchThingsFitTheirUse) {
    // Nine-slice pictures the code gives a content size: the drawn frame has the size it is made for.
    const std::vector<std::tuple<std::string, std::string, int, int>> stretched = {
        {"images/newbieGuide/newbieGuide.plist", "guide_frame2.png", 500, 170},
        {"images/unlocklevel/unlocklevel.plist", "unlocklevel_frame.9.png", 523, 129},
        {"images/levelreward/levelreward.plist", "levelreward_bg_top2.9.png", 600, 312},
        {"images/levelreward/levelreward.plist", "levelreward_progress_bottom.png", 103, 23},
        {"images/monsterdetail/monsterdetail.plist", "towerdetail_upgrade_proertybg.png", 184, 22},
        {"images/timelimitgift/timelimit.plist", "timelimit_bg.png", 640, 515},
        {"css/QuickShop_1/quick_shop.plist", "quick_shop_bg.png", 626, 332},
        {"images/lotteryLayer/exchangeLayer.plist", "exchange_edit.png", 330, 50}};
    // Each frame must match its tuple exactly in both width and height, not merely be at least as
    // large.
    for (const auto& [sheet, frame, w, h] : stretched)
        EXPECT_EQ(frameSize(sheet, frame), std::make_pair(w, h)) << frame;
    // The result screen's goal rows are that frame drawn as it is, 298 apart (the tips after a loss
    // stretch it to 402 x 139): the rows stand side by side.
    EXPECT_LE(frameSize("images/gameover/gameover.plist", "gameover_frame2.png").first, 298 - 4);

    // Buttons with an icon at x 54 and a label at x 168: the label's right half still on the button.
    const auto common = assettest::sheetFrameSizes("images/commonUI/commonUI.plist");
    // Only the wider of the start and try-again labels matters, because a button that holds it
    // holds the other.
    const int label = std::max(common.at("common_start_label.png").first, common.at("common_try_again.png").first);
    for (int i = 1; i <= 3; ++i) {
        const auto button = common.at("common_anniu_" + std::to_string(i) + ".png");
        // With the label centred at x 168, its right edge lies at 168 + label / 2, so a 100-wide
        // label needs a button at least 218 wide. The halving is integer division, so a 101-wide
        // label also asks for 218.
        EXPECT_GE(button.first, 168 + label / 2) << "common_anniu_" << i;
        // All three buttons must also be at least 60 tall.
        EXPECT_GE(button.second, 60) << "common_anniu_" << i;
    }
    // The hint frame holds its decorations at y 465 and the message from x 102.
    const auto guide = assettest::sheetFrameSizes("images/newbieGuide/newbieGuide.plist");
    // The check is strict: a frame exactly 465 tall fails.
    EXPECT_GT(guide.at("guide_frame1.png").second, 465);
    // The frame must be wider than 402, leaving more than 300 points of room for the message that
    // starts at x 102.
    EXPECT_GT(guide.at("guide_frame1.png").first, 102 + 300);
    // The level buttons carry their number at (61, 50) and the star row above them.
    const auto choose = assettest::sheetFrameSizes("images/chooselayer/chooselayer.plist");
    // Only the four playable level faces are measured; the locked and no-play variants listed for
    // this sheet are only checked for presence by the frame test.
    for (const char* button : {"choose_item_nomal.png", "choose_item_boss.png", "choose_item_pricess.png",
                               "choose_item_reward.png"}) {
        // More than 79 wide and, below, more than 63 tall: 18 and 13 points beyond the number's
        // anchor at (61, 50).
        EXPECT_GT(choose.at(button).first, 61 + 18) << button;
        EXPECT_GT(choose.at(button).second, 50 + 13) << button;
    }
    // The research list's slots are 96 points apart: a slot's plate must not reach the next one.
    const auto research = assettest::sheetFrameSizes("images/monsterdetail/monsterdetail.plist");
    // Indices 0 to 8 are the nine plates listed for this sheet; the strict check lets each be at
    // most 95 wide.
    for (int i = 0; i <= 8; ++i)
        EXPECT_LT(research.at("monsterdetail_left" + std::to_string(i) + ".png").first, 96) << i;
    // The shown level badge of the pause menu sits on a board wide enough for its 197-point centre line.
    EXPECT_GE(frameSize("images/pauselayer.plist", "pause_bg.png").first, 2 * 197 - 10);
}

// Loose pictures are read from the package directly, so every size here is that of the stored PNG
// before any scaling.
TEST_F(ScreenNamesTest, LoosePicturesHaveTheSizesTheScreensScaleThemFrom) {
    // Pictures drawn at scale 1.428 cover the 1136 x 640 screen at 70 % of its size.
    Names covering = {"images/gameover/gameover_bg.png", "images/herodetail/herodetail_bg.png",
                      "images/monsterdetail/monsterdetail_bg.png"};
    // A picture covers the screen in a dimension when its size times 1.428 comes within one point
    // of the screen's size.
    for (const std::string& member : covering) {
        const auto size = pictureSize(member);
        // The product is computed in double: a 795-wide picture gives 1135.26 and passes against
        // 1135, while 794 gives 1133.83 and fails.
        EXPECT_GE(size.first * 1.428, 1136 - 1) << member;
        // Likewise 448 rows give 639.74 and pass against 639, while 447 give 638.32 and fail.
        EXPECT_GE(size.second * 1.428, 640 - 1) << member;
    }
    // The chapter pictures hold the next chapter's inset at (826, 215) ... (971, 482.5).
    for (int n = 0; n <= 5; ++n) {
        // Chapter picture n pairs with level background n + 1, so pic_0 goes with select_level_bg1
        // and pic_5 with select_level_bg6.
        const auto size = pictureSize("images/selectlayer/pic_" + std::to_string(n) + ".png");
        // Sizes are whole pixels, so greater than 971 means at least 972, and greater than 482
        // below means at least 483, past the inset's 482.5 edge.
        EXPECT_GT(size.first, 971) << n;
        EXPECT_GT(size.second, 482) << n;
        // The level background only needs to be readable, with any positive width.
        EXPECT_GT(pictureSize("images/selectlayer/select_level_bg" + std::to_string(n + 1) + ".png").first, 0) << n;
    }
    // Every other picture the screens open by file name.
    Names files = {"images/logo.png",
                   "images/close.png",
                   "images/an_mianfeilingqu2.png",
                   "images/an_mianfeijiesuo2.png",
                   "images/an_huode.png",
                   "images/wz_1tian2ci.png",
                   "images/wz_gkspdlb.png",
                   "images/wz_gkycspdd3bys.png",
                   "images/shop/shop_already_btn.png",
                   "images/startdialog/startdlg_bg.png",
                   "images/herodetail/herodetail_main_bg.png",
                   "images/levelreward/levelreward_bg.png",
                   "images/lotteryLayer/lottery_bg.png",
                   "images/lotteryLayer/lottery_circle.png",
                   "images/lotteryLayer/lottery_ios_tips.png",
                   "images/setting/setting_board.png",
                   "images/setting/setting_bg_cover.png",
                   "images/timelimitgift/timelimit_bg2.png",
                   "images/timelimitgift/timelimit_mask1.png",
                   "images/timelimitgift/timelimit_mask2.png",
                   "images/hero/unlockhero_qn.png",
                   "css/Shop_1/main_shop_PList.Dir/an_mianfeilingqu2.png",
                   "css/Shop_1/main_shop_PList.Dir/wz_sycs_1.png"};
    // Adds 20 pattern-built names to the 23 written out, 43 pictures in all; the hero portraits 1
    // to 5 and 101 to 105 share one folder.
    files = files + range("images/hero/guide_hero%d.png", 1, 5) + range("images/hero/guide_hero%d.png", 101, 105) +
            range("images/hero/unlock_hero_string%d.png", 12, 15) +
            range("images/themes/theme%d/theme_bg.png", 1, 6);
    // Presence only: a positive width means the member exists and decodes as a PNG.
    for (const std::string& member : files)
        EXPECT_GT(pictureSize(member).first, 0) << member;
    // Drawn at 1.428: the hero unlock board lies within the frame it is centred on, and a speaking hero
    // (centred at x 115) stops before the text of the speech bar, which starts at x 230.
    const auto board = frameSize("images/unlockherotower/unlockherotower.plist", "unlockhero_bg.png");
    // The board is a sheet frame while the frame it is centred on is a loose picture, so the two
    // sizes come from different lookups.
    const auto cover = pictureSize("images/setting/setting_bg_cover.png");
    // The scaled board width may equal the cover's width but not exceed it.
    EXPECT_LE(board.first * 1.428, cover.first);
    // Half the scaled board height, measured from its centre, must fit within the cover's height
    // less 239 points.
    EXPECT_LE(board.second * 1.428 / 2, cover.second - 239);
    // Independent of the board, the cover itself is at most 936 wide.
    EXPECT_LE(cover.first, 960 - 24) << "the frame stays on the tablet's screen";
    // Only portraits 1 to 5 are measured for placement; those from 101 to 105 are only checked for
    // presence above.
    for (int hero = 1; hero <= 5; ++hero) {
        const auto portrait = pictureSize("images/hero/guide_hero" + std::to_string(hero) + ".png");
        // A portrait centred at x 115 ends at 115 + 0.714 × width: a 163-wide portrait ends at
        // 231.38 and passes the 232 limit, while a 164-wide one ends at 232.10 and fails.
        EXPECT_LE(115 + portrait.first * 1.428 / 2, 230 + 2) << hero;
        // The scaled height may reach 640 at most: 448 rows give 639.74 and pass, 449 give 641.17
        // and fail.
        EXPECT_LE(portrait.second * 1.428, 640) << hero;
    }
    // The close buttons of the start dialog (596, 510) and the level rewards (694, 457) are on their boards.
    EXPECT_GT(pictureSize("images/startdialog/startdlg_bg.png").first, 596);
    // Strictly greater on both axes, so the close button's point lies inside the board rather than
    // on its edge.
    EXPECT_GT(pictureSize("images/startdialog/startdlg_bg.png").second, 510);
    // The same two checks for the level rewards board and its close button at (694, 457).
    EXPECT_GT(pictureSize("images/levelreward/levelreward_bg.png").first, 694);
    EXPECT_GT(pictureSize("images/levelreward/levelreward_bg.png").second, 457);
    // The web pages' title bar and close button are files beside the package, not members of it.
    for (const char* file : {"kuang_d.png", "close.png"}) {
        // Each picture must be readable beside the package and must not be a member of it; a copy
        // stored inside the package would fail the second check.
        EXPECT_GT(assettest::pngSize(Bundle::instance().readBeside(file)).first, 0) << file;
        EXPECT_FALSE(Bundle::instance().has(file)) << file;
    }
    // The folder spelt two ways in the code is stored once: both spellings find the same member.
    EXPECT_TRUE(Bundle::instance().has("css/Shop_1/main_shop_Plist.Dir/sz_sycs_1.png"));
    // Counts the members whose path holds both "main_shop_" and ".Dir/sz_sycs_1.png"; each bool
    // adds 0 or 1, and the substrings match the folder under either capitalisation, so two stored
    // copies would give 2.
    int stored = 0;
    for (const std::string& name : Bundle::instance().members())
        stored += name.find("main_shop_") != std::string::npos && name.find(".Dir/sz_sycs_1.png") != std::string::npos;
    // Exactly one stored copy; the character-map test below reads the same picture through the
    // "PList" spelling.
    EXPECT_EQ(stored, 1);
}

// Each bitmap-font picture must hold one row of cells of the stated size, with enough cells for
// the glyphs the labels use.
TEST_F(ScreenNamesTest, CharacterMapsHaveTheCellsTheLabelsCut) {
    struct Font {
        std::string member;
        // When zero, the cell width is the texture's width divided by glyphs, and a zero
        // cellHeight takes the texture's whole height.
        int cellWidth; // 0: the texture's width / glyphs
        int cellHeight;
        int glyphs; // from the first character the code names to '9'
    };
    // Only font_gold derives its cells from the texture; every other entry fixes both sides of its
    // cell.
    const std::vector<Font> fonts = {{"fonts/font_coin_counts.png", 16, 23, 11},
                                     {"fonts/choose_level.png", 18, 25, 10},
                                     {"fonts/startdlg_font.png", 30, 46, 10},
                                     {"fonts/font_level_over.png", 20, 36, 13},
                                     {"fonts/font_heroCurrentValue.png", 12, 20, 12},
                                     {"fonts/font_heroNextValue.png", 12, 20, 12},
                                     {"fonts/font_hero_upgrade.png", 12, 23, 11},
                                     {"fonts/font_hero_upgrade_blue.png", 11, 21, 11},
                                     {"fonts/font_hero_discover.png", 12, 19, 10},
                                     {"fonts/font_gold.png", 0, 0, 11},
                                     {"fonts/unlocklevel_1.png", 23, 25, 11},
                                     {"fonts/unlocklevel_0.png", 11, 26, 11},
                                     {"fonts/font_login.png", 17, 27, 11},
                                     {"fonts/lottery.png", 26, 36, 11},
                                     {"fonts/font_levelreward.png", 10, 20, 13},
                                     {"fonts/font_levelreward _count.png", 13, 23, 10},
                                     {"fonts/timelimit_font.png", 24, 36, 11},
                                     {"css/Shop_1/main_shop_PList.Dir/sz_sycs_1.png", 16, 24, 10}};
    for (const Font& font : fonts) {
        const auto [w, h] = pictureSize(font.member);
        // Stops the whole test at the first unreadable font, before its width is divided into
        // cells below.
        ASSERT_GT(w, 0) << font.member;
        // For font_gold a 220-wide texture gives cells 220 / 11 = 20 wide; integer division drops
        // any remainder, which the closing check on font_gold rules out.
        const int cellW = font.cellWidth ? font.cellWidth : w / font.glyphs;
        const int cellH = font.cellHeight ? font.cellHeight : h;
        // The grid holds (w / cellW) columns times (h / cellH) rows, each rounded down: a 176 x 23
        // texture with 16 x 23 cells gives 11 × 1 = 11 cells, enough for 11 glyphs, while a
        // 160-wide one would give only 10.
        EXPECT_GE((w / cellW) * (h / cellH), font.glyphs) << font.member << " lacks glyphs";
        // One row: a taller texture would put a second row where the label expects none.
        EXPECT_LT(h, 2 * cellH) << font.member;
    }
    // "font_gold" cells are derived as a twelfth or an eleventh of the width: exactly 11 glyphs.
    EXPECT_EQ(pictureSize("fonts/font_gold.png").first % 11, 0);
}

// Checks that each armature file the screens load by path is a member, and that each sound is
// stored under its exact name and begins like an MP3 file.
TEST_F(ScreenNamesTest, ArmatureFilesAndSoundsAreThereUnderTheirExactNames) {
    // Nine fixed armature files; the loops below add six chapter animations, nine tower armatures
    // and ten hero armatures, 34 files in all.
    Names armatures = {"animation/tongyong/tongyong.ExportJson",
                       "animation/UI_animation1/UI_animation1.ExportJson",
                       "animation/UI_animation2/UI_animation2.ExportJson",
                       "animation/UI_animation3/UI_animation3.ExportJson",
                       "animation/UI_animation6/UI_animation6.ExportJson",
                       "animation/UI_animation7/UI_animation7.ExportJson",
                       "animation/zhujiemian/zhujiemian.ExportJson",
                       "animation/bianshen_eff/bianshen_eff.ExportJson",
                       "res/wait.ExportJson"};
    // Folder and file share the name: n = 2 gives
    // "animation/choose_animation/pic2_animation/pic2_animation.ExportJson".
    for (int n = 0; n <= 5; ++n)
        armatures.push_back("animation/choose_animation/pic" + std::to_string(n) + "_animation/pic" +
                            std::to_string(n) + "_animation.ExportJson");
    // Each tower's armature lies in a folder of its own name, such as
    // "animation/nomaltower/citie/citie.ExportJson"; the heroes below follow the same form under
    // "animation/herotower/".
    for (const char* t : {"dingzi", "shuipao", "lingdang", "huixuanbiao", "citie", "quantou", "dapao", "dengpao", "feiji"})
        armatures.push_back(std::string("animation/nomaltower/") + t + "/" + t + ".ExportJson");
    for (const char* h : {"porcello", "lalune", "minobor", "vastokrag", "tuku", "brakomar", "granbark", "pyrelle",
                          "nivadra", "volodrin"})
        armatures.push_back(std::string("animation/herotower/") + h + "/" + h + ".ExportJson");
    // Presence only; the engine test plays movements from some of these files.
    for (const std::string& file : armatures)
        EXPECT_TRUE(Bundle::instance().has(file)) << file;

    // The member names go into a set so that each sound is matched by exact, case-sensitive string
    // equality.
    std::set<std::string> members;
    for (const std::string& name : Bundle::instance().members())
        members.insert(name);
    // Sixteen sounds written out here and five hero voices added below, 21 in all.
    Names sounds = {"sound/mp3/main/Button.mp3",       "sound/mp3/main/Window.mp3",
                    "sound/mp3/main/BgStage.mp3",      "sound/mp3/battle/Wind.mp3",
                    "sound/mp3/battle/Jump.mp3",       "sound/mp3/battle/Win.mp3",
                    "sound/mp3/battle/Lose.mp3",       "sound/mp3/battle/getStars.mp3",
                    "sound/mp3/battle/Strong.mp3",     "sound/mp3/battle/Go.mp3",
                    "sound/mp3/battle/Energy.mp3",     "sound/mp3/battle/TowerUpdata.mp3",
                    "sound/mp3/battle/Transformation.mp3", "sound/mp3/tower/institute.mp3",
                    "sound/mp3/battle/turnTableRotation.mp3", "sound/mp3/battle/turnTableStop.mp3"};
    // Hero voices 11 to 15, from sound/mp3/hero/voice_exchange_11.mp3 to voice_exchange_15.mp3.
    sounds = sounds + range("sound/mp3/hero/voice_exchange_%d.mp3", 11, 15);
    for (const std::string& sound : sounds) {
        EXPECT_TRUE(members.count(sound)) << sound << " is not stored under this exact name";
        // The bytes are read and checked even when the exact-name check above has failed.
        const std::string bytes = Bundle::instance().read(sound);
        // At least four bytes keeps the header checks below within the data; a shorter member ends
        // the test.
        ASSERT_GE(bytes.size(), 4u) << sound;
        // Accepts either an MPEG audio frame at the start, whose sync bits make the first byte
        // 0xFF and set the top three bits of the second, or an ID3v2 tag, which begins with the
        // three characters "ID3".
        EXPECT_TRUE(((unsigned char)bytes[0] == 0xff && ((unsigned char)bytes[1] & 0xe0) == 0xe0) ||
                    bytes.compare(0, 3, "ID3") == 0)
            << sound << " is not MP3";
    }
}
