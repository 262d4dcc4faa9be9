// Frame time of 2,000 moving sprites drawn offscreen with OpenGL ES 2 (SDL's offscreen driver,
// software GL on machines without a GPU): actions, visit, batching, upload, draw and swap of
// one frame at 1136 x 640. Set SDL_VIDEODRIVER yourself to measure another driver.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <vector>

#include "cocos2d.h"

USING_NS_CC;

namespace {

constexpr int kSprites = 2000;

// Before SDL starts: offscreen unless told otherwise, held to GL ES 2.0.
const bool kEnvironment = [] {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("MESA_GLES_VERSION_OVERRIDE", "2.0", 0);
    return true;
}();

Texture2D* makeSheet() {
    std::vector<unsigned char> pixels(256 * 256 * 4);
    for (size_t i = 0; i < pixels.size(); i += 4) {
        size_t p = i / 4;
        pixels[i] = static_cast<unsigned char>(p % 256);
        pixels[i + 1] = static_cast<unsigned char>(p / 256);
        pixels[i + 2] = 128;
        pixels[i + 3] = (p / 8) % 2 ? 255 : 160;
    }
    auto* texture = new Texture2D();
    texture->initWithData(pixels.data(), static_cast<ssize_t>(pixels.size()), Texture2D::PixelFormat::RGBA8888, 256,
                          256, Size(256, 256));
    texture->setPremultipliedAlpha(true);
    texture->autorelease();
    return texture;
}

void BM_Frame_2000MovingSprites(benchmark::State& state) {
    GLViewImpl* view = GLViewImpl::createWithRect("bench", Rect(0, 0, 1136, 640));
    if (!view) {
        state.SkipWithError("no OpenGL ES 2 context");
        return;
    }
    Director* director = Director::getInstance();
    director->setOpenGLView(view);
    view->setDesignResolutionSize(1136, 640, ResolutionPolicy::FIXED_HEIGHT);
    Texture2D* sheet = makeSheet();
    Scene* scene = Scene::create();
    for (int i = 0; i < kSprites; ++i) {
        Rect cell(static_cast<float>(i % 4 * 64), static_cast<float>(i / 4 % 4 * 64), 64, 64);
        Sprite* sprite = Sprite::createWithTexture(sheet, cell);
        sprite->setPosition(static_cast<float>(32 + (i * 37) % 1072), static_cast<float>(32 + (i * 53) % 576));
        auto* move = MoveBy::create(0.5f + 0.01f * (i % 20), Vec2(static_cast<float>(i % 7 * 10 - 30), 20));
        sprite->runAction(RepeatForever::create(Sequence::create(move, move->reverse(), nullptr)));
        scene->addChild(sprite);
    }
    director->runWithScene(scene);
    director->mainLoop(1.0f / 60);
    director->mainLoop(1.0f / 60);
    for (auto _ : state)
        director->mainLoop(1.0f / 60);
    state.counters["sprites"] = kSprites;
    state.counters["draw_calls"] = static_cast<double>(director->getRenderer()->getDrawnBatches());
    state.SetLabel(reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
    director->end();
    director->mainLoop(0.0f);
}

} // namespace

BENCHMARK(BM_Frame_2000MovingSprites)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
