// Pictures that the screens lay on one another or write on keep in sight what each must show: a
// number a screen writes on a button stays off the button's symbol, a picture laid on a button or
// beside a caption stays off its words, and a line of text beside a medallion starts after it. The
// pictures are painted from the manifest the way the resource generator paints them; the texts are
// the engine's labels of the built text table, at the sizes and places the screens use.
#include "Bundle.h"
#include "Canvas.h"
#include "GuideScript.h"
#include "Levels.h"
#include "Manifest.h"
#include "Painters.h"
#include "kelno/core/EngineFileUtils.h"
#include "kelno/core/FileUtils.h"
#include "kelno/core/Platform.h"
#include "kelno/core/ZpFileCache.h"

#include "cocos2d.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace {

const assetgen::Manifest& manifest() {
    static const assetgen::Manifest m = assetgen::readManifest(std::string(TDGAME_SOURCE_DIR) + "/assets/manifest.txt");
    return m;
}

// A painted frame: its size and premultiplied ARGB pixels, rows from the top.
struct Picture {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels;
    uint32_t at(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
    bool inside(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height; }
};

// A picture of the size as the painter paints it, with some arguments changed ("" removes one).
Picture paintPicture(int width, int height, const std::string& painter, assetgen::Args args,
                     const assetgen::Args& changes) {
    Picture picture;
    for (const auto& [key, value] : changes) {
        if (value.empty())
            args.erase(key);
        else
            args[key] = value;
    }
    assetgen::Canvas canvas(width, height);
    assetgen::paint(painter, canvas, args);
    cairo_surface_flush(canvas.surface());
    const unsigned char* data = cairo_image_surface_get_data(canvas.surface());
    const int stride = cairo_image_surface_get_stride(canvas.surface());
    picture.width = width;
    picture.height = height;
    for (int y = 0; y < picture.height; ++y)
        for (int x = 0; x < picture.width; ++x)
            picture.pixels.push_back(*reinterpret_cast<const uint32_t*>(data + y * stride + x * 4));
    return picture;
}

// The manifest with the tutorial's text pictures, as the generator adds them.
const assetgen::Manifest& manifestWithGuide() {
    static const assetgen::Manifest m = [] {
        assetgen::Manifest withGuide = manifest();
        assetgen::addGuideResources(
            assetgen::readGuideScript(std::string(TDGAME_SOURCE_DIR) + "/assets/guide.txt"), withGuide);
        return withGuide;
    }();
    return m;
}

// The frame as the generator paints it, with some arguments changed ("" removes one).
Picture paintFrame(const std::string& name, const assetgen::Args& changes = {}) {
    const assetgen::FrameSpec* frame = assetgen::findFrame(manifestWithGuide(), name);
    EXPECT_NE(frame, nullptr) << name << " is not in the manifest";
    if (frame == nullptr)
        return Picture();
    return paintPicture(frame->width, frame->height, frame->painter, frame->args, changes);
}

// The loose picture of the package member as the generator paints it, with some arguments changed.
Picture paintImage(const std::string& member, const assetgen::Args& changes = {}) {
    for (const assetgen::ImageSpec& image : manifest().images)
        if (image.member == member)
            return paintPicture(image.width, image.height, image.painter, image.args, changes);
    ADD_FAILURE() << member << " is not in the manifest";
    return Picture();
}

// Where a part of a picture is drawn: the pixels that change when that part is left out.
std::vector<bool> partOf(const std::string& frame, const assetgen::Args& without) {
    const Picture whole = paintFrame(frame), rest = paintFrame(frame, without);
    std::vector<bool> part(whole.pixels.size());
    for (size_t i = 0; i < part.size() && i < rest.pixels.size(); ++i)
        part[i] = whole.pixels[i] != rest.pixels[i];
    return part;
}

bool visible(uint32_t pixel) {
    return (pixel >> 24) > 24;
}

// The visible columns of a picture: the first and one past the last.
std::pair<int, int> visibleColumns(const Picture& picture) {
    int first = picture.width, last = 0;
    for (int y = 0; y < picture.height; ++y)
        for (int x = 0; x < picture.width; ++x)
            if (visible(picture.at(x, y))) {
                first = std::min(first, x);
                last = std::max(last, x + 1);
            }
    return {first, last};
}

class ArtLayoutTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!assettest::Bundle::instance().isOpen())
            GTEST_FAIL() << "cannot open " << assettest::Bundle::instance().packagePath();
        kelno::FileUtils::destroyInstance();
        cocos2d::FileUtils::destroyInstance();
        kelno::Platform::setBundlePath(TDGAME_BUNDLE_DIR);
        cocos2d::FileUtils::getInstance()->setDefaultResourceRootPath(std::string(TDGAME_BUNDLE_DIR) + "/");
        kelno::EngineFileUtils::install();
        cocos2d::FileUtils::getInstance()->setSearchPaths(cocos2d::FileUtils::getInstance()->getSearchPaths());
        ZpFileCache::getInstance()->addPackage("001.zpk");
    }
    void TearDown() override {
        ZpFileCache::destroyInstance();
        kelno::FileUtils::destroyInstance();
        cocos2d::FileUtils::destroyInstance();
    }
    std::string text(const std::string& key) {
        const cocos2d::ValueMap texts = cocos2d::FileUtils::getInstance()->getValueMapFromFile("strings/string.xml");
        const auto found = texts.find(key);
        EXPECT_NE(found, texts.end()) << key;
        return found == texts.end() ? std::string() : found->second.asString();
    }
    static cocos2d::Size labelSize(const std::string& words, float size) {
        cocos2d::Label* label = cocos2d::Label::createWithSystemFont(words, "黑体", size);
        EXPECT_NE(label, nullptr);
        return label ? label->getContentSize() : cocos2d::Size::ZERO;
    }
};

} // namespace

