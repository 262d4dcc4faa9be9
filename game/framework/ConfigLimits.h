// The limits of the numbers the game pays and grants from its tables under "Config/": prices
// (towers, research, power, continues, gift-level entries), amounts (shop packs, gift packs, login
// awards, lottery prizes, chapter rewards) and rewards (monster and barrier gold and gems, level
// rewards, tower refunds, a level's start gold). The tables' reader takes a cell as atoi does, so
// "1e9" would read as 1, "60abc" as 60, a number past an int's range as 0 (a free price), and a
// negative price would pay the player: the start checks these cells first and refuses a package
// whose cell is not a whole number in its range, naming the table, the line and the column.
#pragma once

#include <string>
#include <vector>

class ConfigLimits {
public:
    // The largest price, amount or reward a cell may hold.
    static constexpr int MAX_VALUE = 1000000;

    // The tables checked, by the names the game reads them under.
    static std::vector<std::string> tableNames();

    // "" when every checked cell of the table's text (read as the game reads it: the header row
    // skipped, blank lines dropped, rows whose first cell should be an id and is not skipped) holds a
    // whole number in its range; otherwise the first cell that does not, with its table, line and
    // column. A table that is not checked, or has no rows, gives "".
    static std::string problemWith(const std::string& table, const std::string& text);
};
