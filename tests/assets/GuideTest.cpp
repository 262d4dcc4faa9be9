// The tutorial script as the game reads it from the package: every step that the screens and the
// battle open exists, its chain of follow-up steps ends where the game expects, the steps that close
// into the preset towers are story lines, the pictures, portraits and voices the steps name exist,
// and the touch points lie on the controls they point at, on both design widths; level 102 keeps the
// hero that its first line promises.
#include "Bundle.h"
#include "GuideScript.h"
#include "Levels.h"

#include <gtest/gtest.h>
#include <tinyxml2.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <map>
#include <set>
#include <stdexcept>
#include <string>

using assettest::Bundle;

namespace {

struct Point {
    double x = 0;
    double y = 0;
};

// One record with the raw values of the file; points are anchored per design width when asked.
struct Step {
    int id = 0;
    bool story = false;
    int force = 1;
    int hero = 0;
    int next = 0;
    int picId = 0;
    int anchor = 0;
    bool anchorBeforePoints = true;
    std::string message;
    std::string position;
    std::string points;
};

const std::map<int, Step>& steps() {
    static const std::map<int, Step> table = [] {
        std::map<int, Step> out;
        tinyxml2::XMLDocument doc;
        const std::string text = Bundle::instance().read("Config/guide.xml");
        if (doc.Parse(text.c_str(), text.size()) != tinyxml2::XML_SUCCESS || !doc.RootElement())
            return out;
        for (auto* group = doc.RootElement()->FirstChildElement(); group; group = group->NextSiblingElement()) {
            const std::string kind = group->Name();
            if (kind != "storyLines" && kind != "guideOperates")
                continue;
            for (auto* e = group->FirstChildElement(); e; e = e->NextSiblingElement()) {
                Step s;
                s.story = kind == "storyLines";
                bool anchorSeen = false;
                for (auto* a = e->FirstAttribute(); a; a = a->Next()) {
                    const std::string name = a->Name();
                    if (name == "id")
                        s.id = std::atoi(a->Value());
                    else if (name == "forceFlag")
                        s.force = std::atoi(a->Value());
                    else if (name == "heroId" && s.story)
                        s.hero = std::atoi(a->Value());
                    else if (name == "nextGuide")
                        s.next = std::atoi(a->Value());
                    else if (name == "message")
                        s.message = a->Value();
                    else if (name == "picId" && !s.story)
                        s.picId = std::atoi(a->Value());
                    else if (name == "operateFlag" && !s.story) {
                        s.anchor = std::atoi(a->Value());
                        anchorSeen = true;
                    } else if (name == "position" && !s.story)
                        s.position = a->Value();
                    else if (name == "operatePos" && !s.story) {
                        s.points = a->Value();
                        s.anchorBeforePoints = anchorSeen || s.points.size() <= 2;
                    }
                }
                out.emplace(s.id, s); // the first record of an id is the one the game finds
            }
        }
        return out;
    }();
    return table;
}

const Step* step(int id) {
    auto found = steps().find(id);
    return found == steps().end() ? nullptr : &found->second;
}

// x of the 1136-wide design anchored to the width w, as the tutorial's reader places it.
double anchored(double x, int type, double w) {
    switch (type) {
    case 3: return w - (1136 - x);
    case 2: return w * 0.5 - (568 - x);
    case 1: return ((x - 568) / 1136 + 0.5) * w;
    default: return x * w / 1136;
    }
}

std::vector<Point> touchPoints(const Step& s, double w) {
    std::vector<Point> points;
    if (s.points.size() <= 2)
        return points;
    for (const std::string& piece : assettest::splitText(s.points, '|')) {
        if (piece.empty())
            continue;
        const size_t comma = piece.find(',');
        Point p{std::atof(piece.substr(0, comma).c_str()), std::atof(piece.substr(comma + 1).c_str())};
        p.x = anchored(p.x, s.anchor, w);
        points.push_back(p);
    }
    return points;
}

bool near(Point a, Point b, double within = 10) { return std::hypot(a.x - b.x, a.y - b.y) <= within; }

// The battle map is 13 x 7 cells of 70 centred at (w / 2, 320); rows count from the top.
Point cellCentre(int column, int row, double w) { return {(w - 910) / 2 + 70 * column + 35, 530.0 - 70 * row}; }

const assetgen::LevelDef& level(const assetgen::LevelSources& sources, int id) {
    for (const auto& l : sources.levels)
        if (l.id == id)
            return l;
    throw std::runtime_error("no level " + std::to_string(id));
}

class GuideTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!Bundle::instance().isOpen())
            GTEST_FAIL() << "cannot open " << Bundle::instance().packagePath();
        ASSERT_FALSE(steps().empty()) << "Config/guide.xml is missing or not XML";
    }
};

} // namespace