TEST_F(ArtLayoutTest, ANumberWrittenOnAButtonStaysOffItsSymbol) {
    struct Case {
        const char* frame;
        const char* symbol;  // the argument that draws the symbol
        float numberX;       // where the screen centres the number, from the button's left
        float numberSize;    // its font size
        const char* longest; // the widest number it writes
    };
    // The level start dialog writes a gift-box level's price on its gem button.
    const Case cases[] = {{"common_gem_unlockbtn.png", "icon", 85, 26, "999"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.frame);
        const std::vector<bool> symbol = partOf(c.frame, {{c.symbol, ""}});
        const Picture button = paintFrame(c.frame);
        const cocos2d::Size number = labelSize(c.longest, c.numberSize);
        ASSERT_GT(number.width, 0);
        const int left = static_cast<int>(c.numberX - number.width / 2),
                  right = static_cast<int>(c.numberX + number.width / 2);
        const int top = static_cast<int>((button.height - number.height) / 2),
                  bottom = static_cast<int>((button.height + number.height) / 2);
        int covered = 0;
        for (int y = std::max(0, top); y < std::min(button.height, bottom); ++y)
            for (int x = std::max(0, left); x < std::min(button.width, right); ++x)
                covered += symbol[static_cast<size_t>(y) * button.width + x] ? 1 : 0;
        EXPECT_EQ(covered, 0) << "the symbol reaches under the number written from x " << left << " to " << right;
    }
}

// What a picture shows stays in sight of a picture the screen lays on it or beside it: its words, or
// (keep "") all it draws.
TEST_F(ArtLayoutTest, APictureLaidBesideOrOnWordsStaysOffThem) {
    struct Case {
        const char* words;   // the picture that carries words
        const char* keep;    // the argument that draws what stays in sight ("": the whole drawing)
        const char* picture; // the picture the screen lays there
        float dx, dy;        // the picture's centre from the words' centre, y up as the screens place it
        float scale;         // the laid picture's scale
        const char* where;
    };
    std::vector<Case> cases = {
        // The level choice locks the hero and research buttons with the lock at (25, 25) on them.
        {"choose_but1.png", "text", "herodetail_lock.png", 25 - 48, 25 - 48, 1, "the locked hero button"},
        {"choose_but2.png", "text", "herodetail_lock.png", 25 - 48, 25 - 48, 1, "the locked research button"},
        // A boss goal of the level rewards: the boss at x, the caption at x + 114, the reward at x + 232.
        {"levelreward_beat_boss.png", "text", "levelreward_boss.png", -114, 0, 1, "the boss goal's boss"},
        {"levelreward_beat_boss.png", "text", "normal_coin.png", 232 - 114, 0, 1, "the boss goal's reward"},
    };
    // The new tower dialog lays the price plate on the tower's picture, 5 right of and 30 under its
    // middle, at 0.85: the plate covers nothing of the tower.
    const std::string towers[] = {"startdlg_tower0.png", "startdlg_tower1.png", "startdlg_tower2.png",
                                  "startdlg_tower3.png", "startdlg_tower4.png", "startdlg_tower5.png",
                                  "startdlg_tower6.png", "startdlg_tower7.png", "startdlg_tower8.png",
                                  "startdlg_tower9.png"};
    for (const std::string& tower : towers)
        cases.push_back({tower.c_str(), "", "unlocktower_goldbg.png", 5, -30, 0.85f, "the new tower's price plate"});
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.where) + ", " + c.words);
        const Picture under = paintFrame(c.words);
        std::vector<bool> kept(under.pixels.size());
        if (std::string(c.keep).empty()) {
            for (size_t i = 0; i < kept.size(); ++i)
                kept[i] = visible(under.pixels[i]);
        } else {
            kept = partOf(c.words, {{c.keep, "_"}});
        }
        ASSERT_NE(std::count(kept.begin(), kept.end(), true), 0) << c.words << " draws nothing to keep in sight";
        const Picture over = paintFrame(c.picture);
        const float left = under.width / 2.0f + c.dx - over.width * c.scale / 2.0f;
        const float top = under.height / 2.0f - c.dy - over.height * c.scale / 2.0f;
        int covered = 0;
        for (int uy = 0; uy < under.height; ++uy)
            for (int ux = 0; ux < under.width; ++ux) {
                // The laid picture's pixel over this one, sampled at its middle.
                const int x = static_cast<int>(std::floor((ux + 0.5f - left) / c.scale)),
                          y = static_cast<int>(std::floor((uy + 0.5f - top) / c.scale));
                if (kept[static_cast<size_t>(uy) * under.width + ux] && over.inside(x, y) && visible(over.at(x, y)))
                    ++covered;
            }
        EXPECT_EQ(covered, 0) << c.picture << " covers " << covered << " points of " << c.words;
    }
}

