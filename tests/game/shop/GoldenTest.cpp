// What a player sees of the shop, the lottery wheel and the login award: each dialog is opened on
// the built resources with a fixed save, drawn once into an offscreen window of 1136 x 640 and
// compared with its reference image (a small per-pixel tolerance). TDGAME_UPDATE_GOLDEN=1 writes
// the references instead.
#include "ShopFixture.h"

#include "LoginAwardLayer.h"
#include "LotteryLayer.h"
#include "ShopLayer.h"
#include "Zy_Utils.h"

#include "platform/desktop/GLViewImpl.h"

#include <cstdlib>
#include <filesystem>

USING_NS_CC;

namespace {

const std::string DATA = std::string(TDGAME_SOURCE_DIR) + "/tests/game/shop/data/";

class GoldenTest : public shoptest::ShopTest {
protected:
    void SetUp() override {
        ShopTest::SetUp();
        if (IsSkipped()) {
            return;
        }
        // The same save for every picture.
        Zy_Utils* utils = Zy_Utils::getInstance();
        utils->setCoins(1280);
        utils->setPigCoins(36500);
        save("k21", 7);
        save("k367", 4);
        save("k10", 3);
        save("k11", 20260310);
        save("k24_1", 1);
        save("k24_5", 1);
        save("k24_9", 1);
        setVideoReady("store_mfzs");
    }
    // Draws the running scene once into an offscreen window and compares it with the reference.
    void compareWith(const std::string& name) {
        Director* director = Director::getInstance();
        GLView* headless = director->getOpenGLView();
        const Size design(1136, 640);
        GLViewImpl* window = GLViewImpl::createWithRect("golden", Rect(Vec2::ZERO, design));
        if (window == nullptr) {
            GTEST_SKIP() << "no OpenGL ES 2 window here";
        }
        headless->retain();
        director->setOpenGLView(window);
        window->setDesignResolutionSize(design.width, design.height, ResolutionPolicy::FIXED_HEIGHT);
        const std::filesystem::path shot = std::filesystem::temp_directory_path() / ("shop-golden-" + name);
        bool written = false;
        window->requestScreenshot(shot.string(), [&written](bool ok, const std::string&) { written = ok; });
        director->mainLoop(0.0f);
        director->setOpenGLView(headless);
        headless->release();
        ASSERT_TRUE(written) << "cannot write " << shot;

        const char* update = std::getenv("TDGAME_UPDATE_GOLDEN");
        if (update != nullptr && std::string(update) == "1") {
            std::filesystem::copy_file(shot, DATA + name, std::filesystem::copy_options::overwrite_existing);
            GTEST_SKIP() << "reference image written to " << DATA + name;
        }
        Image actual;
        Image golden;
        ASSERT_TRUE(actual.initWithImageFile(shot.string()));
        ASSERT_TRUE(golden.initWithImageFile(DATA + name)) << "no reference image: run with TDGAME_UPDATE_GOLDEN=1";
        ASSERT_EQ(actual.getWidth(), golden.getWidth());
        ASSERT_EQ(actual.getHeight(), golden.getHeight());
        const int channels = actual.hasAlpha() ? 4 : 3;
        const int goldenChannels = golden.hasAlpha() ? 4 : 3;
        const int total = actual.getWidth() * actual.getHeight();
        int off = 0;
        for (int i = 0; i < total; ++i) {
            for (int c = 0; c < 3; ++c) {
                if (std::abs(actual.getData()[i * channels + c] - golden.getData()[i * goldenChannels + c]) > 6) {
                    ++off;
                    break;
                }
            }
        }
        EXPECT_LE(off, total / 500) << off << " of " << total << " pixels differ; the picture: " << shot;
    }
};

TEST_F(GoldenTest, TheShopsGemPage) {
    open(ShopLayer::create());
    runFor(1.0f);
    compareWith("shop_gems.png");
}

TEST_F(GoldenTest, TheLotteryWheel) {
    open(LotteryLayer::create());
    runFor(1.0f);
    compareWith("lottery_wheel.png");
}

TEST_F(GoldenTest, TheLoginAwardWithItsFourthDayToClaim) {
    open(LoginAwardLayer::create());
    runFor(1.0f);
    compareWith("login_award.png");
}

} // namespace
