// The tables as the start checks them: the rows the game reads there, each with the cells it reads,
// and the prices, amounts, rewards and chances whole numbers in their ranges, or the table's line
// and column named.
#include "ConfigLimits.h"

#include <gtest/gtest.h>

#include <string>

namespace {

const std::string MONSTERS = "id,name,armature,kind,text4,blood,speed,damage,gold,energy\n";
const std::string TOWERS =
    "id,name,title,desc,cost,damage,interval,range,refund,e1,e2,l11,kind,v13,time,v15,v16,v17,v18\n";
const std::string CONFIG = "l0,v1,research,l3,l4,continue,power,l7,l8,l9,l10,l11,l12,l13,l14,v15,l16,l17\n";
// The shipped game configuration row with the continue price, the power price and the gem amounts
// given.
std::string configRow(const std::string& continuePrice, const std::string& powerPrice, const std::string& gems) {
    return "1|2|3,0,200|400,0,0," + continuePrice + "," + powerPrice + "," + gems +
           ",0|0,1|0|4|20|300|1,0|0|0|0|0|0,2|0|1|1|300|20,1|3|4|50|5|2,0|0|0|0|0|0,0|0|0|100|5|20,0,0|6000|14000,"
           "0|1|2|3000|10|3\n";
}
std::string towerRow(const std::string& cost, const std::string& refund) {
    return "3,Bell,Bell Tower,Rings," + cost + ",12|20|32,1500|1400|1300,1.6|1.8|2," + refund +
           ",0|0|0,0|0|0,0|0|0,0,1,0,0,0,0,0\n";
}

struct LimitCase {
    const char* what;
    const char* table;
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
    // A level's wave file: its rows must be there and long enough; its numbers are not held to limits.
    {"a wave file", "Config/wave101.csv", "wave,monsters,icon,scales\n1,-5,0,1\n", ""},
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
    {"lottery chances", "Config/LotteryConfig.csv", "id,p,note,amount\n0,0.25,a,1\n1,.5,b,1\n2,0,c,1\n3,1,d,1\n", ""},
    {"a lottery chance past an int", "Config/LotteryConfig.csv", "id,p,note,amount\n0,1e11,gems,60\n",
     "Config/LotteryConfig.csv line 2 (id 0): column 1 (probability) holds \"1e11\", not a number from 0 to 1"},
    {"a lottery chance above 1", "Config/LotteryConfig.csv", "id,p,note,amount\n0,1.5,gems,60\n",
     "column 1 (probability) holds \"1.5\""},
    {"a negative lottery chance", "Config/LotteryConfig.csv", "id,p,note,amount\n0,-0.1,gems,60\n",
     "column 1 (probability) holds \"-0.1\""},
    {"a lottery chance of no digits", "Config/LotteryConfig.csv", "id,p,note,amount\n0,.,gems,60\n",
     "column 1 (probability) holds \".\""},
};

TEST(ConfigLimits, PricesAmountsAndRewardsAreWholeNumbersInTheirRanges) {
    for (const LimitCase& c : CASES) {
        const std::string problem = ConfigLimits::problemWith(c.table, c.text);
        if (std::string(c.expected).empty()) {
            EXPECT_EQ(problem, "") << c.what;
        } else {
            EXPECT_NE(problem.find(c.expected), std::string::npos) << c.what << ": " << problem;
        }
    }
}

} // namespace