TEST_F(ArtLayoutTest, TheHeroScreensLineForAHeroNotOwnedStartsAfterItsMedallion) {
    // The hero screen puts the medallion at x 399 and centres the line, size 23, at x 470.
    const Picture medallion = paintFrame("herodetail_circle.png");
    const float medallionRight = 399 - medallion.width / 2.0f + static_cast<float>(visibleColumns(medallion).second);
    const std::string format = text("tower_name_short_des");
    ASSERT_NE(format.find("%s"), std::string::npos);
    for (int hero = 11; hero <= 15; ++hero) {
        std::string line = format;
        line.replace(line.find("%s"), 2, text("tower_name_" + std::to_string(hero)));
        const float lineLeft = 470 - labelSize(line, 23).width / 2;
        EXPECT_GE(lineLeft, medallionRight) << "\"" << line << "\" starts under the medallion";
    }
}

// The battle shows the middle of its ground picture under the 13 x 7 grid (910 x 490 points, centred
// at (W / 2, 320)) at every screen width; the bushes and rocks framing the grid stay wholly beside
// and above and below it, so that none stands in a cell of the map.
TEST_F(ArtLayoutTest, TheBattleGroundsDecorationStaysOffTheGrid) {
    for (int theme = 1; theme <= 6; ++theme) {
        const std::string member = "images/themes/theme" + std::to_string(theme) + "/theme_bg.png";
        SCOPED_TRACE(member);
        const Picture whole = paintImage(member), ground = paintImage(member, {{"frame", "0"}});
        ASSERT_EQ(whole.pixels.size(), ground.pixels.size());
        ASSERT_EQ(whole.height, 640);
        const int left = (whole.width - 910) / 2, top = 640 - 75 - 490;
        int decoration = 0, onGrid = 0;
        for (int y = 0; y < whole.height; ++y)
            for (int x = 0; x < whole.width; ++x)
                if (whole.at(x, y) != ground.at(x, y)) {
                    ++decoration;
                    onGrid += x >= left && x < left + 910 && y >= top && y < top + 490 ? 1 : 0;
                }
        EXPECT_GT(decoration, 1000) << "the frame is drawn";
        EXPECT_EQ(onGrid, 0);
    }
}

// A red point that a screen sets on a button's top corner stands on the badge drawn there, so that it
// marks that button and does not hang in the gap beside it (on a tablet the level choice's lottery
// button stands near the pig-coin counter's plus).
TEST_F(ArtLayoutTest, ARedPointOnAButtonSitsOnItsBadge) {
    struct Case {
        const char* button;
        float widthShare; // the point's x: this share of the button's width,
        float plusX;      // and these points more
        float y;          // its y from the button's bottom
        const char* where;
    };
    const Case cases[] = {
        {"choose_lottery.png", 0, 0, 70, "the level choice's lottery, a free spin open"},
        {"choose_level_reward.png", 0.9f, 0, 70, "the level choice's rewards, one to claim"},
        {"choose_but1.png", 0, 10, 70, "the level choice's heroes, an upgrade affordable"},
        {"choose_but2.png", 0, 10, 70, "the level choice's research, a step affordable"},
        {"main_login.png", 0.9f, 0, 70, "the main menu's daily award, not taken"},
    };
    // The share of the point that stands on the badge, so that it reads as the badge's own mark.
    constexpr double LEAST_SHARE = 0.2;
    const Picture point = paintFrame("redpoint.png");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        const Picture button = paintFrame(c.button);
        const float centreX = c.widthShare * button.width + c.plusX, centreY = button.height - c.y;
        const int left = static_cast<int>(centreX - point.width / 2.0f),
                  top = static_cast<int>(centreY - point.height / 2.0f);
        int drawn = 0, onBadge = 0;
        for (int y = 0; y < point.height; ++y)
            for (int x = 0; x < point.width; ++x)
                if (visible(point.at(x, y))) {
                    ++drawn;
                    if (button.inside(left + x, top + y) && visible(button.at(left + x, top + y)))
                        ++onBadge;
                }
        ASSERT_GT(drawn, 0);
        EXPECT_GE(static_cast<double>(onBadge) / drawn, LEAST_SHARE)
            << onBadge << " of the " << drawn << " points of the red point at (" << centreX << ", " << c.y << ") of "
            << c.button << " stand on its badge";
    }
}

