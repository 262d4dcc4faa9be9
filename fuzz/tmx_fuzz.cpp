// libFuzzer harness: arbitrary bytes as a level map (TMX). The text goes through the map reader,
// and then, as the file of a level row, through the battle map as a battle builds it: the tile
// layers, the road cells and their routes, the tower spots, barriers, boxes and characters the map
// places. The resource set stays mounted across inputs; the battle manager is reset after each.
#include "FuzzFolder.h"
#include "GameManager.h"
#include "LogoLayer.h"
#include "MapLayer.h"
#include "TileGrid.h"

#include "2d/TMXXMLParser.h"
#include "base/AutoreleasePool.h"
#include "cocostudio/CocoStudio.h"
#include "kelno/core/EngineFileUtils.h"
#include "kelno/core/ZpFileCache.h"
#include "platform/HeadlessHarness.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

constexpr int THEMES = 6;

std::string s_mapFile;
// Kept to the end of the process: torn down among the static objects, its last frame would save
// into a store whose path is gone already.
cocos2d::HeadlessHarness* s_harness = nullptr;

void writeFile(const std::string& path, const std::string& content) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << content;
    if (!out) {
        std::abort();
    }
}

// What a battle reads of its map's road: every road cell, its steps from the start, its neighbours.
void walkTheRoads(const TileGrid& grid) {
    for (TiledDate* cell : grid.getRoadTiles()) {
        (void)grid.roadStepsTo(cell);
        (void)grid.getTileAt(cell->getPosition());
    }
    (void)grid.isEndReached();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    const char* folder = fuzzsupport::ownFolder("tmx-fuzz").c_str();
    s_harness = new cocos2d::HeadlessHarness();
    kelno::EngineFileUtils::installFor(TDGAME_BUNDLE_DIR, folder);
    ZpFileCache::getInstance()->addPackage("001.zpk");
    for (const std::string& file : LogoLayer::sharedArmatureFiles()) {
        cocostudio::ArmatureDataManager::getInstance()->addArmatureFileInfo(file);
    }
    s_harness->runWithScene(cocos2d::Scene::create());
    s_harness->step();
    // The map lies in a theme's folder of its own, beside a copy of the theme's tiles, which its
    // tileset names as the bundle's maps do.
    const std::filesystem::path themes = std::filesystem::path(folder) / "themes";
    std::filesystem::create_directories(themes);
    writeFile((themes / "tiles.png").string(), ZpFileCache::getInstance()->getString("images/themes/theme1/tiles.png"));
    s_mapFile = (themes / "map.tmx").string();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    if (cocos2d::TMXMapInfo* info = cocos2d::TMXMapInfo::createWithXML(text, "")) {
        (void)info->getLayers().size();
    }
    writeFile(s_mapFile, text);
    LevelInfo row;
    row.id = 101 + static_cast<int>(size % THEMES) * 100;
    row.mapFile = s_mapFile;
    if (MapLayer* map = MapLayer::create(nullptr, row)) {
        walkTheRoads(map->getGrid());
    }
    GameManager::getInstance()->reset();
    cocos2d::PoolManager::getInstance()->getCurrentPool()->clear();
    return 0;
}
