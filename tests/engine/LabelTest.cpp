/*
 * Tests Label and LabelAtlas across several font sources. System-font labels are measured headless
 * for size, line count, wrapping and outline. TTF labels load through an in-memory file layer, and
 * char-map and BMFont labels are measured from their cells and font file. The same measurements
 * are then repeated with an OpenGL window, and pixels of rendered frames are checked. LabelTest
 * cases use HeadlessDrawTest, while LabelGLTest cases use GLDrawTest and inspect frames returned
 * by renderFrame. someFontFile asks fontconfig for a real font file to place in the memory file
 * layer. countPixels counts frame pixels that pass a colour test inside a rectangle.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include <fontconfig/fontconfig.h>

#include "DrawTestSupport.h"
#include "TempFolder.h"
#include "cocos2d.h"

USING_NS_CC;
using namespace drawtest;

namespace {

using LabelTest = HeadlessDrawTest;
using LabelGLTest = GLDrawTest;

// getStringLength must report 4 for this text, counting characters rather than its 12 UTF-8 bytes.
const char* kChinese = "支付成功"; // four CJK characters

// A font file fontconfig knows (to load as a TTF file of the game's resources).
std::string someFontFile() {
    FcInit();
    FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>("sans-serif"));
    // Fontconfig expects configuration substitution, then default substitution, before
    // FcFontMatch. A null config means the current one loaded by FcInit.
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    std::string file;
    FcChar8* path = nullptr;
    // path points into the storage of match, so it is copied into file before match is destroyed.
    // If nothing matches, the result is empty, which the TTF test asserts against.
    if (match && FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch)
        file = reinterpret_cast<const char*>(path);
    if (match)
        FcPatternDestroy(match);
    FcPatternDestroy(pattern);
    return file;
}

// The rectangle edges are truncated to int and the max edges are exclusive. Rect(5, 80, 30, 30)
// scans x 5..34 and y 80..109, 900 pixels in all.
int countPixels(Image* image, const Rect& area, const std::function<bool(const Color4B&)>& test) {
    int count = 0;
    for (int y = static_cast<int>(area.getMinY()); y < static_cast<int>(area.getMaxY()); ++y)
        for (int x = static_cast<int>(area.getMinX()); x < static_cast<int>(area.getMaxX()); ++x)
            if (test(framePixel(image, x, y)))
                ++count;
    return count;
}

} // namespace

TEST_F(LabelTest, HeitiReachesAFontWithChineseGlyphs) {
    Label* label = Label::createWithSystemFont(kChinese, "黑体", 25);
    ASSERT_NE(label, nullptr);
    // Chinese glyphs are one em wide in a CJK font: four of them at 25 points.
    EXPECT_FLOAT_EQ(label->getContentSize().width, 100);
    EXPECT_GT(label->getContentSize().height, 25);
    EXPECT_EQ(label->getStringNumLines(), 1);
    // System-font labels default to a centre anchor, unlike LabelAtlas, which is checked below
    // with Vec2::ZERO.
    EXPECT_EQ(label->getAnchorPoint(), Vec2(0.5f, 0.5f));
    EXPECT_EQ(label->getString(), kChinese);
    EXPECT_EQ(label->getStringLength(), 4);
}

TEST_F(LabelTest, ArialReachesAnInstalledFontAndChineseFallsBackToACJKFont) {
    Label* latin = Label::createWithSystemFont("Hello", "Arial", 20);
    EXPECT_GT(latin->getContentSize().width, 20);
    EXPECT_LT(latin->getContentSize().width, 100);
    Label* mixed = Label::createWithSystemFont(kChinese, "Arial", 20);
    // 4 * 20 = 80, which holds only if every glyph comes from the CJK fallback and not from the
    // Latin font.
    EXPECT_FLOAT_EQ(mixed->getContentSize().width, 80); // each glyph from the CJK fallback, one em
}

TEST_F(LabelTest, SizesFollowTextSizeLinesAndDimensions) {
    Label* one = Label::createWithSystemFont("AB", "黑体", 20);
    Label* two = Label::createWithSystemFont("AB\nAB", "黑体", 20);
    float lineHeight = one->getLineHeight();
    // One line is exactly one line height tall. Two lines are twice that, and the width is that of
    // the widest line.
    EXPECT_FLOAT_EQ(one->getContentSize().height, lineHeight);
    EXPECT_FLOAT_EQ(two->getContentSize().height, 2 * lineHeight);
    EXPECT_FLOAT_EQ(two->getContentSize().width, one->getContentSize().width);
    EXPECT_EQ(two->getStringNumLines(), 2);
    Label* bigger = Label::createWithSystemFont("AB", "黑体", 40);
    // Doubling the size must give more than 1.8 times the width, not exactly twice.
    EXPECT_GT(bigger->getContentSize().width, one->getContentSize().width * 1.8f);

    Label* boxed =
        Label::createWithSystemFont("AB", "黑体", 20, Size(400, 400), TextHAlignment::CENTER, TextVAlignment::CENTER);
    // Fixed dimensions replace the measured text size entirely.
    EXPECT_EQ(boxed->getContentSize(), Size(400, 400));
    Label* empty = Label::createWithSystemFont("", "黑体", 20);
    // An empty string measures zero; after setString the label measures as if it had been created
    // with that text.
    EXPECT_EQ(empty->getContentSize(), Size::ZERO);
    empty->setString("AB");
    EXPECT_FLOAT_EQ(empty->getContentSize().width, one->getContentSize().width);
}

TEST_F(LabelTest, LongTextWrapsAtTheWidthBetweenWordsAndAroundChinese) {
    std::string chinese;
    for (int i = 0; i < 30; ++i)
        chinese += "成";
    // A height of 0 lets the height follow the line count, while the width is held at 350.
    Label* wrapped = Label::createWithSystemFont(chinese, "黑体", 22, Size(350, 0));
    int lines = wrapped->getStringNumLines();
    // 30 glyphs of 22 give 660. 350 / 22 = 15.9, so each line holds 15 glyphs and two lines
    // result.
    EXPECT_EQ(lines, 2); // 15 glyphs of 22 fit in 350
    EXPECT_FLOAT_EQ(wrapped->getContentSize().width, 350);
    EXPECT_FLOAT_EQ(wrapped->getContentSize().height, lines * wrapped->getLineHeight());

    Label* word = Label::createWithSystemFont("aaa", "黑体", 20);
    float wordWidth = word->getContentSize().width;
    Label* words = Label::createWithSystemFont("aaa aaa aaa", "黑体", 20);
    words->setMaxLineWidth(wordWidth * 2.5f); // two words and a blank fit, three do not
    EXPECT_EQ(words->getStringNumLines(), 2);
    EXPECT_LE(words->getContentSize().width, wordWidth * 2.5f);
    // A word longer than the width is cut rather than lost.
    Label* longWord = Label::createWithSystemFont("aaaaaaaaaaaa", "黑体", 20, Size(wordWidth, 0));
    // Twelve letters in the width of three make four lines of three; the check only requires at
    // least three lines.
    EXPECT_GE(longWord->getStringNumLines(), 3);
}

TEST_F(LabelTest, OutlineWidensTheLabelOnBothSides) {
    Label* plain = Label::createWithSystemFont("Go", "黑体", 30);
    Label* outlined = Label::createWithSystemFont("Go", "黑体", 30);
    outlined->enableOutline(Color4B::BLACK, 3);
    // An outline of 3 adds 3 on each side, so 2 * 3 = 6 in both width and height; disabling it
    // restores the plain size exactly.
    EXPECT_FLOAT_EQ(outlined->getContentSize().width, plain->getContentSize().width + 6);
    EXPECT_FLOAT_EQ(outlined->getContentSize().height, plain->getContentSize().height + 6);
    outlined->disableEffect(LabelEffect::OUTLINE);
    EXPECT_EQ(outlined->getContentSize(), plain->getContentSize());
}

TEST_F(LabelTest, TTFFilesAreReadThroughTheFileLayer) {
    std::string fontFile = someFontFile();
    ASSERT_FALSE(fontFile.empty());
    // The real font bytes are read through the default file layer before installMemoryFiles takes
    // over, then served under a game path.
    Data bytes = FileUtils::getInstance()->getDataFromFile(fontFile);
    MemoryFileUtils* files = installMemoryFiles();
    files->files["fonts/game.ttf"] =
        std::string(reinterpret_cast<const char*>(bytes.getBytes()), static_cast<size_t>(bytes.getSize()));
    Label* label = Label::createWithTTF("Score 12", "fonts/game.ttf", 24);
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getLabelType(), Label::LabelType::TTF);
    EXPECT_GT(label->getContentSize().width, 24);
    // One read through the memory layer shows the TTF path loads the font through FileUtils.
    EXPECT_EQ(files->reads["fonts/game.ttf"], 1);
    EXPECT_EQ(Label::createWithTTF("x", "fonts/missing.ttf", 24), nullptr);
    files->files["fonts/broken.ttf"] = "not a font at all";
    // A file that exists but holds no font is refused just like a missing one.
    EXPECT_EQ(Label::createWithTTF("x", "fonts/broken.ttf", 24), nullptr);
}

TEST_F(LabelTest, CharMapCellsAreTakenRowByRowFromTheStartCharacter) {
    // The start character '/' is cell 0, so '0' is cell 1 and '9' is cell 10. u = cell * 10 / 110,
    // which fixes the texture width at 110. The width is three cells of 10, giving 30.
    LabelAtlas* atlas = LabelAtlas::create("/09", "digits.png", 10, 20, '/');
    ASSERT_NE(atlas, nullptr);
    EXPECT_EQ(atlas->getContentSize(), Size(30, 20));
    EXPECT_EQ(atlas->getAnchorPoint(), Vec2::ZERO);
    const auto& quads = atlas->getQuads();
    ASSERT_EQ(quads.size(), 3u);
    EXPECT_FLOAT_EQ(quads[0].tl.texCoords.u, 0.0f);         // '/': cell 0
    EXPECT_FLOAT_EQ(quads[1].tl.texCoords.u, 10.0f / 110);  // '0': cell 1
    EXPECT_FLOAT_EQ(quads[2].tr.texCoords.u, 110.0f / 110); // '9': cell 10
    // The third quad starts after two cells: 2 * 10 = 20.
    EXPECT_FLOAT_EQ(quads[2].bl.vertices.x, 20);

    // grid.png is 40 x 40 (see the check below), so it holds two 20-pixel columns per row. 'D' -
    // 'A' = 3 gives row 1, column 1, so u = v = 0.5; 'C' = 2 gives row 1, column 0.
    LabelAtlas* grid = LabelAtlas::create("DCBA", "grid.png", 20, 20, 'A');
    const auto& cells = grid->getQuads();
    EXPECT_FLOAT_EQ(cells[0].tl.texCoords.u, 0.5f); // D: second row, second column
    EXPECT_FLOAT_EQ(cells[0].tl.texCoords.v, 0.5f);
    EXPECT_FLOAT_EQ(cells[1].tl.texCoords.u, 0.0f); // C: second row, first column
    EXPECT_FLOAT_EQ(cells[1].tl.texCoords.v, 0.5f);

    atlas->setString("12345");
    EXPECT_EQ(atlas->getContentSize(), Size(50, 20));
    // Characters outside the map take their place but show nothing.
    atlas->setString("1x1");
    EXPECT_EQ(atlas->getContentSize(), Size(30, 20));
    // "1x1" still measures three cells, but 'x' has no quad, leaving two.
    EXPECT_EQ(atlas->getQuads().size(), 2u);
    // The map of a live label can change.
    ASSERT_TRUE(atlas->initWithString("AB", "grid.png", 20, 20, 'A'));
    EXPECT_EQ(atlas->getContentSize(), Size(40, 20));
    EXPECT_EQ(atlas->getTexture()->getContentSize(), Size(40, 40));

    EXPECT_EQ(LabelAtlas::create("1", "missing.png", 10, 20, '0'), nullptr);
    LabelAtlas* fromPlist = LabelAtlas::create("0123", "digits.plist");
    ASSERT_NE(fromPlist, nullptr);
    // The plist supplies the texture, cell size and start character; four characters measure 40 x
    // 20.
    EXPECT_EQ(fromPlist->getContentSize(), Size(40, 20));
}

TEST_F(LabelTest, LabelCharMapsMeasureLikeLabelAtlas) {
    Label* label = Label::createWithCharMap("digits.png", 10, 20, '/');
    ASSERT_NE(label, nullptr);
    label->setString("/2016");
    EXPECT_EQ(label->getLabelType(), Label::LabelType::CHARMAP);
    // "/2016" is five cells of 10, so 50 x 20.
    EXPECT_EQ(label->getContentSize(), Size(50, 20));
    Texture2D* digits = label->getTexture();
    // The cell width may come from the texture's size, known headless.
    Label* split = Label::createWithCharMap(digits, digits->getPixelsWide() / 11, digits->getPixelsHigh(), '/');
    split->setString("42");
    // 110 / 11 = 10-pixel cells, so "42" is 20 x 20.
    EXPECT_EQ(split->getContentSize(), Size(20, 20));
    EXPECT_TRUE(label->setCharMap("grid.png", 20, 20, 'A'));
    // setCharMap keeps the current string and re-measures it in the new cells: 5 * 20 = 100.
    EXPECT_EQ(label->getContentSize(), Size(100, 20)); // "/2016" in 20-wide cells
    EXPECT_EQ(Label::createWithCharMap("missing.png", 10, 20, '0'), nullptr);
    ASSERT_NE(Label::createWithCharMap("digits.plist"), nullptr);
}

TEST_F(LabelTest, BMFontAdvancesWithKerningAndLineHeight) {
    Label* label = Label::createWithBMFont("bm.fnt", "AB");
    ASSERT_NE(label, nullptr);
    // The width adds the glyph advances and the kerning between A and B. The height is one line.
    EXPECT_EQ(label->getContentSize(), Size(10 - 2 + 7, 16));
    label->setString("A\nA");
    // Width is that of the widest line, one A; two lines give 2 * 16 = 32.
    EXPECT_EQ(label->getContentSize(), Size(10, 32));
    EXPECT_EQ(Label::createWithBMFont("missing.fnt", "A"), nullptr);
    EXPECT_EQ(Label::createWithBMFont("not_a_plist.plist", "A"), nullptr);
}

// Measures four cases three ways: headless, with a GL window before any drawing, and after one
// frame of a running scene. All three must agree, so layout cannot depend on whether a renderer
// exists.
TEST(LabelMetricsTest, SizesAreTheSameHeadlessAndWithAWindow) {
    struct Case {
        const char* text;
        const char* font;
        float size;
        Size dimensions;
    };
    const Case cases[] = {
        {kChinese, "黑体", 25, Size::ZERO},
        {"Close", "Arial", 32, Size::ZERO},
        {"成功成功成功成功成功成功成功成功", "黑体", 21, Size(200, 0)},
        {"two\nlines", "黑体", 16, Size::ZERO},
    };
    auto measure = [&cases]() {
        std::vector<Size> sizes;
        for (const Case& c : cases)
            sizes.push_back(Label::createWithSystemFont(c.text, c.font, c.size, c.dimensions)->getContentSize());
        return sizes;
    };
    std::vector<Size> headless;
    {
        // The harness lives only inside this block, so it is gone before the window is created.
        HeadlessHarness harness;
        headless = measure();
    }
    GLViewImpl* view = GLViewImpl::createWithRect("metrics", Rect(0, 0, 320, 240));
    if (!view)
        GTEST_SKIP() << "no OpenGL ES 2 context here";
    Director::getInstance()->setOpenGLView(view);
    view->setDesignResolutionSize(320, 240, ResolutionPolicy::EXACT_FIT);
    std::vector<Size> drawn = measure();
    Scene* scene = Scene::create();
    for (const Case& c : cases)
        scene->addChild(Label::createWithSystemFont(c.text, c.font, c.size, c.dimensions));
    Director::getInstance()->runWithScene(scene);
    // One 1/60 s frame draws the scene, so the sizes read next come from labels that have been
    // rendered.
    Director::getInstance()->mainLoop(1.0f / 60);
    std::vector<Size> afterDrawing;
    // All children share one z order, so they come back in the order of cases, matching headless.
    for (Node* child : scene->getChildren())
        afterDrawing.push_back(child->getContentSize());
    // end only requests shutdown; the following mainLoop call carries it out.
    Director::getInstance()->end();
    Director::getInstance()->mainLoop(0.0f);
    EXPECT_EQ(headless, drawn);
    EXPECT_EQ(headless, afterDrawing);
}

TEST_F(LabelGLTest, ChineseTextIsDrawnInItsColourWithAShadow) {
    struct Case {
        const char* what;
        Color4B text;
        Color4B shadow;
    } cases[] = {
        {"yellow on red", Color4B(255, 255, 0, 255), Color4B(255, 0, 0, 255)},
        // The shadow keeps its own colour whatever the text's colour (not their product).
        {"blue on red", Color4B(0, 0, 255, 255), Color4B(255, 0, 0, 255)},
        {"black on white", Color4B(0, 0, 0, 255), Color4B(255, 255, 255, 255)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LayerColor* background = LayerColor::create(Color4B(0, 0, 80, 255));
        Label* label = Label::createWithSystemFont(kChinese, "黑体", 25);
        label->setTextColor(c.text);
        label->enableShadow(c.shadow, Size(3, -3));
        label->setPosition(80, 60);
        Scene* scene = Scene::create();
        scene->addChild(background);
        scene->addChild(label);
        Image* frame = renderFrame(scene);
        ASSERT_NE(frame, nullptr);
        Rect box = label->getBoundingBox();
        // The area grows 4 pixels on every side so the shadow, offset 3 right and 3 down, stays
        // inside it.
        Rect area(box.origin.x - 4, box.origin.y - 4, box.size.width + 8, box.size.height + 8);
        // A difference of up to 40 per channel still counts as the colour, allowing for
        // antialiased glyph edges.
        auto near = [](const Color4B& a, const Color4B& b) {
            return std::abs(a.r - b.r) < 40 && std::abs(a.g - b.g) < 40 && std::abs(a.b - b.b) < 40;
        };
        int inTextColour = countPixels(frame, area, [&](const Color4B& p) { return near(p, c.text); });
        int inShadowColour = countPixels(frame, area, [&](const Color4B& p) { return near(p, c.shadow); });
        EXPECT_GT(inTextColour, 150);
        EXPECT_GT(inShadowColour, 30);
        int outside =
            countPixels(frame, Rect(0, 0, 30, 30), [](const Color4B& p) { return p.r + p.g > 0 || p.b != 80; });
        EXPECT_EQ(outside, 0);
    }
}

TEST_F(LabelGLTest, AlignmentPlacesTheTextInsideItsBox) {
    Scene* scene = Scene::create();
    Label* left = Label::createWithSystemFont("W", "黑体", 20, Size(150, 30), TextHAlignment::LEFT);
    left->setAnchorPoint(Vec2::ZERO);
    left->setPosition(5, 80);
    Label* right = Label::createWithSystemFont("W", "黑体", 20, Size(150, 30), TextHAlignment::RIGHT);
    right->setAnchorPoint(Vec2::ZERO);
    right->setPosition(5, 20);
    scene->addChild(left);
    scene->addChild(right);
    Image* frame = renderFrame(scene);
    ASSERT_NE(frame, nullptr);
    auto lit = [](const Color4B& c) { return c.r > 128; };
    // Each box spans x 5..155. Its left 30 pixels (5..34) and right 30 pixels (125..154) show
    // which end the 'W' was placed at.
    EXPECT_GT(countPixels(frame, Rect(5, 80, 30, 30), lit), 20);
    EXPECT_EQ(countPixels(frame, Rect(125, 80, 30, 30), lit), 0);
    EXPECT_EQ(countPixels(frame, Rect(5, 20, 30, 30), lit), 0);
    EXPECT_GT(countPixels(frame, Rect(125, 20, 30, 30), lit), 20);
}

TEST_F(LabelGLTest, CharMapLabelsDrawTheirCells) {
    Scene* scene = Scene::create();
    LabelAtlas* atlas = LabelAtlas::create("DA", "grid.png", 20, 20, 'A');
    atlas->setPosition(10, 10);
    scene->addChild(atlas);
    Image* frame = renderFrame(scene);
    ASSERT_NE(frame, nullptr);
    // At (10, 10) with 20-pixel cells, 'D' covers x 10..29 and 'A' covers 30..49; each sample is
    // taken in a cell's middle.
    EXPECT_TRUE(colorNear(pixelAt(frame, 20, 20), Color4B(255, 255, 255, 255))); // D
    EXPECT_TRUE(colorNear(pixelAt(frame, 40, 20), Color4B(255, 0, 0, 255)));     // A
}