// The main menu's title ribbon (a bone of its title armature, played at (W / 2, 320) and floating up to
// 6 x 0.6 points) ends clear of the daily award's button at (70, 490) and of the red point at (0.9 x its
// width, 70) on it, on a phone and on a tablet, where the ribbon's left end comes nearest (the point
// stood on the ribbon's tail).
TEST_F(ArtLayoutTest, TheMainMenusTitleEndsClearOfTheDailyButtonAtBothWidths) {
    // The least room between the ribbon and the button or its point.
    constexpr int CLEARANCE = 8;
    // How far the title floats up (6 x its amplitude 0.6), rounded up.
    constexpr int FLOAT = 4;
    const assetgen::BoneSpec* title = nullptr;
    for (const assetgen::ArmatureSpec& armature : manifest().armatures)
        for (const assetgen::BoneSpec& bone : armature.bones)
            if (armature.name == "zhujiemian" && bone.name == "title")
                title = &bone;
    ASSERT_NE(title, nullptr) << "the main menu's title armature has no title bone";
    const Picture ribbon = paintPicture(title->width, title->height, title->painter, title->args, {});
    const Picture button = paintFrame("main_login.png"), point = paintFrame("redpoint.png");
    // Screen rows (from the top) of the button and its point, each with its drawn columns' right end.
    std::map<int, int> rightEnds;
    auto lay = [&rightEnds](const Picture& picture, float centreX, float centreY) {
        const int left = static_cast<int>(std::lround(centreX - picture.width / 2.0f)),
                  top = static_cast<int>(std::lround(640 - centreY - picture.height / 2.0f));
        for (int y = 0; y < picture.height; ++y)
            for (int x = 0; x < picture.width; ++x)
                if (visible(picture.at(x, y)))
                    rightEnds[top + y] = std::max(rightEnds.count(top + y) ? rightEnds[top + y] : 0, left + x + 1);
    };
    lay(button, 70, 490);
    lay(point, 70 - button.width / 2.0f + 0.9f * button.width, 490 - button.height / 2.0f + 70);
    for (const int width : {1136, 960}) {
        SCOPED_TRACE(std::to_string(width) + " wide");
        const float centreX = width / 2.0f + static_cast<float>(title->x);
        int nearest = width;
        for (int lift = 0; lift <= FLOAT; ++lift) {
            const int left = static_cast<int>(std::lround(centreX - ribbon.width / 2.0f)),
                      top = static_cast<int>(std::lround(640 - (320 + title->y + lift) - ribbon.height / 2.0f));
            for (int y = 0; y < ribbon.height; ++y)
                for (int x = 0; x < ribbon.width; ++x) {
                    if (!visible(ribbon.at(x, y)))
                        continue;
                    for (int row = top + y - CLEARANCE; row <= top + y + CLEARANCE; ++row)
                        if (rightEnds.count(row))
                            nearest = std::min(nearest, left + x - rightEnds[row]);
                    break; // the row's leftmost drawn point
                }
        }
        EXPECT_GE(nearest, CLEARANCE) << "the ribbon comes within " << nearest << " points of the daily button";
    }
}

// A narrator's line of the tutorial starts on its bar at x 85, beside the bar's "i" at x 75: the words
// begin clear of the "i".
TEST_F(ArtLayoutTest, ANarratorsLineStartsClearOfItsBarsSign) {
    // Room between the sign and the first letter, so that the two do not read as one.
    constexpr int CLEARANCE = 6;
    const Picture sign = paintFrame("guide_frame_0_point.png");
    const int signRight = 75 - sign.width / 2 + visibleColumns(sign).second;
    int lines = 0;
    for (const assetgen::GuideStep& step :
         assetgen::readGuideScript(std::string(TDGAME_SOURCE_DIR) + "/assets/guide.txt")) {
        if (assetgen::textBoxOf(step) != assetgen::TextBox::NarratorBar)
            continue;
        SCOPED_TRACE("step " + std::to_string(step.id));
        const Picture words = paintFrame(step.message + ".png");
        ASSERT_GT(words.width, 0);
        EXPECT_GE(85 + visibleColumns(words).first, signRight + CLEARANCE) << "\"" << step.text << "\"";
        ++lines;
    }
    EXPECT_GT(lines, 0) << "the tutorial has no narrator's line";
}