TEST_F(GuideTest, EveryOpenedStepExistsAndItsChainEndsWhereTheGameExpects) {
    // Opener's step and the step its chain must end on (the last one has no next step).
    const std::vector<std::pair<int, int>> chains = {
        {101, 105}, // level map: leaving 105 marks the first tutorial done
        {201, 202}, // level 101: leaving 201 and 202 write the tutorial key
        {301, 301}, // level 102 (302 is opened by the hero's energy)
        {302, 303}, {306, 307}, {410, 416}, {501, 508}, {901, 903}};
    for (const auto& [first, last] : chains) {
        SCOPED_TRACE("chain from " + std::to_string(first));
        int id = first;
        for (int guard = 0; guard < 20 && step(id) && step(id)->next; ++guard)
            ++id;
        ASSERT_TRUE(step(id)) << "the chain runs into missing step " << id;
        EXPECT_EQ(id, last);
    }
    for (int id : {203, 206, 211, 212, 311, 401, 601, 603, 701, 705, 706, 708, 801, 905, 1001, 1002, 1301}) {
        ASSERT_TRUE(step(id)) << "no step " << id;
        for (int next = id; step(next) && step(next)->next; ++next)
            EXPECT_TRUE(step(next + 1)) << "step " << next << " goes on to a missing step";
    }
    // Closing these story lines with a tap builds the battle's preset towers: they must be story lines.
    for (int id : {301, 401, 501, 801, 903, 1301})
        EXPECT_TRUE(step(id) && step(id)->story) << id;
    EXPECT_FALSE(step(901)->next == 0) << "the escort chain reaches 903 through 902";
    // The boss's introduction gets a close callback that only the button of pictures 9 to 11 calls.
    EXPECT_TRUE(!step(1001)->story && !step(1001)->position.empty() && step(1001)->picId >= 9 &&
                step(1001)->picId <= 11);
}

TEST_F(GuideTest, StepsShowPicturesVoicesAndPortraitsThatExist) {
    const auto guideFrames = assettest::sheetFrameSizes("images/newbieGuide/newbieGuide.plist");
    const auto tipFrames = assettest::sheetFrameSizes("images/tip.plist");
    std::set<int> hintPictures;
    bool tipBar = false, passThrough = false;
    for (const auto& [id, s] : steps()) {
        SCOPED_TRACE("step " + std::to_string(id));
        EXPECT_TRUE(s.anchorBeforePoints) << "operateFlag must stand before operatePos";
        if (!s.story && !s.position.empty() && s.position != "0,0")
            hintPictures.insert(s.picId);
        tipBar = tipBar || (!s.story && s.picId == 12 && (s.position.empty() || s.position == "0,0"));
        passThrough = passThrough || s.force == 0;
        if (s.story && s.hero != 0) {
            EXPECT_GT(assettest::pngSize(Bundle::instance().read("images/hero/guide_hero" + std::to_string(s.hero) +
                                                                  ".png"))
                          .first,
                      0);
            EXPECT_TRUE(Bundle::instance().has("sound/mp3/guide/" + s.message + ".mp3")) << "voice " << s.message;
        }
        if (s.message.empty())
            continue;
        const std::string frame = s.message + ".png";
        const bool inTips = !s.story && s.picId == 12;
        const auto& frames = inTips ? tipFrames : guideFrames;
        ASSERT_TRUE(frames.count(frame)) << frame;
        const auto [w, h] = frames.at(frame);
        // Each text picture fits the box it is placed in.
        if (s.story && s.hero) { // at (110, 140), top-left, on the 500 x 170 bar
            EXPECT_LE(w, 500 - 110);
            EXPECT_LE(h, 140);
        } else if (s.story) { // at (85, 80), left-middle, on the narrator's bar
            const auto bar = guideFrames.at("guide_frame_0.png");
            EXPECT_LE(w, bar.first - 85);
            EXPECT_LE(h, bar.second);
        } else if (inTips) { // centred on the tip bar
            const auto bar = tipFrames.at("tip_bg.png");
            EXPECT_LE(w, bar.first);
            EXPECT_LE(h, bar.second);
        } else { // at (102, 120), top-left, on the hint frame, beside the teacher
            const auto frameSize = guideFrames.at("guide_frame1.png");
            EXPECT_LE(w, frameSize.first - 102 - guideFrames.at("guide_teacher.png").first / 2);
            EXPECT_LE(h, 120);
            // Pictures 9 to 11 add the "got it" button centred at (frame width / 2, 10): the text ends above it.
            if (s.picId >= 9 && s.picId <= 11) {
                EXPECT_LE(h, 120 - (10 + guideFrames.at("guide_button.png").second / 2));
            }
        }
    }
    for (int pic = 1; pic <= 11; ++pic)
        EXPECT_TRUE(hintPictures.count(pic)) << "no hint frame shows picture composition " << pic;
    EXPECT_TRUE(tipBar) << "no tip bar";
    EXPECT_TRUE(passThrough) << "no pointer that lets the touches through";
}

