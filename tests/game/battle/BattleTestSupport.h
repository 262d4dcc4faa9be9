// Helpers of the battle tests: the built bundle and headless battles through BattleRunner.
#pragma once

#include "BattleRunner.h"

#include <memory>
#include <string>

namespace battletest {

// The folder of the built "001.zpk" (empty when the bundle has not been built).
std::string bundleDir();

// A started battle of a level of the built bundle, with the given towers; null (and a failed
// expectation) when it cannot be built.
std::unique_ptr<BattleRunner> startBattle(int level, const std::vector<TowerOrder>& towers = {}, unsigned int seed = 1);
std::unique_ptr<BattleRunner> startBattle(BattleOptions options);

} // namespace battletest

// Skips the test when the bundle has not been built (the build's "bundle" target makes it).
#define REQUIRE_BUNDLE()                                                                                               \
    do {                                                                                                               \
        if (battletest::bundleDir().empty()) {                                                                         \
            GTEST_SKIP() << "build/bundle/001.zpk is missing: build the bundle target";                                \
        }                                                                                                              \
    } while (0)