namespace {

// The relative luminance of a colour (0 black to 1 white), its channels 0 to 255.
double luminance(double red, double green, double blue) {
    auto linear = [](double channel) {
        const double c = channel / 255;
        return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(red) + 0.7152 * linear(green) + 0.0722 * linear(blue);
}

} // namespace

// A price that a screen writes in a fixed colour on a button reads against the button under it: the
// contrast between the colour and the button's mean colour there is at least that of large print.
TEST_F(ArtLayoutTest, APriceWrittenOnAButtonReadsAgainstIt) {
    // The least contrast ratio at which large print reads.
    constexpr double LEAST_CONTRAST = 3;
    struct Case {
        const char* frame;
        float numberX;      // the number's centre from the button's left
        float aboveMiddle;  // and above its middle
        float numberSize;   // its font size
        const char* longest; // the widest number it writes
        int red, green, blue;
    };
    const Case cases[] = {
        // The revive for gems of the escort failure and the gift-box level's paid start.
        {"protege_restart_diamond_btn.png", 83, 5, 37, "99", 28, 120, 9},
        {"common_gem_unlockbtn.png", 85, 0, 26, "999", 28, 120, 9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.frame);
        const Picture button = paintFrame(c.frame);
        const cocos2d::Size number = labelSize(c.longest, c.numberSize);
        ASSERT_GT(number.width, 0);
        const float middle = button.height / 2.0f - c.aboveMiddle;
        double red = 0, green = 0, blue = 0;
        int pixels = 0;
        for (int y = static_cast<int>(middle - number.height / 2); y < static_cast<int>(middle + number.height / 2); ++y)
            for (int x = static_cast<int>(c.numberX - number.width / 2); x < static_cast<int>(c.numberX + number.width / 2);
                 ++x) {
                if (!button.inside(x, y) || !visible(button.at(x, y)))
                    continue;
                // Premultiplied: each channel over the alpha.
                const uint32_t p = button.at(x, y);
                const double alpha = (p >> 24) / 255.0;
                red += ((p >> 16) & 0xff) / alpha;
                green += ((p >> 8) & 0xff) / alpha;
                blue += (p & 0xff) / alpha;
                ++pixels;
            }
        ASSERT_GT(pixels, 0) << "nothing of the button under the number";
        const double under = luminance(red / pixels, green / pixels, blue / pixels);
        const double ink = luminance(c.red, c.green, c.blue);
        const double contrast = (std::max(under, ink) + 0.05) / (std::min(under, ink) + 0.05);
        EXPECT_GE(contrast, LEAST_CONTRAST) << "the number's colour on the button's under it";
    }
}

// The words a screen lays on a round button stay on the button: the lottery's spin button carries
// its spin, free and video faces (one at a time) over the wheel's middle.
TEST_F(ArtLayoutTest, AFaceLaidOnARoundButtonStaysOnIt) {
    struct Case {
        const char* button;
        const char* face;
        float dx, dy; // the face's centre from the button's centre, y up as the screen places it
    };
    const Case cases[] = {
        {"lottery_go.png", "lottery_go_font.png", 0, 25},
        {"lottery_go.png", "lottery_free.png", 0, 0},
        {"lottery_go.png", "WZ_miamfeichoujiang.png", 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.face);
        const Picture button = paintFrame(c.button), face = paintFrame(c.face);
        const int left = static_cast<int>(button.width / 2.0f + c.dx - face.width / 2.0f),
                  top = static_cast<int>(button.height / 2.0f - c.dy - face.height / 2.0f);
        int drawn = 0, off = 0;
        for (int y = 0; y < face.height; ++y)
            for (int x = 0; x < face.width; ++x)
                if (visible(face.at(x, y))) {
                    ++drawn;
                    if (!button.inside(left + x, top + y) || !visible(button.at(left + x, top + y)))
                        ++off;
                }
        ASSERT_GT(drawn, 0);
        EXPECT_EQ(off, 0) << off << " of the face's " << drawn << " points stand off " << c.button;
    }
}

// The hint pictures of the first lessons, as the hint frame lays them out (its compositions 2 and 1):
// the build lesson (a spot tapped, the tower's button, a tap, then the spot, its dust and the tower
// built) shows one kind of tower throughout, the one the button builds, and ends with it; the hero
// lesson (his button lit, a tap, then a spot, its dust and the hero) shows no tower at all.
TEST_F(ArtLayoutTest, TheFirstLessonsPicturesShowWhatTheirLinesTeach) {
    const std::vector<std::string> build = {"guide_selected1.png", "guide_tower_plant1.png", "guide_plant.png",
                                            "guide_arrow.png",     "guide_selected.png",     "guide_smog.png",
                                            "guide_tower_plant2.png"};
    const std::vector<std::string> hero = {"guide_light.png", "gamelayer_hero1.png", "guide_plant.png",
                                           "guide_arrow.png", "guide_selected.png",  "guide_smog.png",
                                           "guide_mess_hero1.png"};
    auto frameOf = [](const std::string& name) {
        const assetgen::FrameSpec* frame = assetgen::findFrame(manifestWithGuide(), name);
        EXPECT_NE(frame, nullptr) << name;
        return frame;
    };
    const assetgen::FrameSpec* button = frameOf("guide_tower_plant1.png");
    ASSERT_NE(button, nullptr);
    ASSERT_EQ(button->painter, "tower_icon");
    for (const std::string& name : build) {
        const assetgen::FrameSpec* frame = frameOf(name);
        if (frame != nullptr && frame->painter == "tower") {
            EXPECT_EQ(assetgen::arg(frame->args, "kind"), assetgen::arg(button->args, "type")) << name;
        }
    }
    const assetgen::FrameSpec* built = frameOf(build.back());
    ASSERT_NE(built, nullptr);
    EXPECT_EQ(built->painter, "tower") << "the lesson ends with the tower built";
    for (const std::string& name : hero) {
        const assetgen::FrameSpec* frame = frameOf(name);
        if (frame != nullptr) {
            EXPECT_TRUE(frame->painter != "tower" && frame->painter != "tower_icon")
                << name << " shows a tower in the lesson that places the hero";
        }
    }
}

// The obstacle lessons (their hint pictures 5, 6 and 8: an obstacle whole, then broken) show the
// obstacle of the level whose battle opens their chain, in that level's theme: level 104's and 113's
// are logs, never crates.
TEST_F(ArtLayoutTest, TheObstacleLessonsShowTheObstacleTheirLevelHolds) {
    // The steps that open a chain of lessons in a level's battle, and the level.
    const std::map<int, int> chainLevels = {{201, 101}, {301, 102}, {401, 103}, {501, 104},
                                            {601, 105}, {801, 106}, {901, 110}, {1301, 113}};
    const auto script = assetgen::readGuideScript(std::string(TDGAME_SOURCE_DIR) + "/assets/guide.txt");
    std::map<int, assetgen::GuideStep> steps;
    for (const auto& step : script)
        steps[step.id] = step;
    const assetgen::LevelSources sources =
        assetgen::readLevelSources(std::string(TDGAME_SOURCE_DIR) + "/assets/levels");
    int lessons = 0;
    for (const auto& [id, step] : steps) {
        if (step.picId != 5 && step.picId != 6 && step.picId != 8)
            continue;
        SCOPED_TRACE("step " + std::to_string(id));
        ++lessons;
        int first = id;
        while (steps.count(first - 1) && steps.at(first - 1).next != 0)
            --first;
        ASSERT_TRUE(chainLevels.count(first)) << "the chain from step " << first << " opens in no level's battle";
        const int level = chainLevels.at(first);
        const auto def = std::find_if(sources.levels.begin(), sources.levels.end(),
                                      [level](const assetgen::LevelDef& l) { return l.id == level; });
        ASSERT_NE(def, sources.levels.end()) << level;
        ASSERT_FALSE(def->barriers.empty()) << "level " << level << " has no obstacle to show";
        for (const char* name : {"guide_barrier.png", "guide_destory.png"}) {
            const assetgen::FrameSpec* frame = assetgen::findFrame(manifestWithGuide(), name);
            ASSERT_NE(frame, nullptr) << name;
            EXPECT_EQ(frame->painter, "barrier") << name << " is not drawn as a map's obstacle";
            EXPECT_EQ(assetgen::argNumber(frame->args, "theme", 1), level / 100) << name;
            for (const assetgen::BarrierPlacement& barrier : def->barriers)
                EXPECT_EQ(assetgen::argNumber(frame->args, "kind", -1), barrier.kind)
                    << name << " shows another obstacle than level " << level << "'s";
        }
    }
    EXPECT_GE(lessons, 3) << "levels 104 and 113 teach about obstacles";
}

// The words of the shared tip strip read at the size of the loading screen's tips (24): the strip's
// lines over the level choice, the lottery and the main menu, and the gift packs' item tips. A line
// too long for its picture would be drawn smaller to fit, as the gift packs' pig coin tip was.
TEST_F(ArtLayoutTest, TheTipStripsWordsReadAtTheLoadingTipsSize) {
    constexpr double LOADING_TIP_SIZE = 24;
    for (const char* name : {"tip_1.png", "tip_2.png", "tip_3.png", "timelimit_tip10.png", "timelimit_tip11.png",
                             "timelimit_tip12.png", "timelimit_tip13.png"}) {
        const assetgen::FrameSpec* frame = assetgen::findFrame(manifest(), name);
        ASSERT_NE(frame, nullptr) << name;
        ASSERT_EQ(frame->painter, "caption") << name;
        EXPECT_GE(assetgen::captionWordsSize(frame->args, frame->width, frame->height), LOADING_TIP_SIZE)
            << name << ": \"" << assetgen::arg(frame->args, "text") << "\"";
    }
}

namespace {

// The size at which a picture of words draws them: a caption's, a word button's or a badge's.
double wordsSizeOf(const std::string& name) {
    const assetgen::FrameSpec* frame = assetgen::findFrame(manifestWithGuide(), name);
    EXPECT_NE(frame, nullptr) << name << " is not in the manifest";
    if (frame == nullptr)
        return 0;
    if (frame->painter == "word_button")
        return assetgen::wordButtonWordsSize(frame->args, frame->width, frame->height);
    if (frame->painter == "badge")
        return assetgen::badgeWordsSize(frame->args, frame->width, frame->height);
    EXPECT_EQ(frame->painter, "caption") << name;
    return assetgen::captionWordsSize(frame->args, frame->width, frame->height);
}

// The visible rows of a picture: the first and one past the last, from the top.
std::pair<int, int> visibleRows(const Picture& picture) {
    int first = picture.height, last = 0;
    for (int y = 0; y < picture.height; ++y)
        for (int x = 0; x < picture.width; ++x)
            if (visible(picture.at(x, y))) {
                first = std::min(first, y);
                last = std::max(last, y + 1);
            }
    return {first, last};
}

// The colour most of a picture's opaque pixels have (the fill of the letters of words on nothing),
// as 0xRRGGBB.
uint32_t mostCommonOpaqueColour(const Picture& picture) {
    std::map<uint32_t, int> counts;
    for (uint32_t pixel : picture.pixels)
        if ((pixel >> 24) == 0xff)
            ++counts[pixel & 0xffffff];
    uint32_t fill = 0;
    int most = 0;
    for (const auto& [colour, count] : counts)
        if (count > most) {
            most = count;
            fill = colour;
        }
    return fill;
}

double contrastOf(uint32_t a, uint32_t b) {
    const double la = luminance((a >> 16) & 0xff, (a >> 8) & 0xff, a & 0xff);
    const double lb = luminance((b >> 16) & 0xff, (b >> 8) & 0xff, b & 0xff);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

} // namespace

// The buttons that stand in one row write their words at one size, however long each word is: left
// to shrink to fit its picture, "Continue" came out smaller than "Restart" and "Map", "Research" than
// "Heroes" and "Shop", and the shop's "Pig coins" tab than its "Items" tab.
TEST_F(ArtLayoutTest, TheButtonsOfOneRowWriteTheirWordsAtOneSize) {
    // The least size of a word on a button, and of the small word under a round button's symbol.
    constexpr double LEAST_SIZE = 20, LEAST_BADGE_SIZE = 16;
    struct Row {
        const char* where;
        std::vector<const char*> words;
        double least;
    };
    const Row rows[] = {
        {"the pause menu", {"pause_menu1_label.png", "pause_menu2_label.png", "pause_menu3_label.png"}, LEAST_SIZE},
        {"the upgrade menu",
         {"upgrade_menu1_label.png", "upgrade_menu2_label.png", "upgrade_menu3_label.png"},
         LEAST_SIZE},
        {"the result of a win or a loss",
         {"common_hzcd.png", "pause_menu1_label.png", "common_try_again.png"},
         LEAST_SIZE},
        {"a pack opened over the pause",
         {"timelimit_pause0.png", "timelimit_pause1.png", "timelimit_pause2.png"},
         LEAST_SIZE},
        {"the escort's failure", {"protege_restart_diamond_btn.png", "protege_restart_free_btn.png"}, LEAST_SIZE},
        // The shop's page tabs: two of the three stand on each page.
        {"the shop's page tabs", {"shop_tool_pre.png", "shop_pig_coin_pre.png", "shop_gem_pre.png"}, LEAST_SIZE},
        {"the level choice's bar", {"choose_but1.png", "choose_but2.png", "choose_but3.png"}, LEAST_BADGE_SIZE},
        {"the level choice's top right",
         {"choose_lottery.png", "choose_level_reward.png", "choose_video_btn.png"},
         LEAST_BADGE_SIZE},
        {"the level choice's gift boxes",
         {"choose_presentbox0.png", "choose_presentbox2.png", "choose_presentbox3.png"},
         LEAST_BADGE_SIZE},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.where);
        const double size = wordsSizeOf(row.words.front());
        EXPECT_GE(size, row.least) << row.words.front();
        for (const char* name : row.words)
            EXPECT_DOUBLE_EQ(wordsSizeOf(name), size) << name;
    }
}

// A button's words end clear of its ends, so that they read as written on it: at 22 points "Continue",
// which the result screen and the pause menu lay at x 168 of their buttons, reached the button's right
// end. Words drawn on the button's own picture, or a picture of words the screen centres at a place on
// it.
TEST_F(ArtLayoutTest, AButtonsWordsEndClearOfItsEnds) {
    // The least room between a word and the button's end.
    constexpr int MARGIN = 10;
    struct Case {
        const char* button;
        const char* words; // the picture of words laid on the button; null: the button's own words
        float wordsX;      // that picture's centre from the button's left
    };
    const Case cases[] = {
        // The result screen, the pause and upgrade menus and the start dialog: a label at x 168.
        {"common_anniu_2.png", "common_hzcd.png", 168},
        {"common_anniu_1.png", "common_try_again.png", 168},
        {"common_anniu_1.png", "pause_menu1_label.png", 168},
        {"common_anniu_2.png", "pause_menu2_label.png", 168},
        {"common_anniu_3.png", "pause_menu3_label.png", 168},
        {"common_anniu_1.png", "upgrade_menu1_label.png", 168},
        {"common_anniu_2.png", "upgrade_menu2_label.png", 168},
        {"common_anniu_3.png", "upgrade_menu3_label.png", 168},
        {"common_anniu_1.png", "common_start_label.png", 168},
        {"common_gem_unlockbtn.png", "common_start_label.png", 168},
        // The new tower dialog centres its label on its button.
        {"unlocktower_getbtn.png", "unlocktower_getbtn_label.png", 115},
        // Buttons that carry their words: a pack over the pause, the shop's tabs, the escort's failure.
        {"timelimit_pause0.png", nullptr, 0},
        {"timelimit_pause1.png", nullptr, 0},
        {"timelimit_pause2.png", nullptr, 0},
        {"shop_tool_pre.png", nullptr, 0},
        {"shop_pig_coin_pre.png", nullptr, 0},
        {"shop_gem_pre.png", nullptr, 0},
        {"protege_restart_diamond_btn.png", nullptr, 0},
        {"protege_restart_free_btn.png", nullptr, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.button) + (c.words != nullptr ? std::string(" with ") + c.words : ""));
        const Picture button = paintFrame(c.button);
        int wordsLeft = 0, wordsRight = 0;
        std::pair<int, int> ends;
        if (c.words != nullptr) {
            ends = visibleColumns(button);
            const Picture words = paintFrame(c.words);
            const auto [first, last] = visibleColumns(words);
            ASSERT_LT(first, last) << "no words drawn";
            const int left = static_cast<int>(std::lround(c.wordsX - words.width / 2.0f));
            wordsLeft = left + first;
            wordsRight = left + last;
        } else {
            ends = visibleColumns(paintFrame(c.button, {{"text", "_"}}));
            const std::vector<bool> words = partOf(c.button, {{"text", "_"}});
            wordsLeft = button.width;
            for (int y = 0; y < button.height; ++y)
                for (int x = 0; x < button.width; ++x)
                    if (words[static_cast<size_t>(y) * button.width + x]) {
                        wordsLeft = std::min(wordsLeft, x);
                        wordsRight = std::max(wordsRight, x + 1);
                    }
            ASSERT_LT(wordsLeft, wordsRight) << "no words drawn";
        }
        EXPECT_GE(wordsLeft - ends.first, MARGIN)
            << "the words from x " << wordsLeft << " to " << wordsRight << ", the button from " << ends.first;
        EXPECT_GE(ends.second - wordsRight, MARGIN)
            << "the words from x " << wordsLeft << " to " << wordsRight << ", the button to " << ends.second;
    }
}