TEST_F(GuideTest, TouchPointsLieOnTheControlsTheyPointAt) {
    const assetgen::LevelSources sources = assetgen::readLevelSources(std::string(TDGAME_SOURCE_DIR) + "/assets/levels");
    const auto startBg = assettest::pngSize(Bundle::instance().read("images/startdialog/startdlg_bg.png"));
    const auto lotteryBg = assettest::pngSize(Bundle::instance().read("images/lotteryLayer/lottery_bg.png"));
    const auto battle = assettest::sheetFrameSizes("images/gamelayer/gamelayer.plist");
    for (double w : {960.0, 1136.0}) {
        SCOPED_TRACE("design width " + std::to_string(int(w)));
        // The level map: the button of level 101, then the start dialog's start button (the dialog's
        // background centred at (w / 2 + 2, 305), the button at (width / 2 + 3, 151) on it).
        ASSERT_EQ(touchPoints(*step(104), w).size(), 1u);
        EXPECT_TRUE(near(touchPoints(*step(104), w)[0], {w / 2 - 350, 395}));
        ASSERT_EQ(touchPoints(*step(105), w).size(), 1u);
        EXPECT_TRUE(near(touchPoints(*step(105), w)[0], {w / 2 + 5, 305 - startBg.second / 2.0 + 151}));

        // Level 101: a free spot, then its build ring's first button one cell higher; the first hero's
        // button of the foot bar (at x 107 on the bar centred 13 left of the middle), then a free spot.
        const assetgen::LevelDef& first = level(sources, 101);
        const assetgen::RoadLayout& road = sources.layouts.at(first.layout);
        auto onFreeSpot = [&](Point p) {
            const int column = static_cast<int>(std::floor((p.x - (w - 910) / 2) / 70));
            const int row = static_cast<int>(std::floor((565 - p.y) / 70));
            if (column < 0 || column >= 13 || row < 0 || row >= 7 || !near(p, cellCentre(column, row, w), 5))
                return false;
            for (const auto& object : first.objects)
                if (object.cell.x == column && object.cell.y == row)
                    return false;
            return !road.isRoad(column, row);
        };
        const auto build = touchPoints(*step(202), w);
        ASSERT_EQ(build.size(), 2u);
        EXPECT_TRUE(onFreeSpot(build[0])) << build[0].x << "," << build[0].y;
        EXPECT_TRUE(near(build[1], {build[0].x, build[0].y + 70}));
        const auto hero = touchPoints(*step(203), w);
        ASSERT_EQ(hero.size(), 2u);
        const auto foot = battle.at("gamelayer_foot.png");
        const auto heroButton = battle.at("gamelayer_hero1.png");
        EXPECT_TRUE(near(hero[0], {w / 2 - 13 - foot.first / 2.0 + 107, heroButton.second / 2.0 - 5}));
        EXPECT_TRUE(onFreeSpot(hero[1]));
        EXPECT_FALSE(near(hero[1], build[0])) << "the hero goes where the first tower is not";
        // Level 102's hero lessons point at his portrait, the one control of a hero on the map: the
        // change of form, then the special attack.
        for (int id : {302, 307}) {
            const auto portrait = touchPoints(*step(id), w);
            ASSERT_EQ(portrait.size(), 1u) << id;
            EXPECT_TRUE(near(portrait[0], hero[0])) << id;
        }

        // Level 104: the obstacle the towers are told to aim at.
        const auto aim = touchPoints(*step(506), w);
        ASSERT_EQ(aim.size(), 1u);
        bool onBarrier = false;
        for (const auto& barrier : level(sources, 104).barriers)
            for (const auto& cell : assetgen::barrierCells(barrier.kind, barrier.bottomLeft))
                onBarrier = onBarrier || near(aim[0], cellCentre(cell.x, cell.y, w), 35);
        EXPECT_TRUE(onBarrier);

        // The research lab: the first tower slot (w / 2 - 288, 433), then the research button (w / 2 + 200, 99).
        const auto research = touchPoints(*step(411), w);
        ASSERT_EQ(research.size(), 2u);
        EXPECT_TRUE(near(research[0], {w / 2 - 288, 433}));
        EXPECT_TRUE(near(research[1], {w / 2 + 200, 99}));
        EXPECT_TRUE(near(touchPoints(*step(412), w).at(0), {w / 2 + 200, 99}));

        // The hero hall's upgrade button: at (571, 71) on the main panel, which stands centred with its
        // top 27 above the middle of the title at the top of the screen.
        const auto title = assettest::sheetFrameSizes("images/herodetail/herodetail.plist").at("herodetail_toptitle.png");
        const auto panel = assettest::pngSize(Bundle::instance().read("images/herodetail/herodetail_main_bg.png"));
        const double panelY = 640 - title.second / 2.0 - panel.second / 2.0 + 27;
        ASSERT_EQ(touchPoints(*step(207), w).size(), 1u);
        EXPECT_TRUE(near(touchPoints(*step(207), w)[0],
                         {w / 2 - panel.first / 2.0 + 571, panelY - panel.second / 2.0 + 71}));

        // The lucky wheel's spin button: the wheel at (274, 279) on the background centred at
        // (w / 2, 330), the button 2 left and 14 lower.
        const auto spin = touchPoints(*step(705), w);
        ASSERT_EQ(spin.size(), 1u);
        EXPECT_TRUE(near(spin[0], {w / 2 - lotteryBg.first / 2.0 + 272, 330 - lotteryBg.second / 2.0 + 265}));

        // Everything on the screen.
        for (const auto& [id, s] : steps())
            for (const Point& p : touchPoints(s, w))
                EXPECT_TRUE(p.x >= 0 && p.x <= w && p.y >= 0 && p.y <= 640) << "step " << id;
    }
}

