// The tables as the start checks them: the rows the game reads there, each with the cells it reads,
// and the prices, amounts, rewards and chances whole numbers in their ranges, or the table's line
// and column named.
#include "ConfigLimits.h"

#include <gtest/gtest.h>

#include <iterator>
#include <string>

namespace {

const std::string MONSTERS = "id,name,armature,kind,text4,blood,speed,damage,gold,energy\n";
// Nineteen Tower.csv columns. Findings name cost as column 4, damage 5, interval 6, range 7,
// refund 8 and the hero skill time 14, whatever the header text says.
const std::string TOWERS =
    "id,name,title,desc,cost,damage,interval,range,refund,e1,e2,l11,kind,v13,time,v15,v16,v17,v18\n";
// Eighteen GameConfig_ios.csv columns. Only the first data row is held to the limits: a second row
// with prices of 0 and a gem amount of -1 passes. A lone carriage return as the first row makes
// that empty row the one checked, whose continuePrice then has no cell.
const std::string CONFIG = "l0,v1,research,l3,l4,continue,power,l7,l8,l9,l10,l11,l12,l13,l14,v15,l16,l17\n";
// The shipped game configuration row with the continue price, the power price and the gem amounts
// given.
std::string configRow(const std::string& continuePrice, const std::string& powerPrice, const std::string& gems) {
    // Places the three arguments in columns 5, 6 and 7. Each fixed list sits between commas, so
    // searches such as ",0|6000|14000," for column 16 or ",1|0|4|20|300|1," for column 9 change
    // only that cell.
    return "1|2|3,0,200|400,0,0," + continuePrice + "," + powerPrice + "," + gems +
           ",0|0,1|0|4|20|300|1,0|0|0|0|0|0,2|0|1|1|300|20,1|3|4|50|5|2,0|0|0|0|0|0,0|0|0|100|5|20,0,0|6000|14000,"
           "0|1|2|3000|10|3\n";
}
// Row of tower type 3, named "(id 3)" in findings. The fixed cells are damage 12|20|32, interval
// 1500|1400|1300 and range 1.6|1.8|2. The tail ",0,1,0,0,0,0,0" holds the kind in column 12 and
// the time in column 14, which the hero-skill case sets to 1e9.
std::string towerRow(const std::string& cost, const std::string& refund) {
    return "3,Bell,Bell Tower,Rings," + cost + ",12|20|32,1500|1400|1300,1.6|1.8|2," + refund +
           ",0|0|0,0|0|0,0|0|0,0,1,0,0,0,0,0\n";
}

// The text with its first "from" written as "to".
std::string with(std::string text, const std::string& from, const std::string& to) {
    // Only the first occurrence is replaced, so a search text must be unique enough to land on the
    // intended cell.
    const std::size_t at = text.find(from);
    // text is taken by value, so replacing leaves constants such as LEVEL_ROW unchanged for later
    // cases. When from is absent, the case checks this sentence in place of the table rather than
    // the unchanged row.
    return at == std::string::npos ? "\"" + from + "\" is not in the text" : text.replace(at, from.size(), to);
}

// Fifteen level columns. Findings take column names from the game's fields, not this header:
// column 5 is reported as rewardCurrency, and columns 10, 11, 13 and 14 as walkSpeed, walkTimes,
// giftThresholds and giftFactors. One case gives only a six-column header with a fifteen-cell row
// and is still checked by position.
const std::string LEVELS = "id,mode,gold,towers,rewards,cur,map,waves,scale,new,walk,times,entry,thresholds,factors\n";
// A mode 0 level with every cell present: goal rewards 25|10|10 in column 4, currency 0, barrier
// scale 1, new tower 1. Its walk and gift cells hold 0 and pass, because a mode 0 level reads none
// of them.
const std::string LEVEL_ROW = "101,0,400,1,25|10|10,0,m.tmx,wave101.csv,1,1,0,0,0,0,0\n";
// Mode 2, the escort. Walk speed 0.5 must be finite and from 0.1 to 100, walkTimes needs three
// finite entries, and new tower -1 means none.
const std::string ESCORT_ROW = "110,2,576,1|2|3|5,25|10|10,0,m.tmx,wave110.csv,1,-1,0.5,3|6|10,0,0,0\n";
// Mode 3 with entry price 20 and two thresholds 10|5, so giftFactors needs two entries as well.
// Each factor must be a plain number from 0 to 1000000; ".5" and "5.5" pass but "2e3" does not.
const std::string GIFT_ROW = "107,3,460,1|2,25|10|10,1,m.tmx,wave107.csv,1,-1,0,0,20,10|5,1|2\n";
// Nine research columns: damageBonus is column 3, energyBonus 4, list5 the pig-coin prices and
// list8 the gem prices. In TOWER_RESEARCH the pig-coin prices hold 0 at places 3 and 7, the grade
// steps, and list8 holds one gem price for each.
const std::string RESEARCH = "id,t1,t2,damageBonus,energyBonus,l5,v6,v7,l8\n";
// A tower's research through eight levels (both grade steps, at 3 and 7) and a hero's through four.
const std::string TOWER_RESEARCH =
    "0,r,t,0.05|0.1|0.15|0.25|0.3|0.35|0.4|0.55,0|0|0|0|0|0|0|0,200|400|600|0|800|1000|1200|0,0,0,30|60\n";
// Hero id 11 with four prices, 300 to 900. A hero's bonus lists are checked only against its
// prices: four bonuses against three prices pass, three damage bonuses against four prices fail,
// and so do two energy bonuses in the id-111 variant.
const std::string HERO_RESEARCH = "11,r,t,0.05|0.1|0.15|0.2,0.05|0.1|0.15|0.2,300|500|700|900,0,0,40|80\n";
// Eight wave columns from 0: monsters 1, bloodScales 3, intervals 4, delay 5, route 6 and gift-box
// chances 7. Column 7 may be absent or empty. When present, each entry must be a plain number from
// 0 to 1, so "0.5x", "1e9", "nan", "1.5" and "-0.1" all fail.
const std::string WAVES = "wave,monsters,icon,scales,intervals,delay,route,chances\n";

// One check: the path given to problemWith, the whole file text including its header, and the part
// of the finding expected.
struct LimitCase {
    // Printed with a failure to say which case it was.
    const char* what;
    const char* table;
    // The file exactly as read, line endings included, since findings count lines as the file has
    // them.
    std::string text;
    const char* expected; // "" for a table that passes
};

const LimitCase CASES[] = {
    {"shipped monsters", "Config/Monster.csv", MONSTERS + "1001,Bat,bianfu,2,tier1,60,1.30,1,8,3\n", ""},
    {"shipped towers", "Config/Tower.csv", TOWERS + towerRow("160|180|260", "128|272|480"), ""},
    {"shipped game configuration", "Config/GameConfig_ios.csv", CONFIG + configRow("20", "30", "20|40|60|120"), ""},
    // atoi would read these as 1, 60, 60, 0 and a wrapped or zero number.
    {"an exponent", "Config/LoginAward.csv", "day,type,amount\n1,1,10\n2,1,1e9\n",
     "Config/LoginAward.csv line 3 (id 2): column 2 (amount) holds \"1e9\", not a whole number from 0 to 1000000"},
    {"letters after the number", "Config/LotteryConfig.csv", "id,p,note,amount\n0,0.1,gems,60abc\n",
     "line 2 (id 0): column 3 (amount) holds \"60abc\""},
    {"a blank before the number", "Config/LevelReward.csv", "title,chapter,type,amount,stars,cond\nGoals,1,1, 60,6,1\n",
     "Config/LevelReward.csv line 2: column 3 (amount) holds \" 60\""},
    {"a plus sign", "Config/Barrier.csv", "id,name,life,gold,diamonds,kept\n0,bush,200,+30,0,0\n",
     "line 2 (id 0): column 3 (gold) holds \"+30\""},
    {"an empty cell", "Config/Barrier.csv", "id,name,life,gold,diamonds,kept\n0,bush,200,30,,0\n",
     "column 4 (diamonds) holds \"\""},
    {"a negative reward", "Config/Monster.csv", MONSTERS + "1001,Bat,bianfu,2,tier1,60,1.30,1,-60,3\n",
     "Config/Monster.csv line 2 (id 1001): column 8 (gold) holds \"-60\""},
    {"a negative price in a list", "Config/Tower.csv", TOWERS + towerRow("160|-60|260", "128|272|480"),
     "column 4 (cost) holds \"160|-60|260\", not a list of whole numbers (a|b|c) each from 0 to 1000000"},
    {"an empty piece in a list", "Config/Tower.csv", TOWERS + towerRow("160|180|260", "128||480"),
     "column 8 (refund) holds \"128||480\""},
    {"a list ending in a separator", "Config/TowerUpgrade.csv",
     "id,t1,t2,dmg,en,l5,v6,v7,l8\n0,r,t,0.1,0,200|,0,0,30\n",
     "column 5 (list5 (pig-coin research prices)) holds \"200|\""},
    {"an empty list", "Config/TowerUpgrade.csv", "id,t1,t2,dmg,en,l5,v6,v7,l8\n0,r,t,0.1,0,200,0,0,\n",
     "column 8 (list8 (gem research prices)) has no cell"},
    {"a price past an int", "Config/GameConfig_ios.csv", CONFIG + configRow("20", "2147483648", "20|40|60|120"),
     "Config/GameConfig_ios.csv line 2: column 6 (powerPrice) holds \"2147483648\", not a whole number from 1 to"},
    {"a price of 0 that would make power free", "Config/GameConfig_ios.csv",
     CONFIG + configRow("20", "0", "20|40|60|120"), "column 6 (powerPrice) holds \"0\""},
    {"a negative price that would pay", "Config/GameConfig_ios.csv", CONFIG + configRow("-60", "30", "20|40|60|120"),
     "column 5 (continuePrice) holds \"-60\""},
    {"the largest amount", "Config/GameConfig_ios.csv", CONFIG + configRow("20", "30", "20|40|1000000|120"), ""},
    {"past the largest amount", "Config/GameConfig_ios.csv", CONFIG + configRow("20", "30", "20|40|1000001|120"),
     "column 7 (list7 (shop gem amounts)) holds \"20|40|1000001|120\""},
    {"a level's reward", "Config/GameLevel.csv",
     "id,mode,gold,towers,rewards,cur\n101,0,400,1,25|-10|10,0,m.tmx,wave101.csv,1,1,0,0,0,0,0\n",
     "Config/GameLevel.csv line 2 (id 101): column 4 (rewards) holds \"25|-10|10\""},
    // Rows the game does not read are not held to anything: a second game configuration row, blank
    // lines; a monster row without its gold reads no gold.
    {"a second game configuration row", "Config/GameConfig_ios.csv",
     CONFIG + configRow("20", "30", "20|40|60|120") + configRow("0", "0", "-1"), ""},
    {"a monster row without gold", "Config/Monster.csv", MONSTERS + "1001,Bat,bianfu,2,tier1,60,1.30,1\n", ""},
    {"lines counted as the file has them", "Config/LoginAward.csv", "day,type,amount\r\n\r\n1,1,10\r\n\n2,1,x\r\n",
     "Config/LoginAward.csv line 5 (id 2): column 2 (amount) holds \"x\""},
    {"a game configuration whose first row is a lone carriage return", "Config/GameConfig_ios.csv",
     CONFIG + "\r\n" + configRow("20", "30", "20|40|60|120"),
     "Config/GameConfig_ios.csv line 2: column 5 (continuePrice) has no cell"},
    // A table the game would read in part: without rows (the prices would read as 0), with a row it
    // skips, or with a row shorter than the cells it reads.
    {"a table without rows", "Config/LoginAward.csv", "", "Config/LoginAward.csv has no rows the game reads"},
    {"the game settings with only their header", "Config/GameConfig_ios.csv", CONFIG,
     "Config/GameConfig_ios.csv has no rows the game reads (it is empty, or holds only its header)"},
    {"only blank rows", "Config/Monster.csv", MONSTERS + "\r\n\r\n", "Config/Monster.csv has no rows the game reads"},
    {"rows without an id", "Config/GameLevel.csv", "id,mode\n\x01 not a table,-5,-5,-5,-5\nmore,garbage\n",
     "Config/GameLevel.csv line 2: the row does not start with an id (\"? not a table\"), and the game skips it"},
    {"a row without an id after good ones", "Config/Monster.csv",
     MONSTERS + "1001,Bat,bianfu,2,tier1,60,1.30,1,8,3\n1e3,Cat,mao,1,tier1,80,1.10,1,9,3\n",
     "Config/Monster.csv line 3: the row does not start with an id (\"1e3\")"},
    {"a short row", "Config/Barrier.csv", "id,name,life,gold,diamonds,kept\n0,bush,200,30,0\n",
     "Config/Barrier.csv line 2: the row has 5 cells, and the game reads 6; those it lacks would read as 0"},
    {"a row of no cells where every row is read", "Config/LevelReward.csv",
     "title,chapter,type,amount,stars,cond\r\nGoals,1,1,60,6,1\r\n\r\n",
     "Config/LevelReward.csv line 3: column 1 (chapter) has no cell"},
    // A level's wave file: its rows must be there and long enough.
    {"a wave file", "Config/wave101.csv", "wave,monsters,icon,scales\n1,1001_5,0,1\n", ""},
    {"a short wave row", "Config/wave101.csv", "wave,monsters,icon,scales\n1,1001_5,0\n",
     "Config/wave101.csv line 2: the row has 3 cells, and the game reads 4"},
    // What a win pays in, what a login day gives, a gift level's multipliers and the lottery's chances.
    {"a reward currency that reads as 1", "Config/GameLevel.csv",
     "h\n101,0,400,1,25|10|10,1e9,m.tmx,wave101.csv,1,1,0,0,0,0,0\n",
     "Config/GameLevel.csv line 2 (id 101): column 5 (rewardCurrency (1 pig coins, 0 gems)) holds \"1e9\", not a "
     "whole number from 0 to 1"},
    {"a reward currency of none", "Config/GameLevel.csv", "h\n101,0,400,1,25|10|10,2,m.tmx,w.csv,1,1,0,0,0,0,0\n",
     "column 5 (rewardCurrency (1 pig coins, 0 gems)) holds \"2\""},
    {"a gift level", "Config/GameLevel.csv", "h\n107,3,460,1|2,25|10|10,1,m.tmx,w.csv,1,-1,0,0,20,10|5.5,1|.5\n", ""},
    {"a gift level's multiplier that reads in part", "Config/GameLevel.csv",
     "h\n107,3,460,1|2,25|10|10,0,m.tmx,w.csv,1,-1,0,0,20,10|5,1|2e3\n",
     "column 14 (giftFactors (reward multipliers)) holds \"1|2e3\", not a list of numbers (a|b|c) each from 0 to"},
    {"a level's mode that reads in part", "Config/GameLevel.csv", "h\n107,3x,460,1,25,0,m.tmx,w.csv,1,-1,0,0,20,10,1\n",
     "column 1 (mode (3: gift boxes, for an entry price)) holds \"3x\""},
    {"a login day's kind that reads in part", "Config/LoginAward.csv", "day,type,amount\n1,5.0,10\n",
     "Config/LoginAward.csv line 2 (id 1): column 1 (type (what is given)) holds \"5.0\""},
    {"a chapter reward's kind that reads in part", "Config/LevelReward.csv", "h\nGoals,1,1x,60,6,1\n",
     "column 2 (type (1 gems, else pig coins)) holds \"1x\""},
    {"lottery chances", "Config/LotteryConfig.csv",
     "id,p,note,amount\n0,0.25,a,1\n1,.5,b,1\n2,0,c,1\n3,1,d,1\n4,0,e,1\n5,0,f,1\n", ""},
    {"a lottery chance past an int", "Config/LotteryConfig.csv", "id,p,note,amount\n0,1e11,gems,60\n",
     "Config/LotteryConfig.csv line 2 (id 0): column 1 (probability) holds \"1e11\", not a number from 0 to 1"},
    {"a lottery chance above 1", "Config/LotteryConfig.csv", "id,p,note,amount\n0,1.5,gems,60\n",
     "column 1 (probability) holds \"1.5\""},
    {"a negative lottery chance", "Config/LotteryConfig.csv", "id,p,note,amount\n0,-0.1,gems,60\n",
     "column 1 (probability) holds \"-0.1\""},
    {"a lottery chance of no digits", "Config/LotteryConfig.csv", "id,p,note,amount\n0,.,gems,60\n",
     "column 1 (probability) holds \".\""},
    // A wave's gift-box chances (a key's, a diamond's) are chances too, read where the cell is not empty.
    {"gift-box chances", "Config/wave107.csv",
     WAVES + "1,6001_4,0,0.84,0.5,12,1,0.08|0.15\n2,6001_4,0,1,0.5,12,1,0|1\n", ""},
    {"a wave without gift-box chances", "Config/wave101.csv", WAVES + "1,1001_5,0,1,1.4,3,1,\n2,1001_5,0,1,1.4,3,1\n",
     ""},
    {"a gift-box chance that reads in part", "Config/wave107.csv", WAVES + "1,6001_4,0,0.84,0.5,12,1,0.5x|0.15\n",
     "Config/wave107.csv line 2 (id 1): column 7 (gift-box chances (key|diamond)) holds \"0.5x|0.15\", not a list of "
     "numbers (a|b|c) each from 0 to 1"},
    {"a gift-box chance with an exponent", "Config/wave107.csv", WAVES + "1,6001_4,0,0.84,0.5,12,1,0.08|1e9\n",
     "column 7 (gift-box chances (key|diamond)) holds \"0.08|1e9\""},
    {"a gift-box chance that is not a number", "Config/wave107.csv", WAVES + "1,6001_4,0,0.84,0.5,12,1,nan\n",
     "column 7 (gift-box chances (key|diamond)) holds \"nan\""},
    {"a gift-box chance above 1", "Config/wave107.csv", WAVES + "1,6001_4,0,0.84,0.5,12,1,0.08|1.5\n",
     "holds \"0.08|1.5\""},
    {"a negative gift-box chance", "Config/wave107.csv", WAVES + "1,6001_4,0,0.84,0.5,12,1,-0.1\n", "holds \"-0.1\""},
};

// Runs each case through ConfigLimits::problemWith, which returns at most one finding as text. The
// expected part only has to appear somewhere in it, so a case may quote just the piece it is
// about; a case expecting no finding needs an empty result.
void expectFindings(const LimitCase* begin, const LimitCase* end) {
    for (const LimitCase* c = begin; c != end; ++c) {
        // The path selects the rules: every wave case uses a Config/wave<N>.csv path and is
        // checked as a wave file, while the same text under another path would meet another
        // table's columns.
        const std::string problem = ConfigLimits::problemWith(c->table, c->text);
        if (std::string(c->expected).empty()) {
            EXPECT_EQ(problem, "") << c->what;
        } else {
            // The failure message carries the case label and the whole finding, so a wording
            // change shows in full.
            EXPECT_NE(problem.find(c->expected), std::string::npos) << c->what << ": " << problem;
        }
    }
}

// The game's reader would shift the cells after a quoted one, start a cell after a closing quote
// and drop the last character of a line with an unclosed one; no table holds a quote.
const LimitCase QUOTES[] = {
    // Read as the game reads it, the gold column holds the damage: 1, not -60.
    {"a quoted monster name", "Config/Monster.csv",
     MONSTERS + "1001,\"Bat, the elder\",bianfu,2,tier1,60,1.30,1,-60,3\n",
     "Config/Monster.csv line 2: column 1 holds a double quote (\"), which the game's CSV reader takes as quoting"},
    // Read as 197552, within the bound.
    {"an unclosed quote", "Config/LoginAward.csv", "day,type,amount\n1,1,10\n2,1,\"1975525\n",
     "Config/LoginAward.csv line 3: column 2 holds a double quote"},
    // Read as 1.
    {"an unclosed quote before two digits", "Config/LoginAward.csv", "day,type,amount\n1,1,\"10\n",
     "Config/LoginAward.csv line 2: column 2 holds a double quote"},
    {"text after a closing quote", "Config/LevelReward.csv",
     "title,chapter,type,amount,stars,cond\n\"Goals\"1,1,1,60,6,1\n",
     "Config/LevelReward.csv line 2: column 0 holds a double quote"},
    {"a quote in a header", "Config/wave101.csv", "wave,\"monsters\",icon,scales\n1,1001_5,0,1\n",
     "Config/wave101.csv line 1: column 1 holds a double quote"},
};

// Every line is searched, the header included. The finding names the line and the column counted
// from 0, with no id even where the row has one, and a quote in column 0 before the first comma is
// caught too.
TEST(ConfigLimits, AQuoteAnywhereInATableIsRefused) {
    expectFindings(std::begin(QUOTES), std::end(QUOTES));
}

// An entry a list lacks reads as 0: a pack paid for and never given, a level's goal bonus of
// nothing, a tower level without damage.
const LimitCase SHORT_LISTS[] = {
    {"the shop's gem amounts without the 60- and 120-gem packs", "Config/GameConfig_ios.csv",
     CONFIG + configRow("20", "30", "20|40"),
     "Config/GameConfig_ios.csv line 2: column 7 (list7 (shop gem amounts)) holds \"20|40\", 2 entries, and the "
     "game reads 4; those it lacks would read as 0"},
    {"the shop's pig-coin amounts without the last pack", "Config/GameConfig_ios.csv",
     with(CONFIG + configRow("20", "30", "20|40|60|120"), ",0|6000|14000,", ",0|6000,"),
     "column 16 (list16 (shop pig-coin amounts)) holds \"0|6000\", 2 entries, and the game reads 3"},
    {"a gift pack's last count missing", "Config/GameConfig_ios.csv",
     with(CONFIG + configRow("20", "30", "20|40|60|120"), ",1|0|4|20|300|1,", ",1|0|4|20|300,"),
     "column 9 (list9 (gift pack items and counts)) holds \"1|0|4|20|300\", 5 entries, and the game reads 6"},
    {"the before-battle offers without the damage bonus", "Config/GameConfig_ios.csv",
     with(CONFIG + configRow("20", "30", "20|40|60|120"), ",0|0|0|100|5|20,", ",0|0|0|100|5,"),
     "column 14 (list14 (before-battle offers)) holds \"0|0|0|100|5\", 5 entries, and the game reads 6"},
    {"a level without its third goal's bonus", "Config/GameLevel.csv", LEVELS + with(LEVEL_ROW, "25|10|10", "25|10"),
     "Config/GameLevel.csv line 2 (id 101): column 4 (rewards) holds \"25|10\", 2 entries, and the game reads 3"},
    {"an escort's dizzy times without the last", "Config/GameLevel.csv", LEVELS + with(ESCORT_ROW, "3|6|10", "3|6"),
     "column 11 (walkTimes (the escort's dizzy times)) holds \"3|6\", 2 entries, and the game reads 3"},
    {"a level without an escort, whose dizzy times are not read", "Config/GameLevel.csv", LEVELS + LEVEL_ROW, ""},
    {"a gift level's multipliers fewer than its thresholds", "Config/GameLevel.csv",
     LEVELS + with(GIFT_ROW, ",1|2\n", ",1\n"),
     "Config/GameLevel.csv line 2 (id 107): column 14 (giftFactors) holds \"1\", 1 entry, and the game reads 2, one "
     "for each entry of column 13 (giftThresholds)"},
    {"a gift level", "Config/GameLevel.csv", LEVELS + GIFT_ROW, ""},
    {"a tower without damage at its third level", "Config/Tower.csv",
     TOWERS + with(towerRow("160|180|260", "128|272|480"), "12|20|32", "12|20"),
     "Config/Tower.csv line 2 (id 3): column 5 (damage) holds \"12|20\", 2 entries, and the game reads 3"},
    // As the game splits it: a "|" at the end adds no entry.
    {"a tower range ending in a separator", "Config/Tower.csv",
     TOWERS + with(towerRow("160|180|260", "128|272|480"), "1.6|1.8|2", "1.6|1.8|"),
     "column 7 (range) holds \"1.6|1.8|\", 2 entries, and the game reads 3"},
    {"a tower's upgrade price missing", "Config/Tower.csv", TOWERS + towerRow("160|180", "128|272|480"),
     "column 4 (cost) holds \"160|180\", 2 entries"},
    {"a tower's research", "Config/TowerUpgrade.csv", RESEARCH + TOWER_RESEARCH, ""},
    {"a tower's research prices fewer than its levels", "Config/TowerUpgrade.csv",
     RESEARCH + with(TOWER_RESEARCH, "|1200|0,", "|1200,"),
     "Config/TowerUpgrade.csv line 2 (id 0): column 5 (list5 (pig-coin research prices)) holds "
     "\"200|400|600|0|800|1000|1200\", 7 entries, and the game reads 8, one for each entry of column 3 (damageBonus)"},
    {"a tower's research without the second grade step's gem price", "Config/TowerUpgrade.csv",
     RESEARCH + with(TOWER_RESEARCH, ",30|60", ",30"),
     "column 8 (list8 (gem research prices)) holds \"30\", 1 entry, and the game reads 2, one for each grade step"},
    {"a tower's research that stops before the second grade step", "Config/TowerUpgrade.csv",
     RESEARCH + "0,r,t,0.05|0.1|0.15|0.25,0|0|0|0,200|400|600|0,0,0,30\n", ""},
    // The other way round: the lab sells a tower's research by its prices, and each level sold
    // reads its bonus (a ninth level bought for 1500 would take the tower's 55 % away).
    {"a tower's research prices beyond its damage bonuses", "Config/TowerUpgrade.csv",
     RESEARCH + with(TOWER_RESEARCH, "|1200|0,", "|1200|0|1500,"),
     "Config/TowerUpgrade.csv line 2 (id 0): column 3 (damageBonus) holds \"0.05|0.1|0.15|0.25|0.3|0.35|0.4|0.55\", "
     "8 entries, and the game reads 9, one for each research level the lab sells"},
    {"a tower's research whose top is a grade step with its gem price", "Config/TowerUpgrade.csv",
     RESEARCH + "0,r,t,0.05|0.1|0.15|0.25|0.3|0.35|0.4,0|0|0|0|0|0|0,200|400|600|0|800|1000|1200,0,0,30|60\n",
     "column 3 (damageBonus) holds \"0.05|0.1|0.15|0.25|0.3|0.35|0.4\", 7 entries, and the game reads 8"},
    // The grade step at the top is not sold without its gem price: the research ends there.
    {"a tower's research whose top is a grade step without its gem price", "Config/TowerUpgrade.csv",
     RESEARCH + "0,r,t,0.05|0.1|0.15|0.25|0.3|0.35|0.4,0|0|0|0|0|0|0,200|400|600|0|800|1000|1200,0,0,30\n", ""},
    {"a hero's research", "Config/TowerUpgrade.csv", RESEARCH + HERO_RESEARCH, ""},
    // The lottery's rows are read by the wheel's six sectors: a row for each, no more.
    {"a lottery without a row for its last sector", "Config/LotteryConfig.csv",
     "id,p,note,amount\n0,0.1,a,1\n1,0.3,b,500\n2,0.2,c,1\n3,0.15,d,10\n4,0.25,e,1\n",
     "Config/LotteryConfig.csv has 5 rows the game reads, and the game reads 6, one for each place: the lottery's "
     "wheel has 6 sectors"},
    {"a lottery with a row beyond the wheel's sectors", "Config/LotteryConfig.csv",
     "id,p,note,amount\n0,0.1,a,1\n1,0.3,b,500\n2,0.2,c,1\n3,0.15,d,10\n4,0.05,e,1\n5,0.1,f,1000\n6,0.1,g,9\n",
     "Config/LotteryConfig.csv has 7 rows the game reads, and the game reads 6"},
    // A hero's research goes by its prices alone: bonuses beyond them are never read.
    {"a hero's bonuses beyond its research prices", "Config/TowerUpgrade.csv",
     RESEARCH + with(HERO_RESEARCH, ",300|500|700|900,", ",300|500|700,"), ""},
    {"a hero's damage bonuses fewer than its research prices", "Config/TowerUpgrade.csv",
     RESEARCH + with(HERO_RESEARCH, "0.05|0.1|0.15|0.2,", "0.05|0.1|0.15,"),
     "Config/TowerUpgrade.csv line 2 (id 11): column 3 (damageBonus) holds \"0.05|0.1|0.15\", 3 entries, and the "
     "game reads 4, one for each entry of column 5 (list5 (pig-coin research prices))"},
    {"a hero's second form's energy bonuses fewer than its research prices", "Config/TowerUpgrade.csv",
     RESEARCH + with(with(HERO_RESEARCH, "11,", "111,"), ",0.05|0.1|0.15|0.2,300", ",0.05|0.1,300"),
     "line 2 (id 111): column 4 (energyBonus) holds \"0.05|0.1\", 2 entries, and the game reads 4"},
};

// Monster 1001 with speed 1.30, damage 1, gold 8 and energy 3. Searches such as ",1.30,1," carry
// the speed cell along so they reach the damage cell, and ",8,3" with the line end reaches energy.
const std::string MONSTER_ROW = "1001,Bat,bianfu,2,tier1,60,1.30,1,8,3\n";
// Wave 1 with five of monster 1001, blood scale 0.79, interval 1.4, delay 3 and route 1, in seven
// cells without gift-box chances. The search ",3,1" with the line end reaches the delay and the
// route together.
const std::string WAVE_ROW = "1,1001_5,0,0.79,1.4,3,1\n";

// A number the battle reads that the game's reader (strtod) takes as no finite number reads as 0 (a
// tower without damage or range, a monster that never walks); a wait too long or a speed too small
// holds the battle back for ever.
const LimitCase NUMBERS[] = {
    {"shipped numbers", "Config/Monster.csv", MONSTERS + MONSTER_ROW, ""},
    {"a monster's speed of inf", "Config/Monster.csv", MONSTERS + with(MONSTER_ROW, ",1.30,", ",inf,"),
     "Config/Monster.csv line 2 (id 1001): column 6 (speed) holds \"inf\", not 0 or a finite number from 0.1 to 100"},
    {"a monster's speed of nan", "Config/Monster.csv", MONSTERS + with(MONSTER_ROW, ",1.30,", ",nan,"),
     "column 6 (speed) holds \"nan\""},
    {"a monster's speed of nan with a payload", "Config/Monster.csv",
     MONSTERS + with(MONSTER_ROW, ",1.30,", ",nan(1),"), "column 6 (speed) holds \"nan(1)\""},
    // A gift box stands where it is put; a gift level's clock ends it.
    {"a monster that stands", "Config/Monster.csv", MONSTERS + with(MONSTER_ROW, ",1.30,", ",0,"), ""},
    {"a monster's speed too small to arrive", "Config/Monster.csv", MONSTERS + with(MONSTER_ROW, ",1.30,", ",0.05,"),
     "column 6 (speed) holds \"0.05\", not 0 or a finite number from 0.1 to 100"},
    {"a monster's speed far too small", "Config/Monster.csv", MONSTERS + with(MONSTER_ROW, ",1.30,", ",1e-30,"),
     "column 6 (speed) holds \"1e-30\""},
    {"a monster's speed near a float's end", "Config/Monster.csv", MONSTERS + with(MONSTER_ROW, ",1.30,", ",1e38,"),
     "column 6 (speed) holds \"1e38\""},
    {"a monster's speed as a hex float the reader takes", "Config/Monster.csv",
     MONSTERS + with(MONSTER_ROW, ",1.30,", ",0x1.8p0,"), ""},
    {"a monster's blood of -INF", "Config/Monster.csv", MONSTERS + with(MONSTER_ROW, ",60,", ",-INF,"),
     "column 5 (blood) holds \"-INF\", not a finite number; the game reads a number it cannot hold as 0"},
    {"a tower's damage of inf", "Config/Tower.csv",
     TOWERS + with(towerRow("160|180|260", "128|272|480"), "12|20|32", "12|inf|32"),
     "Config/Tower.csv line 2 (id 3): column 5 (damage) holds \"12|inf|32\", not a list of finite numbers (a|b|c)"},
    {"a tower's damage beyond a float", "Config/Tower.csv",
     TOWERS + with(towerRow("160|180|260", "128|272|480"), "12|20|32", "12|20|1e39"),
     "column 5 (damage) holds \"12|20|1e39\""},
    {"a tower's damage as a hex float beyond a float", "Config/Tower.csv",
     TOWERS + with(towerRow("160|180|260", "128|272|480"), "12|20|32", "0x1p200|20|32"),
     "column 5 (damage) holds \"0x1p200|20|32\""},
    {"a tower's range of infinity", "Config/Tower.csv",
     TOWERS + with(towerRow("160|180|260", "128|272|480"), "1.6|1.8|2", "1.6|infinity|2"),
     "column 7 (range) holds \"1.6|infinity|2\""},
    {"a tower's range that reads in part", "Config/Tower.csv",
     TOWERS + with(towerRow("160|180|260", "128|272|480"), "1.6|1.8|2", "1.6|1.8x|2"),
     "column 7 (range) holds \"1.6|1.8x|2\""},
    {"a tower's interval that reads in part", "Config/Tower.csv",
     TOWERS + with(towerRow("160|180|260", "128|272|480"), "1500|1400|1300", "1500|inf|1300"),
     "column 6 (interval (ms)) holds \"1500|inf|1300\", not a list of whole numbers (a|b|c)"},
    {"a hero's skill that lasts for ever", "Config/Tower.csv",
     TOWERS + with(towerRow("160|180|260", "128|272|480"), ",0,1,0,0,0,0,0\n", ",0,1,1e9,0,0,0,0\n"),
     "column 14 (time (seconds of a hero's skill)) holds \"1e9\", not a finite number from 0 to 600"},
    {"a research bonus of nan", "Config/TowerUpgrade.csv", RESEARCH + with(TOWER_RESEARCH, "|0.55,", "|nan,"),
     "line 2 (id 0): column 3 (damageBonus) holds \"0.05|0.1|0.15|0.25|0.3|0.35|0.4|nan\""},
    {"a barrier's life of inf", "Config/Barrier.csv", "id,name,life,gold,diamonds,kept\n0,bush,inf,30,0,0\n",
     "Config/Barrier.csv line 2 (id 0): column 2 (life) holds \"inf\""},
    // What would let a battle be won without play, or never be won: a monster that gives the escorted
    // character life, a tower that never hurts, a barrier that falls at the first blow (its gold and
    // gems for nothing), a wave whose count the battle does not spawn as written, a route the battle
    // does not have.
    {"a monster's damage below 0", "Config/Monster.csv", MONSTERS + with(MONSTER_ROW, ",1.30,1,", ",1.30,-1,"),
     "Config/Monster.csv line 2 (id 1001): column 7 (damage (the escorted character's life it takes)) holds \"-1\", "
     "not a whole number of at least 0"},
    {"a monster's damage of inf", "Config/Monster.csv", MONSTERS + with(MONSTER_ROW, ",1.30,1,", ",1.30,inf,"),
     "column 7 (damage (the escorted character's life it takes)) holds \"inf\""},
    {"a monster's damage that reads in part", "Config/Monster.csv",
     MONSTERS + with(MONSTER_ROW, ",1.30,1,", ",1.30,1.5,"), "column 7 (damage (the escorted character's life"},
    {"a gift box's damage of 0", "Config/Monster.csv", MONSTERS + "6001,Gift Box,monster,1,gift,150,0,0,15,2\n", ""},
    {"a monster's energy of nan", "Config/Monster.csv", MONSTERS + with(MONSTER_ROW, ",8,3\n", ",8,nan\n"),
     "column 9 (energy (shared out to the heroes for a kill)) holds \"nan\", not a whole number of at least 0"},
    {"a monster's negative energy", "Config/Monster.csv", MONSTERS + with(MONSTER_ROW, ",8,3\n", ",8,-3\n"),
     "column 9 (energy (shared out to the heroes for a kill)) holds \"-3\""},
    {"a tower's damage of 0", "Config/Tower.csv",
     TOWERS + with(towerRow("160|180|260", "128|272|480"), "12|20|32", "12|0|32"),
     "Config/Tower.csv line 2 (id 3): column 5 (damage) holds \"12|0|32\", not a list of finite numbers (a|b|c) each "
     "of at least 1"},
    {"a tower's damage that truncates to 0", "Config/Tower.csv",
     TOWERS + with(towerRow("160|180|260", "128|272|480"), "12|20|32", "0.5|20|32"),
     "column 5 (damage) holds \"0.5|20|32\""},
    {"a tower's negative damage", "Config/Tower.csv",
     TOWERS + with(towerRow("160|180|260", "128|272|480"), "12|20|32", "12|20|-32"),
     "column 5 (damage) holds \"12|20|-32\""},
    {"a tower's interval of 0", "Config/Tower.csv",
     TOWERS + with(towerRow("160|180|260", "128|272|480"), "1500|1400|1300", "1500|0|1300"),
     "column 6 (interval (ms)) holds \"1500|0|1300\", not a list of whole numbers (a|b|c) each from 1 to 600000"},
    {"a tower's negative interval", "Config/Tower.csv",
     TOWERS + with(towerRow("160|180|260", "128|272|480"), "1500|1400|1300", "-1500|1400|1300"),
     "column 6 (interval (ms)) holds \"-1500|1400|1300\""},
    {"a tower's interval beyond ten minutes", "Config/Tower.csv",
     TOWERS + with(towerRow("160|180|260", "128|272|480"), "1500|1400|1300", "1500|1400|600001"),
     "column 6 (interval (ms)) holds \"1500|1400|600001\""},
    {"a tower's fastest interval", "Config/Tower.csv",
     TOWERS + with(towerRow("160|180|260", "128|272|480"), "1500|1400|1300", "1|31|600000"), ""},
    {"a tower's range of 0", "Config/Tower.csv",
     TOWERS + with(towerRow("160|180|260", "128|272|480"), "1.6|1.8|2", "1.6|0|2"),
     "column 7 (range) holds \"1.6|0|2\", not a list of finite numbers (a|b|c) each above 0"},
    {"a tower's negative range", "Config/Tower.csv",
     TOWERS + with(towerRow("160|180|260", "128|272|480"), "1.6|1.8|2", "-1.6|1.8|2"),
     "column 7 (range) holds \"-1.6|1.8|2\""},
    {"a tower's range in points", "Config/Tower.csv",
     TOWERS + with(towerRow("160|180|260", "128|272|480"), "1.6|1.8|2", "0.1|150|200"), ""},
    {"a barrier's life of 0", "Config/Barrier.csv", "id,name,life,gold,diamonds,kept\n0,bush,0,30,0,0\n",
     "Config/Barrier.csv line 2 (id 0): column 2 (life) holds \"0\", not a finite number of at least 1"},
    {"a barrier's life that truncates to 0", "Config/Barrier.csv",
     "id,name,life,gold,diamonds,kept\n0,bush,0.5,30,0,0\n", "column 2 (life) holds \"0.5\""},
    {"a barrier's negative life", "Config/Barrier.csv", "id,name,life,gold,diamonds,kept\n0,bush,-200,30,0,0\n",
     "column 2 (life) holds \"-200\""},
    {"a level's barrier scale of 0", "Config/GameLevel.csv",
     LEVELS + with(LEVEL_ROW, "wave101.csv,1,", "wave101.csv,0,"),
     "Config/GameLevel.csv line 2 (id 101): column 8 (barrierScale) holds \"0\", not a finite number above 0"},
    {"a level's negative barrier scale", "Config/GameLevel.csv",
     LEVELS + with(LEVEL_ROW, "wave101.csv,1,", "wave101.csv,-1,"), "column 8 (barrierScale) holds \"-1\""},
    {"a level's tower type that reads in part", "Config/GameLevel.csv",
     LEVELS + with(LEVEL_ROW, ",400,1,", ",400,1|2x,"),
     "column 3 (towers (the tower types offered; 0 an empty slot)) holds \"1|2x\", not a list of whole numbers"},
    {"a level's new tower that reads in part", "Config/GameLevel.csv",
     LEVELS + with(LEVEL_ROW, "wave101.csv,1,1,", "wave101.csv,1,1e0,"),
     "column 9 (newTower (the tower type newly offered; -1 none)) holds \"1e0\", not a whole number"},
    {"a wave count below 1", "Config/wave101.csv", WAVES + with(WAVE_ROW, ",1001_5,", ",1001_0,"),
     "Config/wave101.csv line 2 (id 1): column 1 (monsters) holds \"1001_0\", not a list of pieces id_count (a "
     "monster's id and how many of it come, whole numbers) each with a count from 1 to 10000"},
    {"a negative wave count", "Config/wave101.csv", WAVES + with(WAVE_ROW, ",1001_5,", ",1001_5|1002_-5,"),
     "column 1 (monsters) holds \"1001_5|1002_-5\""},
    {"a wave count beyond what a battle spawns", "Config/wave101.csv",
     WAVES + with(WAVE_ROW, ",1001_5,", ",1004_2000000000,"), "column 1 (monsters) holds \"1004_2000000000\""},
    {"a wave count just beyond what a battle spawns", "Config/wave101.csv",
     WAVES + with(WAVE_ROW, ",1001_5,", ",1004_10001,"), "column 1 (monsters) holds \"1004_10001\""},
    {"the largest wave count", "Config/wave101.csv", WAVES + with(WAVE_ROW, ",1001_5,", ",1004_10000|1001_1,"), ""},
    // The reader takes a lone id as that many of it (1001 bats), an empty piece as none.
    {"a wave piece without its count", "Config/wave101.csv", WAVES + with(WAVE_ROW, ",1001_5,", ",1001,"),
     "column 1 (monsters) holds \"1001\""},
    {"a wave's monsters that read as none", "Config/wave101.csv", WAVES + with(WAVE_ROW, ",1001_5,", ",-5,"),
     "column 1 (monsters) holds \"-5\""},
    {"an empty wave piece", "Config/wave101.csv", WAVES + with(WAVE_ROW, ",1001_5,", ",1001_5||1002_5,"),
     "column 1 (monsters) holds \"1001_5||1002_5\""},
    {"a wave count that reads in part", "Config/wave101.csv", WAVES + with(WAVE_ROW, ",1001_5,", ",1001_5x,"),
     "column 1 (monsters) holds \"1001_5x\""},
    {"a wave's monster id that reads in part", "Config/wave101.csv", WAVES + with(WAVE_ROW, ",1001_5,", ",bat_5,"),
     "column 1 (monsters) holds \"bat_5\""},
    {"a wave of no monster", "Config/wave101.csv", WAVES + with(WAVE_ROW, ",1001_5,", ",,"), ""},
    {"a route of 99", "Config/wave101.csv", WAVES + with(WAVE_ROW, ",3,1\n", ",3,99\n"),
     "Config/wave101.csv line 2 (id 1): column 6 (route (1: from the first start, 2: from the second)) holds \"99\", "
     "not a whole number from 1 to 2"},
    {"a route of -1", "Config/wave101.csv", WAVES + with(WAVE_ROW, ",3,1\n", ",3,-1\n"),
     "column 6 (route (1: from the first start, 2: from the second)) holds \"-1\""},
    {"a route that reads in part", "Config/wave101.csv", WAVES + with(WAVE_ROW, ",3,1\n", ",3,2x\n"),
     "column 6 (route (1: from the first start, 2: from the second)) holds \"2x\""},
    {"the second route", "Config/wave101.csv", WAVES + with(WAVE_ROW, ",3,1\n", ",3,2\n"), ""},
    {"the route left to its default", "Config/wave101.csv", WAVES + with(WAVE_ROW, ",3,1\n", ",3,\n"), ""},
    {"a wave", "Config/wave101.csv", WAVES + WAVE_ROW, ""},
    {"a wave with the default interval and delay", "Config/wave101.csv", WAVES + "1,1001_5,0,0.79,,,1\n", ""},
    {"a wave interval of 1e20 seconds", "Config/wave101.csv", WAVES + with(WAVE_ROW, ",1.4,", ",1e20,"),
     "Config/wave101.csv line 2 (id 1): column 4 (intervals (seconds)) holds \"1e20\", not a list of finite numbers "
     "(a|b|c) each from 0 to 600"},
    {"a wave interval of nan", "Config/wave101.csv", WAVES + with(WAVE_ROW, ",1.4,", ",1.4|nan,"),
     "column 4 (intervals (seconds)) holds \"1.4|nan\""},
    {"a wave's delay of an hour", "Config/wave101.csv", WAVES + with(WAVE_ROW, ",3,1\n", ",3600,1\n"),
     "column 5 (delay (seconds)) holds \"3600\", not a finite number from 0 to 600"},
    {"a wave's blood scale of inf", "Config/wave101.csv", WAVES + with(WAVE_ROW, ",0.79,", ",inf,"),
     "column 3 (bloodScales) holds \"inf\""},
    {"an escort level", "Config/GameLevel.csv", LEVELS + ESCORT_ROW, ""},
    {"an escort that never walks", "Config/GameLevel.csv", LEVELS + with(ESCORT_ROW, ",0.5,", ",nan,"),
     "Config/GameLevel.csv line 2 (id 110): column 10 (walkSpeed (the escort's speed)) holds \"nan\", not a finite "
     "number from 0.1 to 100"},
    {"an escort that never gets up", "Config/GameLevel.csv", LEVELS + with(ESCORT_ROW, "3|6|10", "3|6|1e20"),
     "column 11 (walkTimes (the escort's dizzy times, seconds)) holds \"3|6|1e20\""},
    {"a level's barrier scale of nan", "Config/GameLevel.csv",
     LEVELS + with(LEVEL_ROW, "wave101.csv,1,", "wave101.csv,nan,"), "column 8 (barrierScale) holds \"nan\""},
    // The escort's speed is read in escort levels only.
    {"a level without an escort, whose speed is not read", "Config/GameLevel.csv", LEVELS + LEVEL_ROW, ""},
};

// Speed must be 0 or from 0.1 to 100, refusing nan, inf, 1e-30 and 1e38 but taking a hex float.
// Tower damage must be whole and at least 1, so 0.5 fails. Intervals run from 1 to 600000 ms and
// ranges must be above 0, though 0.1 and 150 both pass. Barrier life must be at least 1, and
// monster damage and energy at least 0. Wave pieces need id_count with a count from 1 to 10000.
// Routes may be 1, 2 or empty. Delays, wave intervals and skill time are capped at 600 seconds.
TEST(ConfigLimits, NumbersTheBattleReadsAreFiniteAndItsWaitsAndSpeedsBounded) {
    expectFindings(std::begin(NUMBERS), std::end(NUMBERS));
}

// Lists are counted as the game splits them, so a final "|" adds no entry and "1.6|1.8|" has two.
// Some lengths are fixed: three for tower levels, goal rewards and dizzy times, four for shop gem
// amounts. Others follow a column: one factor per gift threshold, and for towers one price per
// damage bonus and one gem price per grade step. The lottery needs exactly six rows. A ninth price
// of 1500 against eight bonuses fails, but a top grade step without its gem price ends the
// research and passes.
TEST(ConfigLimits, ListsHoldTheEntriesTheGameReadsByTheirPlace) {
    expectFindings(std::begin(SHORT_LISTS), std::end(SHORT_LISTS));
}

// Also covers tables that would read in part. These include no data rows, only blank rows, rows
// whose id is no plain number such as "1e3", and Barrier.csv rows of five cells where six are
// read. Mode, type and currency cells such as "3x", "5.0" or "1e9" are refused as well, and reward
// currency must be 0 or 1.
TEST(ConfigLimits, PricesAmountsAndRewardsAreWholeNumbersInTheirRanges) {
    expectFindings(std::begin(CASES), std::end(CASES));
}

} // namespace