// Every task text of the "how to play" frame, with its button or without, is drawn at one size: a
// long one (level 102's special attack) came out smaller than level 101's.
TEST_F(ArtLayoutTest, EveryTaskTextOfTheHowToPlayFrameIsDrawnAtOneSize) {
    constexpr double LEAST_SIZE = 20;
    double size = 0;
    int texts = 0;
    for (const assetgen::GuideStep& step :
         assetgen::readGuideScript(std::string(TDGAME_SOURCE_DIR) + "/assets/guide.txt")) {
        const assetgen::TextBox box = assetgen::textBoxOf(step);
        if (box != assetgen::TextBox::HintFrame && box != assetgen::TextBox::HintFrameAboveButton)
            continue;
        const double drawn = wordsSizeOf(step.message + ".png");
        if (texts++ == 0)
            size = drawn;
        EXPECT_DOUBLE_EQ(drawn, size) << "step " << step.id << ": \"" << step.text << "\"";
        EXPECT_GE(drawn, LEAST_SIZE) << "step " << step.id << ": \"" << step.text << "\"";
    }
    EXPECT_GT(texts, 1);
}

// The start dialog's goal captions read on its foot shelf as small print must (4.5:1; those of goals
// not won yet were grey on cream), and a goal won and one not won keep apart in colour, as their
// stars do.
TEST_F(ArtLayoutTest, TheStartDialogsGoalCaptionsReadOnItsShelf) {
    constexpr double LEAST_CONTRAST = 4.5;
    constexpr int LEAST_COLOUR_DISTANCE = 60;
    const Picture dialog = paintImage("images/startdialog/startdlg_bg.png");
    ASSERT_GT(dialog.height, 40);
    for (int set = 1; set <= 2; ++set)
        for (int goal = 1; goal <= 3; ++goal) {
            const std::string suffix = std::to_string(set) + "_" + std::to_string(goal) + ".png";
            SCOPED_TRACE(suffix);
            // The dialog lays the captions' middles at (135 + 180 (goal - 1), 40), y up.
            const uint32_t shelf = dialog.at(135 + 180 * (goal - 1), dialog.height - 40) & 0xffffff;
            const uint32_t won = mostCommonOpaqueColour(paintFrame("startdlg_target_label" + suffix));
            const uint32_t notWon = mostCommonOpaqueColour(paintFrame("startdlg_target_unlabel" + suffix));
            EXPECT_GE(contrastOf(won, shelf), LEAST_CONTRAST) << "a goal won";
            EXPECT_GE(contrastOf(notWon, shelf), LEAST_CONTRAST) << "a goal not won";
            int distance = 0;
            for (int shift : {0, 8, 16})
                distance +=
                    std::abs(static_cast<int>((won >> shift) & 0xff) - static_cast<int>((notWon >> shift) & 0xff));
            EXPECT_GE(distance, LEAST_COLOUR_DISTANCE) << "a goal won and one not won look alike";
        }
}

