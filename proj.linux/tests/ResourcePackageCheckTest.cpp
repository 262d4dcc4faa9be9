// The resource package's check before a start: a package that is missing, cut short, overwritten,
// whose tables (read as the game reads them) do not read whole or differ from the ones its digest
// list records, that has no digest list, whose fee file is not the one recorded or holds a price the
// game's fee reader does not read whole, that lacks a table the game reads (or the game reads no rows
// of it, or only part of it), or whose table holds a price, amount or reward the game cannot take, is
// refused with words that name the file; a sound one passes.
#include "ResourcePackageCheck.h"

#include "TestSupport.h"

#include "kelno/core/PackageDigests.h"
#include "kelno/core/Sha256.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <functional>

using namespace testsupport;

namespace {

// Rows enough to make a member that zlib stores in more than one piece.
std::string towers() {
    std::string table =
        "id,name,title,desc,cost,damage,interval,range,refund,effect1,effect2,list11,kind,value13,time,value15,"
        "value16,value17,value18\n";
    for (int id = 0; table.size() < 20000; ++id) {
        table += std::to_string(id) +
                 ",Tank,Tank Tower,Rolls out shells,150|170|250,20|35|55,1200|1100|1000,2.6|2.8|3,120|256|456,0|0|0,"
                 "0|0|0,0|0|0,0,0,0,0,0,0,0\n";
    }
    return table;
}

const std::string SETTINGS_HEADER = "l0,v1,research,l3,l4,continue,power,l7,l8,l9,l10,l11,l12,l13,l14,v15,l16,l17\n";
// The game settings row: continue price 20, power price 30, then the shop and gift lists.
const std::string SETTINGS_ROW =
    "1|2|3,0,200|400|600,0,0,20,30,20|40|60|120,0|0,1|0|4|20|300|1,0|0|0|0|0|0,2|0|1|1|300|"
    "20,1|3|4|50|5|2,0|0|0|0|0|0,0|0|0|100|5|20,0,0|6000|14000,0|1|2|3000|10|3\n";
const std::string LEVELS_HEADER = "id,mode,startGold,towers,rewards,rewardCurrency,mapFile,waveFile,barrierScale,"
                                  "newTower,walkSpeed,walkTimes,entryPrice,giftThresholds,giftFactors\n";
std::string levelRow(const std::string& currency) {
    return "101,0,400,1,25|10|10," + currency + ",map101.tmx,wave101.csv,1,1,0,0,0,0,0\n";
}
const std::string LOTTERY_HEADER = "id,probability,note,amount\n";
const std::string MONSTERS_HEADER = "id,name,armature,kind,text4,blood,speed,damage,gold,energy\n";
const std::string WAVES_HEADER = "wave,monsters,icon,bloodScales,intervals,delay,route\n";

// The text with its first "from" written as "to".
std::string with(std::string text, const std::string& from, const std::string& to) {
    const std::size_t at = text.find(from);
    return at == std::string::npos ? "\"" + from + "\" is not in the text" : text.replace(at, from.size(), to);
}

// A layer of the battle's 13 x 7 grid drawn as rows of characters, in the TMX map's CSV form: '>' a
// road piece that leads right (GID 1), '^' one that leads up (GID 6), 'b' a barrier of one cell (GID
// 33), '.' nothing.
std::string tmxLayer(const std::string& name, const std::vector<std::string>& rows) {
    std::string data;
    for (const std::string& row : rows) {
        for (const char c : row) {
            data += std::string(data.empty() ? "" : ",") + (c == '>' ? "1" : c == '^' ? "6" : c == 'b' ? "33" : "0");
        }
    }
    return "<layer name=\"" + name + "\" width=\"13\" height=\"7\"><data encoding=\"csv\">" + data + "</data></layer>";
}

// An object of the map on cell (column, row), rows counted from the top.
std::string tmxObject(const std::string& name, int column, int row) {
    return "<object name=\"" + name + "\" x=\"" + std::to_string(column * 70) + "\" y=\"" + std::to_string(row * 70) +
           "\" width=\"70\" height=\"70\"/>";
}

std::string levelMap(const std::vector<std::string>& path, const std::string& objects, const std::string& more = "") {
    return "<?xml version=\"1.0\"?><map version=\"1.0\" orientation=\"orthogonal\" width=\"13\" height=\"7\" "
           "tilewidth=\"70\" tileheight=\"70\"><tileset firstgid=\"1\" name=\"theme1\" tilewidth=\"70\" "
           "tileheight=\"70\"><image source=\"tiles.png\" width=\"560\" height=\"560\"/></tileset>" +
           tmxLayer("Path", path) + more + "<objectgroup name=\"objects\">" + objects + "</objectgroup></map>";
}

const char* const MAP = "images/themes/theme1/map101.tmx";
const std::string NO_ROAD = ".............";
// Level 101's road: from its start on the left of row 1 straight to its end on the right.
const std::vector<std::string> ONE_ROAD = {NO_ROAD, ">>>>>>>>>>>>>", NO_ROAD, NO_ROAD, NO_ROAD, NO_ROAD, NO_ROAD};
const std::string ONE_ROAD_ENDS = tmxObject("start", 0, 1) + tmxObject("end", 12, 1);
// A second start on row 3, whose road joins the first one's below its end.
const std::vector<std::string> TWO_ROADS = {NO_ROAD, ">>>>>>>>>>>>>", "...........^.", ">>>>>>>>>>>^.",
                                            NO_ROAD, NO_ROAD,         NO_ROAD};
const std::string TWO_ROADS_ENDS = ONE_ROAD_ENDS + tmxObject("start2", 0, 3);

// Every table the game reads, each with its rows, and a sound.
const std::vector<Member> MEMBERS = {
    {"Config/Tower.csv", towers(), true},
    {"Config/LoginAward.csv", "day,type,amount\n1,1,10\n", false},
    {"Config/Monster.csv", "id,name,armature,kind,text4,blood,speed,damage,gold,energy\n1001,Bat,b,2,t,60,1.3,1,8,3\n"},
    {"Config/GameLevel.csv", LEVELS_HEADER + levelRow("0")},
    {"Config/wave101.csv", "wave,monsters,icon,bloodScales,intervals,delay,route\n1,1001_5,0,0.79,1.4,3,1\n"},
    {"Config/Barrier.csv", "id,name,life,gold,diamonds,kept\n0,bush,200,30,0,0\n"},
    {"Config/TowerUpgrade.csv",
     "id,text1,text2,damage,energy,list5,value6,value7,list8\n0,r,t,0.05|0.1,0|0,200|400,0,0,30\n"},
    {"Config/GameConfig_ios.csv", SETTINGS_HEADER + SETTINGS_ROW},
    {"Config/LotteryConfig.csv", LOTTERY_HEADER + "0,0.1,king item,1\n1,0.3,pig coins,500\n2,0.2,power,1\n3,0.15,gems,"
                                                  "10\n4,0.05,puzzle piece,1\n5,0.2,pig coins,1000\n"},
    {"Config/LevelReward.csv", "title,chapter,type,amount,stars,condition\nChapter 1 goals,1,1,15,6,1\n"},
    {MAP, levelMap(ONE_ROAD, ONE_ROAD_ENDS)},
    {"sound/mp3/battle/Win.mp3", noise(9000), true}};

std::string fees(const std::string& price) {
    return "<data><feeinfo><ID>11</ID><price>" + price + "</price><code>quickgems</code></feeinfo></data>";
}
const std::string FEES = fees("1500");

std::string besidePackage(const std::string& path, const std::string& name) {
    return std::filesystem::path(path).parent_path().string() + "/" + name;
}

// The package as the build packs it: its members, then the digest list of them all and of the fee
// file, which lies beside it.
void buildPacked(const std::string& path, const std::vector<Member>& members) {
    buildPackage(path, members);
    writeFile(besidePackage(path, "feedata_apple.xml"), FEES);
    std::shared_ptr<zp::IPackage> package = zp::openPackage(path.c_str());
    ASSERT_TRUE(package) << path;
    kelno::PackageDigests digests;
    std::string problem;
    ASSERT_TRUE(digests.recordAll(*package, problem)) << problem;
    digests.set("feedata_apple.xml", kelno::Sha256::hexOf(FEES));
    ASSERT_TRUE(digests.store(*package));
}

// A member changed in place after packing, its stored bytes as long as before: it still reads
// whole, as a table edited by hand or a flipped bit on a disk would.
void changeInPlace(const std::string& path, const std::string& from, const std::string& to) {
    std::string bytes = readFile(path);
    const std::size_t at = bytes.find(from);
    ASSERT_NE(at, std::string::npos) << from;
    bytes.replace(at, from.size(), to);
    writeFile(path, bytes);
}

// Changes made through the package library, as a tool that knows nothing of the digest list would.
void changeMembers(const std::string& path, const std::function<void(zp::IPackage&)>& change) {
    std::shared_ptr<zp::IPackage> package = zp::openPackage(path.c_str());
    ASSERT_TRUE(package) << path;
    change(*package);
}

void addMember(zp::IPackage& package, const std::string& name, const std::string& content) {
    const std::string source = std::string(package.packageFilename()) + ".member";
    writeFile(source, content);
    ASSERT_TRUE(package.addFile(name.c_str(), source.c_str(), static_cast<zp::u32>(content.size()), 0)) << name;
}

// A member added or replaced with its digest recorded, as `zpack add` does: the packer's word that
// the table is meant.
void recordMember(const std::string& path, const std::string& name, const std::string& content) {
    changeMembers(path, [&](zp::IPackage& p) {
        addMember(p, name, content);
        kelno::PackageDigests digests;
        std::string problem;
        ASSERT_EQ(digests.load(p, problem), kelno::PackageDigests::Load::Read) << problem;
        digests.set(name, kelno::Sha256::hexOf(content));
        ASSERT_TRUE(digests.store(p));
    });
}

// A member removed with its digest, as `zpack rm` does.
void forgetMember(const std::string& path, const std::string& name) {
    changeMembers(path, [&](zp::IPackage& p) {
        ASSERT_TRUE(p.removeFile(name.c_str())) << name;
        kelno::PackageDigests digests;
        std::string problem;
        ASSERT_EQ(digests.load(p, problem), kelno::PackageDigests::Load::Read) << problem;
        digests.erase(name);
        ASSERT_TRUE(digests.store(p));
    });
}

// The fee file beside the package replaced, its digest recorded anew (`zpack pack --beside`).
void recordFees(const std::string& path, const std::string& content) {
    writeFile(besidePackage(path, "feedata_apple.xml"), content);
    changeMembers(path, [&](zp::IPackage& p) {
        kelno::PackageDigests digests;
        std::string problem;
        ASSERT_EQ(digests.load(p, problem), kelno::PackageDigests::Load::Read) << problem;
        digests.set("feedata_apple.xml", kelno::Sha256::hexOf(content));
        ASSERT_TRUE(digests.store(p));
    });
}

// The stored bytes of a member overwritten in their middle: a damaged disk or a half-finished copy.
void damageMember(const std::string& path, const std::string& name) {
    const ParsedPackage parsed = parsePackage(path);
    std::string bytes = readFile(path);
    for (const zp::FileEntry& entry : parsed.entries) {
        if (entry.nameHash == zp::stringHash(name)) {
            bytes.replace(entry.dataOffset + entry.storedSize / 2, 64, std::string(64, '\xff'));
        }
    }
    writeFile(path, bytes);
}

// The entry table rewritten after the change, stored raw after the end of the file with the name
// table copied behind it: entries that no writer makes (a forged name hash) in a package that
// otherwise reads.
void changeEntries(const std::string& path, const std::function<void(std::vector<zp::FileEntry>&)>& change) {
    ParsedPackage parsed = parsePackage(path);
    change(parsed.entries);
    std::string bytes = readFile(path);
    const std::string names = bytes.substr(parsed.header.nameTableOffset, parsed.header.nameTableSize);
    std::string entries(parsed.entries.size() * parsed.header.fileEntrySize, '\0');
    for (std::size_t i = 0; i < parsed.entries.size(); ++i) {
        std::memcpy(&entries[i * parsed.header.fileEntrySize], &parsed.entries[i], sizeof(zp::FileEntry));
    }
    zp::PackageHeader& header = parsed.header;
    header.entryTableOffset = bytes.size();
    header.entryTableSize = static_cast<zp::u32>(entries.size());
    header.nameTableOffset = bytes.size() + entries.size();
    bytes += entries + names;
    std::memcpy(&bytes[0], &header, sizeof(header));
    writeFile(path, bytes);
}

// Gives the entry of the member stored as from the name hash of to.
void forgeHash(const std::string& path, const std::string& from, const std::string& to) {
    changeEntries(path, [&](std::vector<zp::FileEntry>& entries) {
        for (zp::FileEntry& entry : entries) {
            if (entry.nameHash == zp::stringHash(from)) {
                entry.nameHash = zp::stringHash(to);
            }
        }
    });
}

// "d\xEC" adds up to the same hash as "Co": this name is found by a lookup of Config/LoginAward.csv.
const char* const LOGIN_AWARD_TWIN = "d\xECnfig/LoginAward.csv";

struct DamageCase {
    const char* what;
    std::function<void(const std::string& path)> damage;
    const char* expected; // "" for a package that passes
};

const DamageCase CASES[] = {
    {"sound", [](const std::string&) {}, ""},
    {"missing", [](const std::string& path) { std::filesystem::remove(path); }, "is not found"},
    {"empty file", [](const std::string& path) { writeFile(path, ""); }, "cannot be opened"},
    {"cut in half",
     [](const std::string& path) {
         const std::string bytes = readFile(path);
         writeFile(path, bytes.substr(0, bytes.size() / 2));
     },
     "cannot be opened"},
    {"not a package", [](const std::string& path) { writeFile(path, std::string(4096, 'x')); }, "cannot be opened"},
    {"a member past the end",
     [](const std::string& path) {
         writeFile(path, laidOutPackage({{"Config/Tower.csv", 128, 1u << 25, 'a'}}));
     },
     "cannot be opened"},
    {"a table damaged", [](const std::string& path) { damageMember(path, "Config/Tower.csv"); },
     "Config/Tower.csv does not read whole"},
    {"a number changed in a table that still reads whole",
     [](const std::string& path) { changeInPlace(path, "1,1,10\n", "1,1,90\n"); },
     "Config/LoginAward.csv does not match its digest list"},
    {"a table replaced without its digest",
     [](const std::string& path) {
         changeMembers(path,
                       [](zp::IPackage& p) { addMember(p, "Config/LoginAward.csv", "day,type,amount\n1,1,99\n"); });
     },
     "Config/LoginAward.csv does not match its digest list"},
    {"a table added after packing",
     [](const std::string& path) {
         changeMembers(path, [](zp::IPackage& p) { addMember(p, "config/Lottery.csv", "id,p\n1,1\n"); });
     },
     "config/Lottery.csv is not in its digest list"},
    {"a recorded table removed",
     [](const std::string& path) {
         changeMembers(path, [](zp::IPackage& p) { ASSERT_TRUE(p.removeFile("Config/LoginAward.csv")); });
     },
     "Config/LoginAward.csv, named in its digest list, is missing"},
    // The game finds the table by the hash of its name: a member of another name with that hash,
    // in place of the packed one, is what the game reads.
    {"a table replaced by a member of another name with its hash",
     [](const std::string& path) {
         ASSERT_EQ(zp::stringHash(LOGIN_AWARD_TWIN), zp::stringHash("Config/LoginAward.csv"));
         changeMembers(path, [](zp::IPackage& p) { addMember(p, LOGIN_AWARD_TWIN, "day,type,amount\n1,1,90\n"); });
     },
     "Config/LoginAward.csv does not match its digest list"},
    {"two members that answer to one name",
     [](const std::string& path) { forgeHash(path, "sound/mp3/battle/Win.mp3", "Config/LoginAward.csv"); },
     "two live members have the same name hash"},
    {"a member that does not answer to its name",
     [](const std::string& path) { forgeHash(path, "sound/mp3/battle/Win.mp3", "elsewhere.mp3"); },
     "sound/mp3/battle/Win.mp3: does not answer to its name"},
    {"no digest list",
     [](const std::string& path) {
         changeMembers(path, [](zp::IPackage& p) { ASSERT_TRUE(p.removeFile(kelno::PackageDigests::MEMBER_NAME)); });
     },
     "has no digest list SHA256SUMS"},
    {"a digest list that does not read",
     [](const std::string& path) {
         changeMembers(path,
                       [](zp::IPackage& p) { addMember(p, kelno::PackageDigests::MEMBER_NAME, "not digests\n"); });
     },
     "its digest list does not read: SHA256SUMS line 1"},
    // A table recorded anew is held to what the game can pay and grant.
    {"a table recorded anew",
     [](const std::string& path) { recordMember(path, "Config/LoginAward.csv", "d\n1,1,99\n"); }, ""},
    {"an amount that reads in part, recorded anew",
     [](const std::string& path) { recordMember(path, "Config/LoginAward.csv", "d\n1,1,1e9\n"); },
     "its member Config/LoginAward.csv holds a price, amount or reward the game cannot take: Config/LoginAward.csv "
     "line 2 (id 1): column 2 (amount) holds \"1e9\""},
    // Read as the game reads it: a table the package lacks is read beside it.
    {"a table beside a package that lacks it",
     [](const std::string& path) {
         changeMembers(path, [](zp::IPackage& p) {
             ASSERT_TRUE(p.removeFile("Config/LoginAward.csv"));
             kelno::PackageDigests digests;
             std::string problem;
             ASSERT_EQ(digests.load(p, problem), kelno::PackageDigests::Load::Read) << problem;
             digests.erase("Config/LoginAward.csv");
             ASSERT_TRUE(digests.store(p));
         });
         std::filesystem::create_directories(besidePackage(path, "Config"));
         writeFile(besidePackage(path, "Config/LoginAward.csv"), "d\n1,1,-60\n");
     },
     "Config/LoginAward.csv holds a price, amount or reward the game cannot take"},
    // The fee file sets every price; it lies beside the package, its digest in the package's list.
    {"the fee file changed",
     [](const std::string& path) { writeFile(besidePackage(path, "feedata_apple.xml"), FEES + " "); },
     "feedata_apple.xml, does not match its digest list"},
    {"the fee file missing",
     [](const std::string& path) { std::filesystem::remove(besidePackage(path, "feedata_apple.xml")); },
     "the fee file feedata_apple.xml, named in its digest list, is missing"},
    {"a fee file in the package, which the game reads first",
     [](const std::string& path) {
         changeMembers(path, [](zp::IPackage& p) { addMember(p, "feedata_apple.xml", FEES + " "); });
     },
     "the fee file, its member feedata_apple.xml, does not match its digest list"},
    {"a fee file of the application's own name, which the game reads first",
     [](const std::string& path) {
         writeFile(besidePackage(path, "Info.plist"),
                   "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>CFBundleIdentifier</key>"
                   "<string>com.example.game</string></dict></plist>");
         writeFile(besidePackage(path, "feedata_apple.com.example.game.xml"), FEES);
     },
     "feedata_apple.com.example.game.xml, is not in its digest list"},
    // What the game reads of a table recorded anew: it must be there, with its rows, read whole.
    {"the game settings removed with their digest",
     [](const std::string& path) { forgetMember(path, "Config/GameConfig_ios.csv"); },
     "the table Config/GameConfig_ios.csv, which the game reads, is missing"},
    {"a level's wave file removed with its digest",
     [](const std::string& path) { forgetMember(path, "Config/wave101.csv"); },
     "the table Config/wave101.csv, which the game reads, is missing"},
    {"the game settings with only their header",
     [](const std::string& path) { recordMember(path, "Config/GameConfig_ios.csv", SETTINGS_HEADER); },
     "its member Config/GameConfig_ios.csv does not read whole as the game reads it: Config/GameConfig_ios.csv has "
     "no rows the game reads"},
    {"a zero byte in the game settings' first cell, which the prices follow",
     [](const std::string& path) {
         std::string row = SETTINGS_ROW;
         row[row.find('|')] = '\0';
         recordMember(path, "Config/GameConfig_ios.csv", SETTINGS_HEADER + row);
     },
     "its member Config/GameConfig_ios.csv does not read whole as the game reads it: the game's text of it ends at a "
     "zero byte on line 2"},
    // The game reads none of the row's numbers after the zero byte, nor any later row.
    {"a zero byte in a monster's name",
     [](const std::string& path) {
         recordMember(path, "Config/Monster.csv",
                      "id,name,armature,kind,text4,blood,speed,damage,gold,energy\n"
                      "1001,B" +
                          std::string(1, '\0') + "t,b,2,t,60,1.3,1,8,3\n");
     },
     "its member Config/Monster.csv does not read whole as the game reads it: the game's text of it ends at a zero "
     "byte on line 2"},
    {"a row the game skips",
     [](const std::string& path) { recordMember(path, "Config/LoginAward.csv", "d\nl,1,10\n2,1,5\n"); },
     "Config/LoginAward.csv line 2: the row does not start with an id (\"l\"), and the game skips it"},
    {"a reward currency that reads in part",
     [](const std::string& path) { recordMember(path, "Config/GameLevel.csv", LEVELS_HEADER + levelRow("1e9")); },
     "Config/GameLevel.csv line 2 (id 101): column 5 (rewardCurrency (1 pig coins, 0 gems)) holds \"1e9\""},
    {"a lottery chance past an int's range",
     [](const std::string& path) {
         recordMember(path, "Config/LotteryConfig.csv", LOTTERY_HEADER + "0,1e11,king item,1\n1,0.5,pig coins,500\n");
     },
     "Config/LotteryConfig.csv line 2 (id 0): column 1 (probability) holds \"1e11\", not a number from 0 to 1"},
    // A quote, which the game's reader takes apart otherwise than the table reads (here the damage
    // would be read as the gold), a list shorter than the entries the game reads (the 60- and
    // 120-gem packs would be paid for and never given) and a wave's gift-box chance that reads in part.
    {"a quoted monster name",
     [](const std::string& path) {
         recordMember(path, "Config/Monster.csv",
                      "id,name,armature,kind,text4,blood,speed,damage,gold,energy\n"
                      "1001,\"Bat, the elder\",b,2,t,60,1.3,1,-60,3\n");
     },
     "its member Config/Monster.csv does not read whole as the game reads it: Config/Monster.csv line 2: column 1 "
     "holds a double quote"},
    {"the shop's gem amounts without two packs",
     [](const std::string& path) {
         std::string row = SETTINGS_ROW;
         row.replace(row.find(",20|40|60|120,"), 14, ",20|40,");
         recordMember(path, "Config/GameConfig_ios.csv", SETTINGS_HEADER + row);
     },
     "Config/GameConfig_ios.csv line 2: column 7 (list7 (shop gem amounts)) holds \"20|40\", 2 entries, and the game "
     "reads 4"},
    {"a wave's gift-box chance with an exponent",
     [](const std::string& path) {
         recordMember(path, "Config/wave101.csv",
                      "wave,monsters,icon,bloodScales,intervals,delay,route,chances\n1,1001_5,0,0.79,1.4,3,1,1e9\n");
     },
     "Config/wave101.csv line 2 (id 1): column 7 (gift-box chances (key|diamond)) holds \"1e9\""},
    // Lists read by one index counted both ways: a research level the lab sells by its price reads
    // its bonus (0 where the bonuses end). A number the battle reads must be finite, and a speed
    // such that a monster arrives.
    {"a tower's research prices beyond its bonuses",
     [](const std::string& path) {
         recordMember(path, "Config/TowerUpgrade.csv",
                      "id,t1,t2,damage,energy,l5,v6,v7,l8\n0,r,t,0.05,0,200|400,0,0,30\n");
     },
     "its member Config/TowerUpgrade.csv does not read whole as the game reads it: Config/TowerUpgrade.csv line 2 (id "
     "0): column 3 (damageBonus) holds \"0.05\", 1 entry, and the game reads 2"},
    {"a monster's speed of inf",
     [](const std::string& path) {
         recordMember(path, "Config/Monster.csv",
                      "id,name,armature,kind,text4,blood,speed,damage,gold,energy\n1001,Bat,b,2,t,60,inf,1,8,3\n");
     },
     "its member Config/Monster.csv holds a number the battle cannot use: Config/Monster.csv line 2 (id 1001): "
     "column 6 (speed) holds \"inf\", not 0 or a finite number from 0.1 to 100"},
    // A speed of 0 as written stands (a gift box), but not in a monster that a level's waves bring to
    // walk its road.
    {"a walking monster's speed of 0",
     [](const std::string& path) {
         recordMember(path, "Config/Monster.csv",
                      "id,name,armature,kind,text4,blood,speed,damage,gold,energy\n1001,Bat,b,2,t,60,0,1,8,3\n");
     },
     "its member Config/Monster.csv holds a number the battle cannot use: Config/Monster.csv line 2 (id 1001): "
     "column 6 (speed) holds \"0\", and Config/wave101.csv line 2 brings it to walk its road"},
    {"a standing gift box that no wave brings to walk",
     [](const std::string& path) {
         recordMember(path, "Config/Monster.csv",
                      "id,name,armature,kind,text4,blood,speed,damage,gold,energy\n1001,Bat,b,2,t,60,1.3,1,8,3\n"
                      "6001,Gift Box,m,1,gift,150,0,0,15,2\n");
     },
     ""},
    {"a wave interval of 1e20 seconds",
     [](const std::string& path) {
         recordMember(path, "Config/wave101.csv",
                      "wave,monsters,icon,bloodScales,intervals,delay,route\n1,1001_5,0,0.79,1e20,3,1\n");
     },
     "Config/wave101.csv line 2 (id 1): column 4 (intervals (seconds)) holds \"1e20\""},
    // A member of no bytes counts as none, and its name then as a path of its own: the game reads no
    // rows, not those of the file beside the package.
    {"a table of no bytes",
     [](const std::string& path) {
         recordMember(path, "Config/LoginAward.csv", "");
         std::filesystem::create_directories(besidePackage(path, "Config"));
         writeFile(besidePackage(path, "Config/LoginAward.csv"), "d\n1,1,10\n");
     },
     "Config/LoginAward.csv has no rows the game reads"},
    // Its prices are read as the game's fee reader reads them: one that does not read is no price,
    // and the quick shop would give its larger amount for it.
    {"a fee that is not a number", [](const std::string& path) { recordFees(path, fees("abc")); },
     "holds a price the game cannot take: the item of ID 11 (code \"quickgems\") has the price \"abc\", not a whole "
     "number"},
    {"a fee with an exponent", [](const std::string& path) { recordFees(path, fees("1e9")); },
     "the item of ID 11 (code \"quickgems\") has the price \"1e9\", not a whole number from 1 to 1000000"},
    {"a negative fee", [](const std::string& path) { recordFees(path, fees("-60")); }, "has the price \"-60\""},
    {"an empty fee", [](const std::string& path) { recordFees(path, fees("")); }, "has the price \"\""},
    {"a fee with blanks around it, which the game reads whole",
     [](const std::string& path) { recordFees(path, fees(" 1500 ")); }, ""},
    {"a fee item whose ID does not read",
     [](const std::string& path) {
         recordFees(path, "<data><feeinfo><ID>11x</ID><price>1500</price><code>quickgems</code></feeinfo></data>");
     },
     "holds an item the game cannot sell: its item 1 (code \"quickgems\") has the ID \"11x\""},
    {"a fee file in the package recorded anew",
     [](const std::string& path) { recordMember(path, "feedata_apple.xml", fees("1e9")); },
     "the fee file, its member feedata_apple.xml, holds a price the game cannot take"},
    {"a fee file that does not read", [](const std::string& path) { recordFees(path, "<data><feeinfo>"); },
     "feedata_apple.xml, does not read whole"},
    // Ids one table names that another lacks: a wave's monster without its row spawns nothing (the
    // wave comes without it), a level's tower of a type the game does not make (or without its row)
    // builds nothing. A monster that walks and takes no life lets every wave through: a level won
    // with no tower.
    {"a wave's monster without its row",
     [](const std::string& path) {
         recordMember(path, "Config/wave101.csv",
                      WAVES_HEADER + "1,1001_5,0,0.79,1.4,3,1\n2,1001_5|1002_3,0,1,1,3,1\n");
     },
     "its member Config/wave101.csv brings a monster the game does not have: Config/wave101.csv line 3 (id 2): "
     "column 1 (monsters) holds \"1001_5|1002_3\", and Config/Monster.csv has no row for monster 1002"},
    {"a walking monster that takes no life",
     [](const std::string& path) {
         recordMember(path, "Config/Monster.csv", MONSTERS_HEADER + "1001,Bat,b,2,t,60,1.3,0,8,3\n");
     },
     "its member Config/Monster.csv holds a number the battle cannot use: Config/Monster.csv line 2 (id 1001): "
     "column 7 (damage) holds \"0\", and Config/wave101.csv line 2 brings it to walk its road, where a monster that "
     "takes no life"},
    {"a level's tower type that the game does not make",
     [](const std::string& path) {
         recordMember(path, "Config/GameLevel.csv", LEVELS_HEADER + with(levelRow("0"), ",400,1,", ",400,1|99,"));
     },
     "its member Config/GameLevel.csv offers a tower the game does not have: Config/GameLevel.csv line 2 (id 101): "
     "column 3 (towers) holds \"1|99\", and the game makes no tower of type 99"},
    {"a level's tower type without its row",
     [](const std::string& path) {
         recordMember(path, "Config/Tower.csv", towers().substr(0, towers().find("\n2,") + 1));
         recordMember(path, "Config/GameLevel.csv", LEVELS_HEADER + with(levelRow("0"), ",400,1,", ",400,1|3,"));
     },
     "Config/GameLevel.csv line 2 (id 101): column 3 (towers) holds \"1|3\", and Config/Tower.csv has no row for "
     "tower type 3"},
    {"a level's new tower that the game does not make",
     [](const std::string& path) {
         recordMember(path, "Config/GameLevel.csv",
                      LEVELS_HEADER + with(levelRow("0"), "wave101.csv,1,1,", "wave101.csv,1,10,"));
     },
     "column 9 (newTower) holds \"10\", and the game makes no tower of type 10"},
    {"a level's empty slot and no new tower",
     [](const std::string& path) {
         recordMember(path, "Config/GameLevel.csv",
                      LEVELS_HEADER +
                          with(with(levelRow("0"), ",400,1,", ",400,0|1,"), "wave101.csv,1,1,", "wave101.csv,1,-1,"));
     },
     ""},
    // Each level's map must be there and read, and its road lead from each of its starts to its end
    // as the battle lays it and its monsters walk it: else the battle shows its HUD alone, or its
    // monsters stand short of the end and the battle never ends.
    {"the level's map removed", [](const std::string& path) { forgetMember(path, MAP); },
     "the map images/themes/theme1/map101.tmx, which Config/GameLevel.csv line 2 (id 101) names in column 6 "
     "(mapFile), is missing: it is neither in the package nor beside it, and the battle would show its HUD alone"},
    {"a level's map that does not read", [](const std::string& path) { recordMember(path, MAP, "<map"); },
     "its member images/themes/theme1/map101.tmx, the map that Config/GameLevel.csv line 2 (id 101) names in column "
     "6 (mapFile), does not read as a map (TMX)"},
    {"a level's road cut",
     [](const std::string& path) {
         std::vector<std::string> cut = ONE_ROAD;
         cut[1][6] = '.';
         recordMember(path, MAP, levelMap(cut, ONE_ROAD_ENDS));
     },
     "its member images/themes/theme1/map101.tmx, the map that Config/GameLevel.csv line 2 (id 101) names in column "
     "6 (mapFile): its road from the first start (column 0, row 1) ends at column 1, row 1, short of the end (column "
     "12, row 1): the monsters of its waves would stand there for good, and the battle would never end"},
    {"a level's road emptied",
     [](const std::string& path) {
         recordMember(path, MAP, levelMap(std::vector<std::string>(7, NO_ROAD), ONE_ROAD_ENDS));
     },
     "its road from the first start (column 0, row 1) ends at column 0, row 1, short of the end (column 12, row 1)"},
    {"a barrier laid over a level's road",
     [](const std::string& path) {
         std::vector<std::string> barrier(7, NO_ROAD);
         barrier[1][6] = 'b';
         recordMember(path, MAP, levelMap(ONE_ROAD, ONE_ROAD_ENDS, tmxLayer("Tile", barrier)));
     },
     "its road from the first start (column 0, row 1) ends at column 1, row 1, short of the end"},
    {"a level's map without a start",
     [](const std::string& path) { recordMember(path, MAP, levelMap(ONE_ROAD, tmxObject("end", 12, 1))); },
     "names in column 6 (mapFile), has no start (an object named \"start\" or \"start1\" on its grid)"},
    {"a level's map without an end",
     [](const std::string& path) { recordMember(path, MAP, levelMap(ONE_ROAD, tmxObject("start", 0, 1))); },
     "names in column 6 (mapFile), has no end (an object named \"end\" on its grid)"},
    {"a level's map with two starts",
     [](const std::string& path) { recordMember(path, MAP, levelMap(TWO_ROADS, TWO_ROADS_ENDS)); }, ""},
    {"a level's second road cut",
     [](const std::string& path) {
         std::vector<std::string> cut = TWO_ROADS;
         cut[3][5] = '.';
         recordMember(path, MAP, levelMap(cut, TWO_ROADS_ENDS));
     },
     "its road from the second start (column 0, row 3) ends at column 1, row 3, short of the end (column 12, row 1)"},
    // A wave names the route it walks: route 2 sets out from the map's second start.
    {"a wave of route 2 on a map of one start",
     [](const std::string& path) {
         recordMember(path, "Config/wave101.csv", WAVES_HEADER + "1,1001_5,0,0.79,1.4,3,1\n1,1001_5,0,0.79,1.4,3,2\n");
     },
     "its member Config/wave101.csv names a route its level's map does not have: Config/wave101.csv line 3 (id 1): "
     "column 6 (route) holds \"2\", and images/themes/theme1/map101.tmx, the map of Config/GameLevel.csv line 2 (id "
     "101), has no second start (an object named \"start2\")"},
    {"a wave of route 2 on a map of two starts",
     [](const std::string& path) {
         recordMember(path, MAP, levelMap(TWO_ROADS, TWO_ROADS_ENDS));
         recordMember(path, "Config/wave101.csv", WAVES_HEADER + "1,1001_5,0,0.79,1.4,3,1\n1,1001_5,0,0.79,1.4,3,2\n");
     },
     ""},
    // A gift level's boxes land on its road and walk nowhere: its map need only read.
    {"a gift level's road cut",
     [](const std::string& path) {
         std::vector<std::string> cut = ONE_ROAD;
         cut[1][6] = '.';
         recordMember(path, MAP, levelMap(cut, ONE_ROAD_ENDS));
         recordMember(path, "Config/GameLevel.csv",
                      LEVELS_HEADER + "101,3,400,1,25|10|10,0,map101.tmx,wave101.csv,1,-1,0,0,20,10|5,1|2\n");
     },
     ""},
    // Only the tables are compared at the start (the pictures and sounds grant nothing, and reading
    // them all would slow every start): a changed sound passes.
    {"a sound changed", [](const std::string& path) { damageMember(path, "sound/mp3/battle/Win.mp3"); }, ""},
};

} // namespace

TEST(ResourcePackageCheck, RefusesAPackageThatDoesNotOpenOrWhoseTablesAreNotTheOnesPacked) {
    for (const DamageCase& c : CASES) {
        TempDir folder;
        const std::string path = folder.file("001.zpk");
        buildPacked(path, MEMBERS);
        c.damage(path);
        const std::string problem = ResourcePackageCheck::problemWith(path);
        if (std::string(c.expected).empty()) {
            EXPECT_EQ(problem, "") << c.what;
            continue;
        }
        EXPECT_NE(problem.find(c.expected), std::string::npos) << c.what << ": " << problem;
        EXPECT_NE(problem.find(path), std::string::npos) << c.what << " does not name the file: " << problem;
    }
}