// Level 102's first line says that Porcello fights from the start: closing it builds the level's
// waiting hero 11, whose full energy then opens the special attack's steps in the same level.
TEST_F(GuideTest, TheHeroThatLevel102TeachesWaitsBesideTheRoad) {
    const assetgen::LevelSources sources = assetgen::readLevelSources(std::string(TDGAME_SOURCE_DIR) + "/assets/levels");
    const assetgen::LevelDef& teaching = level(sources, 102);
    const assetgen::RoadLayout& road = sources.layouts.at(teaching.layout);
    ASSERT_TRUE(step(301) && step(301)->story);
    int heroes = 0;
    for (const auto& object : teaching.objects) {
        if (object.name != "tower")
            continue;
        std::map<std::string, std::string> properties(object.properties.begin(), object.properties.end());
        if (std::atoi(properties["tower_id"].c_str()) != 11)
            continue;
        ++heroes;
        const assetgen::Cell at = object.cell;
        EXPECT_FALSE(road.isRoad(at.x, at.y)) << "the hero stands on a tower spot";
        for (const auto& barrier : teaching.barriers)
            for (const auto& cell : assetgen::barrierCells(barrier.kind, barrier.bottomLeft))
                EXPECT_FALSE(cell.x == at.x && cell.y == at.y) << "the hero's spot is not under an obstacle";
        bool besideRoad = false;
        for (int x = std::max(0, at.x - 1); x <= std::min(12, at.x + 1); ++x)
            for (int y = std::max(0, at.y - 1); y <= std::min(6, at.y + 1); ++y)
                besideRoad = besideRoad || road.isRoad(x, y);
        EXPECT_TRUE(besideRoad) << "the hero reaches the road from its spot";
    }
    EXPECT_EQ(heroes, 1);
}