// The main menu's notice strip: its second line ("Play fair ...") reads at nearly the height of the
// first (it was 10 points high under 17), above it and inside the strip. The strip lays the first
// line's middle at its y 45 and the second's at 70, y up.
TEST_F(ArtLayoutTest, TheMainMenusSecondLineReadsBesideTheFirst) {
    constexpr double LEAST_HEIGHT_SHARE = 0.8;
    const Picture strip = paintFrame("main_notice_bg.png");
    const Picture first = paintFrame("main_notice.png");
    const Picture second = paintFrame("screentime.png");
    // A picture's drawn rows as y (up) in the strip, its middle at that y.
    auto inkOf = [](const Picture& picture, double middle) {
        const auto [top, bottom] = visibleRows(picture);
        return std::pair<double, double>{middle + picture.height / 2.0 - bottom, middle + picture.height / 2.0 - top};
    };
    const auto [firstLow, firstHigh] = inkOf(first, 45);
    const auto [secondLow, secondHigh] = inkOf(second, 70);
    const int stripTop = visibleRows(strip).first;
    ASSERT_GT(firstHigh, firstLow);
    EXPECT_GE(secondHigh - secondLow, LEAST_HEIGHT_SHARE * (firstHigh - firstLow))
        << "the second line's letters are " << secondHigh - secondLow << " high, the first's " << firstHigh - firstLow;
    EXPECT_GT(secondLow, firstHigh) << "the two lines run into each other";
    EXPECT_LE(secondHigh, strip.height - stripTop) << "the second line stands above the strip";
}
