// What the start holds the tables under "Config/" to, read as the game reads them (through the
// game's own file access and CSV reader): every table the game reads, and the wave file of every
// level, is there with its rows, holds no double quote, each row the game keeps has the cells it
// reads, the cells that change what is paid or granted hold whole numbers in their ranges, and each
// list the game reads by place has the entries it reads. The cells: prices (towers, research,
// power, continues, gift-level entries), amounts (shop packs, gift packs, login awards, lottery
// prizes, chapter rewards), rewards (monster and barrier gold and gems, level rewards and their
// currency, tower refunds, a level's start gold), the lottery's chances and the gift boxes' chances
// in a wave file. The reader takes a cell as atoi does, so "1e9" would read as 1, "60abc" as 60 and
// a number past an int's range as 0 (a free price); a missing table, one with only its header, or
// one cut at a zero byte (where the game's text ends) would read its prices as 0; a negative price
// would pay the player; a quote makes the reader shift or cut the cells after it (a gold amount
// read as damage); a list shorter than the game reads gives 0 for what it lacks (the shop's
// 60-gem pack paid for and never given), and lists read by one index (a research level's price and
// its bonus) are counted against the places the game reads, both ways (the lottery's rows, one for
// each sector of its wheel, too). The numbers the battle reads (blood, speeds, damage, ranges,
// effects, waits, bonuses) must read whole as the game's reader (strtod) reads them, to finite
// numbers: the reader takes "inf", "nan" or a number beyond a float as 0 (a tower without damage, a
// monster that never walks); the waits and speeds that could hold a battle back for ever are
// bounded (a monster that a level's waves bring to walk needs a speed; the gift boxes' 0 stands), and
// so are the numbers that would let a battle be won without play or never be won: a tower hurts (its
// damage, interval and range), a barrier has a life, a wave brings its monsters by pieces id_count
// of 1 to as many as the game's reader keeps, on route 1 or 2, and a monster a level's waves bring to
// walk takes life from the escorted character. Across the tables, each id a table names is one the
// game has: a wave's monsters in the monster table, a level's tower types in the tower table (and
// made by the game), and each level's map (TMX) is there and reads, and its road, laid and walked as
// the battle does, leads from each of its starts to its end (the routes its waves name among them).
// The start refuses such a package, naming the table (or the map), the line and the column.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

class ConfigLimits {
public:
    // The largest price, amount or reward a cell may hold.
    static constexpr int MAX_VALUE = 1000000;

    // What the game's file access gives for a file name.
    struct TableRead {
        // Where it was found, for a message ("its member Config/Monster.csv", "the file /b/..."); ""
        // when the game finds no such file.
        std::string from;
        // The text the game reads (up to the first zero byte) and the size of the whole file.
        std::string text;
        std::size_t size = 0;
    };
    using TableReader = std::function<TableRead(const std::string& file)>;

    // "" when every table the game reads, and the wave file each level row names, reads whole and
    // passes problemWith, the ids they name across tables are there, and each level's map (read by
    // its name, "images/themes/theme1/map101.tmx") lays a road its waves can walk; otherwise the
    // first one that does not, in words that name where it was found.
    static std::string problemWithTables(const TableReader& read);

    // "" when the table's text (as the game reads it) has the rows the game reads (the header row
    // skipped, blank lines dropped), each with the cells the game reads from it, and every checked
    // cell holds a whole number in its range, and every number the battle reads a finite one in its
    // range; otherwise what is wrong, with the table, line and column. A table the game does not
    // read under its own name (ConfigData::tableFiles) is read as a level's wave file.
    static std::string problemWith(const std::string& table, const std::string& text);
};
