// Draw calls of the batching renderer: 1,000 sprites of one sprite sheet (the goal is one call),
// and 1,000 sprites from four sheets, interleaved in drawing order and grouped by sheet. The
// counts are the renderer's (the same headless and with GL); the time is one headless frame.
#include <benchmark/benchmark.h>

#include <vector>

#include "cocos2d.h"

USING_NS_CC;

namespace {

constexpr int kSprites = 1000;
constexpr int kSheets = 4;
constexpr int kFramesPerSheet = 16; // 4 x 4 cells of 64 x 64 in a 256 x 256 sheet

/** Four sheets made in memory, their frames registered as "sheet<s>_<f>.png". */
void addSheets() {
    std::vector<unsigned char> pixels(256 * 256 * 4, 255);
    for (int s = 0; s < kSheets; ++s) {
        auto* texture = new Texture2D();
        texture->initWithData(pixels.data(), static_cast<ssize_t>(pixels.size()), Texture2D::PixelFormat::RGBA8888, 256,
                              256, Size(256, 256));
        texture->autorelease();
        for (int f = 0; f < kFramesPerSheet; ++f) {
            Rect rect(static_cast<float>(f % 4 * 64), static_cast<float>(f / 4 * 64), 64, 64);
            SpriteFrameCache::getInstance()->addSpriteFrame(SpriteFrame::createWithTexture(texture, rect),
                                                            "sheet" + std::to_string(s) + "_" + std::to_string(f) +
                                                                ".png");
        }
    }
}

Sprite* spriteOf(int sheet, int index) {
    Sprite* sprite = Sprite::createWithSpriteFrameName("sheet" + std::to_string(sheet) + "_" +
                                                       std::to_string(index % kFramesPerSheet) + ".png");
    sprite->setPosition(static_cast<float>(32 + (index * 37) % 1072), static_cast<float>(32 + (index * 53) % 576));
    return sprite;
}

enum class Layout { OneSheet, FourSheetsInterleaved, FourSheetsGrouped };

void runLayout(benchmark::State& state, Layout layout) {
    HeadlessHarness harness;
    addSheets();
    Scene* scene = Scene::create();
    for (int i = 0; i < kSprites; ++i) {
        int sheet = layout == Layout::OneSheet ? 0 : i % kSheets;
        Sprite* sprite = spriteOf(sheet, i);
        // Grouped: each sheet's sprites come together in the drawing order (local z by sheet).
        scene->addChild(sprite, layout == Layout::FourSheetsGrouped ? sheet : 0);
    }
    harness.runWithScene(scene);
    harness.step();
    for (auto _ : state)
        harness.step();
    Renderer* renderer = harness.director()->getRenderer();
    state.counters["sprites"] = kSprites;
    state.counters["draw_calls"] = static_cast<double>(renderer->getDrawnBatches());
    state.counters["vertices"] = static_cast<double>(renderer->getDrawnVertices());
    SpriteFrameCache::destroyInstance();
}

void BM_DrawCalls_1000SpritesOneSheet(benchmark::State& state) {
    runLayout(state, Layout::OneSheet);
}
void BM_DrawCalls_1000SpritesFourSheetsInterleaved(benchmark::State& state) {
    runLayout(state, Layout::FourSheetsInterleaved);
}
void BM_DrawCalls_1000SpritesFourSheetsGrouped(benchmark::State& state) {
    runLayout(state, Layout::FourSheetsGrouped);
}

} // namespace

BENCHMARK(BM_DrawCalls_1000SpritesOneSheet)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DrawCalls_1000SpritesFourSheetsInterleaved)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DrawCalls_1000SpritesFourSheetsGrouped)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