// Level 103 brings the first drop: the battle shows a plane crossing the screen (the drop warning),
// then the monsters come down on the road. Its lines about the drop name the plane the player
// sees, not balloons.
TEST_F(GuideTest, Level103sLinesAboutTheDropNameThePlane) {
    const auto script = assetgen::readGuideScript(std::string(TDGAME_SOURCE_DIR) + "/assets/guide.txt");
    const assetgen::LevelSources sources = assetgen::readLevelSources(std::string(TDGAME_SOURCE_DIR) + "/assets/levels");
    const auto& objects = level(sources, 103).objects;
    EXPECT_TRUE(std::any_of(objects.begin(), objects.end(), [](const auto& o) { return o.name == "dropMonster"; }))
        << "level 103 drops monsters";
    for (const int id : {401, 603}) {
        SCOPED_TRACE("step " + std::to_string(id));
        const auto found = std::find_if(script.begin(), script.end(), [id](const auto& s) { return s.id == id; });
        ASSERT_NE(found, script.end());
        std::string words = found->text;
        std::transform(words.begin(), words.end(), words.begin(), [](unsigned char c) { return std::tolower(c); });
        EXPECT_NE(words.find("plane"), std::string::npos) << found->text;
        EXPECT_EQ(words.find("balloon"), std::string::npos) << found->text;
    }
}

// A narrator's line that ends its chain leaves by itself after three seconds: it lets every touch
// through, so that it never takes a tap meant for the screen below (an upgrade while the battle
// goes on). A line that lets the touches through must be one that leaves by itself.
TEST_F(GuideTest, LinesThatLeaveByThemselvesLetTheTouchesThrough) {
    for (const auto& [id, s] : steps()) {
        if (!s.story) {
            continue;
        }
        SCOPED_TRACE("step " + std::to_string(id));
        const bool narrator = s.hero == 0;
        if (narrator && s.next == 0) {
            EXPECT_EQ(s.force, 0);
        }
        if (s.force == 0) {
            EXPECT_TRUE(narrator) << "a speaker's line that takes no tap would never close";
        }
    }
}

// The result screen's line after each of the first wins (also after the player has been to the hero
// hall) holds nothing up: a tip that leaves by itself, the screen's buttons answering beside it (a
// narrator's bar would rise over its Map and Next buttons). Where it stands, clear of the stars, goals
// and buttons, the game's tip test checks on the screen itself.
TEST_F(GuideTest, TheResultScreensLineAfterAWinLeavesByItself) {
    ASSERT_TRUE(step(311));
    EXPECT_FALSE(step(311)->story);
    EXPECT_EQ(step(311)->picId, 12) << "a tip bar";
    EXPECT_TRUE(step(311)->points.empty());
    EXPECT_EQ(step(311)->force, 0);
    EXPECT_EQ(step(311)->next, 0);
}

TEST(GuideScriptTest, RefusesScriptsTheGameCouldNotRun) {
    const std::vector<std::pair<std::string, std::string>> bad = {
        {"story 1 next=1 :: Hello", "goes on to 2"},
        {"story 1 :: Hi\nstory 1 :: Again", "given twice"},
        {"operate 5 points=1,1 :: Where does this show?", "shows no text"},
        {"operate 5 at=10,10 pic=12 :: A tip bar in the corner", "at 10,10 would reach off the screen"},
        {"story 1 message=hello", "needs its text"},
        {"story 1 pic=3 :: Hello", "unknown setting"}};
    for (const auto& [text, error] : bad) {
        try {
            assetgen::parseGuideScript(text, "guide.txt");
            ADD_FAILURE() << "accepted: " << text;
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find(error), std::string::npos) << e.what();
        }
    }
    // operateFlag is written before operatePos, so that the reader anchors the points with it.
    const std::string xml = assetgen::guideXml(assetgen::parseGuideScript("operate 7 anchor=2 points=1,2|3,4", "g"));
    EXPECT_LT(xml.find("operateFlag=\"2\""), xml.find("operatePos=\"1,2|3,4\""));
}
