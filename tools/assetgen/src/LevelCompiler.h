#pragma once
// Compiles the level sources into the files the battle reads: "Config/GameLevel.csv", one wave file
// per level ("Config/wave<id>.csv") and one TMX map per level ("images/themes/theme<c>/map<id>.tmx").
#include "Levels.h"

#include <set>
#include <string>
#include <vector>

namespace assetgen {

class FileTree;

struct CompiledLevel {
    const LevelDef* def = nullptr;
    const RoadLayout* layout = nullptr;
    std::vector<WaveRow> waves;
    std::string mapMember;
    std::string waveMember;
};

class LevelCompiler {
public:
    LevelCompiler(const LevelSources& sources, std::set<int> monsterIds);

    // Checks every level against its layout and the monster table; throws on the first fault.
    std::vector<CompiledLevel> compile() const;
    void write(const std::vector<CompiledLevel>& levels, FileTree& out) const;

    static std::vector<WaveRow> expandRecipe(const WaveRecipe& recipe, bool twoStarts);
    static std::vector<WaveRow> expandGiftRecipe(const GiftRecipe& recipe);
    static std::string tmx(const CompiledLevel& level);
    static std::string waveCsv(const std::vector<WaveRow>& rows);
    static std::string gameLevelCsv(const std::vector<CompiledLevel>& levels);

private:
    void check(const CompiledLevel& level) const;

    const LevelSources& _sources;
    std::set<int> _monsterIds;
};

// The ground cells the sleeping boss standing on cell `boss` draws over, in the row above its cell and
// the row above that; the boss stands further right unless the first start leads down.
std::vector<Cell> bossCoveredCells(Cell boss, bool besideDownwardStart);

std::set<int> readMonsterIds(const std::string& monsterCsvPath);

} // namespace assetgen
