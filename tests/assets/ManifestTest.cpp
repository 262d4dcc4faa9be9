// The built package holds every name of the manifest (frames in their sheets, images, fonts,
// armatures with their bones, movements, loop flags and events, sounds), and the armatures keep the
// promises the game's code relies on: the events it waits for, effects that end empty, attack
// movements no longer than the attack interval.
#include "Bundle.h"
#include "GuideScript.h"
#include "Manifest.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <tinyxml2.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

using assettest::Bundle;
using json = nlohmann::json;

namespace {

const assetgen::Manifest& manifest() {
    static const assetgen::Manifest m = assetgen::readManifest(std::string(TDGAME_SOURCE_DIR) + "/assets/manifest.txt");
    return m;
}

using assettest::pngSize;

struct Sheet {
    std::set<std::string> frames;
    std::string texture;
    std::string size;
};

// Reads a sprite-sheet property list: the frame names and the texture metadata.
Sheet readSheet(const std::string& member) {
    Sheet sheet;
    tinyxml2::XMLDocument doc;
    std::string text = Bundle::instance().read(member);
    if (doc.Parse(text.c_str(), text.size()) != tinyxml2::XML_SUCCESS)
        return sheet;
    auto* root = doc.FirstChildElement("plist") ? doc.FirstChildElement("plist")->FirstChildElement("dict") : nullptr;
    for (auto* key = root ? root->FirstChildElement("key") : nullptr; key; key = key->NextSiblingElement("key")) {
        auto* value = key->NextSiblingElement();
        std::string name = key->GetText() ? key->GetText() : "";
        if (name == "frames") {
            for (auto* f = value->FirstChildElement("key"); f; f = f->NextSiblingElement("key"))
                sheet.frames.insert(f->GetText());
        } else if (name == "metadata") {
            for (auto* m = value->FirstChildElement("key"); m; m = m->NextSiblingElement("key")) {
                std::string field = m->GetText();
                auto* v = m->NextSiblingElement();
                if (field == "textureFileName")
                    sheet.texture = v->GetText();
                else if (field == "size")
                    sheet.size = v->GetText();
            }
        }
    }
    return sheet;
}

std::string folderOf(const std::string& member) { return member.substr(0, member.rfind('/') + 1); }

json readJson(const std::string& member) {
    return json::parse(Bundle::instance().read(member), nullptr, false);
}

const json* movement(const json& doc, const std::string& name) {
    for (const json& m : doc["animation_data"][0]["mov_data"])
        if (m["name"] == name)
            return &m;
    return nullptr;
}

std::set<std::string> eventsOf(const json& move) {
    std::set<std::string> events;
    for (const json& bone : move["mov_bone_data"])
        for (const json& frame : bone["frame_data"])
            if (frame.contains("evt"))
                events.insert(frame["evt"].get<std::string>());
    return events;
}

bool endsEmpty(const json& move) {
    for (const json& bone : move["mov_bone_data"]) {
        const json* last = nullptr;
        for (const json& frame : bone["frame_data"])
            if (!last || frame["fi"].get<int>() >= (*last)["fi"].get<int>())
                last = &frame;
        if (last && (*last)["dI"].get<int>() != -1)
            return false;
    }
    return true;
}

class ManifestTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!Bundle::instance().isOpen())
            GTEST_FAIL() << "cannot open " << Bundle::instance().packagePath();
    }
};

} // namespace

TEST_F(ManifestTest, SheetsImagesFontsAndSoundsAreInThePackage) {
    std::set<std::string> allFrames;
    for (const auto& spec : manifest().sheets) {
        Sheet sheet = readSheet(spec.member);
        ASSERT_FALSE(sheet.frames.empty()) << spec.member;
        for (const auto& frame : spec.frames)
            EXPECT_TRUE(sheet.frames.count(frame.name)) << spec.member << " lacks " << frame.name;
        const std::string texture = folderOf(spec.member) + sheet.texture;
        auto [w, h] = pngSize(Bundle::instance().read(texture));
        EXPECT_EQ("{" + std::to_string(w) + "," + std::to_string(h) + "}", sheet.size) << texture;
    }
    for (const auto& image : manifest().images) {
        auto size = pngSize(Bundle::instance().read(image.member));
        EXPECT_EQ(size, std::make_pair(image.width, image.height)) << image.member;
    }
    for (const auto& font : manifest().fonts) {
        auto size = pngSize(Bundle::instance().read(font.member));
        EXPECT_EQ(size.first, font.cellWidth * static_cast<int>(font.glyphs.size())) << font.member;
        EXPECT_EQ(size.second, font.cellHeight) << font.member;
    }
    for (const auto& sound : manifest().sounds) {
        std::string bytes = Bundle::instance().read(sound.member);
        ASSERT_GE(bytes.size(), 4u) << sound.member;
        bool frameSync = (unsigned char)bytes[0] == 0xff && ((unsigned char)bytes[1] & 0xe0) == 0xe0;
        EXPECT_TRUE(frameSync || bytes.compare(0, 3, "ID3") == 0) << sound.member << " is not MP3";
    }
    // No sound the generator does not know of: every MP3 of the package is a manifest sound or a
    // tutorial voice.
    std::set<std::string> listed;
    for (const auto& sound : manifest().sounds)
        listed.insert(sound.member);
    for (const std::string& name : Bundle::instance().members()) {
        if (name.size() > 4 && name.compare(name.size() - 4, 4, ".mp3") == 0) {
            EXPECT_TRUE(listed.count(name) || name.rfind("sound/mp3/guide/", 0) == 0) << name;
        }
    }
}

TEST_F(ManifestTest, ArmaturesHoldTheirBonesMovementsLoopFlagsAndEvents) {
    std::set<std::string> frameNames;
    for (const auto& sheet : manifest().sheets)
        for (const auto& frame : sheet.frames)
            frameNames.insert(frame.name);
    for (const auto& spec : manifest().armatures) {
        SCOPED_TRACE(spec.member);
        EXPECT_EQ(spec.member.substr(spec.member.rfind('/') + 1), spec.name + ".ExportJson");
        json doc = readJson(spec.member);
        ASSERT_FALSE(doc.is_discarded());
        EXPECT_EQ(doc["armature_data"][0]["name"], spec.name);
        EXPECT_EQ(doc["animation_data"][0]["name"], spec.name);
        EXPECT_TRUE(doc.contains("content_scale"));

        // Bones and their pictures, in the sheet the file names beside itself.
        const std::string plist = folderOf(spec.member) + doc["config_file_path"][0].get<std::string>();
        Sheet sheet = readSheet(plist);
        // The reader takes each sheet's picture from the property list's own name.
        const std::string png = doc["config_png_path"][0].get<std::string>();
        EXPECT_EQ(png, doc["config_file_path"][0].get<std::string>().substr(
                           0, doc["config_file_path"][0].get<std::string>().rfind('.')) + ".png");
        EXPECT_TRUE(Bundle::instance().has(folderOf(spec.member) + png));
        std::set<std::string> bones;
        bool setupShows = false;
        for (const json& bone : doc["armature_data"][0]["bone_data"]) {
            bones.insert(bone["name"]);
            for (const json& display : bone["display_data"]) {
                std::string frame = display["name"];
                EXPECT_TRUE(sheet.frames.count(frame)) << frame;
                EXPECT_TRUE(frameNames.insert(frame).second) << frame << " clashes with another frame";
                setupShows = setupShows || bone["dI"] == 0;
            }
        }
        EXPECT_TRUE(setupShows) << "the setup pose shows nothing, so the armature has no size";
        for (const auto& bone : spec.bones)
            EXPECT_TRUE(bones.count(bone.name)) << bone.name;

        for (const auto& move : spec.moves) {
            const json* m = movement(doc, move.name);
            ASSERT_TRUE(m) << "movement " << move.name;
            EXPECT_EQ((*m)["lp"].get<bool>(), move.loop) << move.name;
            std::set<std::pair<std::string, int>> placed;
            for (const json& bone : (*m)["mov_bone_data"])
                for (const json& frame : bone["frame_data"])
                    if (frame.contains("evt"))
                        placed.insert({frame["evt"].get<std::string>(), frame["fi"].get<int>()});
            for (const auto& event : move.events)
                EXPECT_TRUE(placed.count({event.name, event.frame})) << move.name << " event " << event.name;
            if (move.endsEmpty) {
                EXPECT_TRUE(endsEmpty(*m)) << move.name;
            }
        }
    }
}

// What the game's code waits for, written down independently of the manifest.
TEST_F(ManifestTest, ArmaturesGiveTheCodeTheEventsItWaitsFor) {
    enum Loop { kEither, kLoops, kOnce };
    struct Need {
        std::string armature;
        std::string move;
        std::vector<std::string> events;
        Loop loop = kEither; // kOnce where the code waits for the movement to complete
    };
    std::vector<Need> needs;
    auto member = [](const std::string& name) {
        for (const auto& spec : manifest().armatures)
            if (spec.name == name)
                return spec.member;
        return std::string();
    };
    const std::vector<std::string> towers = {"dingzi",      "shuipao", "lingdang", "citie", "huixuanbiao",
                                             "quantou",     "dapao",   "dengpao",  "feiji"};
    for (const std::string& t : towers) {
        needs.push_back({t, "Dizuo", {}});
        needs.push_back({t, "boom", {}});
        for (const std::string suffix : {"", "2", "3"}) {
            needs.push_back({t, "BuildAction" + suffix, {"buildend"}});
            needs.push_back({t, "BreathAction" + suffix, {}});
            // Breathing comes back on "attackover", except for the kinds that return another way.
            const bool returns = t == "huixuanbiao" || t == "quantou" || t == "feiji" || t == "citie";
            needs.push_back({t, "AttackAction" + suffix, returns ? std::vector<std::string>{"shoot"}
                                                                 : std::vector<std::string>{"shoot", "attackover"}});
            needs.push_back({t, "GrowUpAction" + suffix, {"uplevelover"}});
            // The boomerang ignores "attackover" and breathes again on its return's frame event; the
            // plane breathes again when its return completes.
            if (t == "huixuanbiao")
                needs.push_back({t, "RebackAction" + suffix, {"buildend"}});
            if (t == "feiji")
                needs.push_back({t, "RebackAction" + suffix, {}, kOnce});
        }
    }
    for (const std::string suffix : {"", "2", "3"})
        needs.push_back({"lingdang", "bullet" + suffix, {"bulletend"}});
    for (const std::string b : {"bullet1", "bullet2", "bullet3"})
        needs.push_back({"dengpao", b, {}});
    for (const std::string b : {"bullet1_1", "bullet2_1", "bullet3_1", "bullet1_2"})
        needs.push_back({"quantou", b, {}});
    for (const std::string h : {"porcello", "lalune", "minobor", "vastokrag", "tuku", "brakomar", "pyrelle", "nivadra",
                                "granbark", "volodrin"}) {
        needs.push_back({h, "BuildAction1", {"buildend"}});
        needs.push_back({h, "BreathAction1", {}});
        needs.push_back({h, "BreathAction2", {}});
        needs.push_back({h, "AttackAction1", {"shoot", "attackover"}});
        needs.push_back({h, "AttackAction2", {"shoot", "attackover"}});
        // Its end clears the hero's skill flag: a looping one would keep the hero from ever attacking.
        needs.push_back({h, "MaxSkill", {"BlackEnd"}, kOnce});
        if (h != "brakomar" && h != "granbark")
            needs.push_back({h, "bullet", {}, h == "porcello" ? kLoops : kEither});
        if (h != "granbark")
            needs.push_back({h, "boom", {}});
    }
    for (const std::string m : {"bianfu", "mao", "mianyang", "monster", "niutou", "she", "pangxie", "qipaoguai", "woniu",
                                "emo", "feie", "yuguai", "tunyunguai", "languai", "lvguai", "hongguai", "hema",
                                "shuangtoulong", "stone_boss"}) {
        needs.push_back({m, "MoveAction", {"moveover"}, kLoops});
        needs.push_back({m, "MoveAction2", {}});
        needs.push_back({m, "ShoutAction", {"moveover"}});
        needs.push_back({m, "JumpAction", {"moveover"}});
        needs.push_back({m, "DownAction", {}});
    }
    for (const std::string m : {"stone_down1", "stone_down2", "stone_fly", "stone_walk"})
        needs.push_back({"stone_boss", m, {}});
    // Their completions make the boss jump and then walk.
    needs.push_back({"stone_boss", "stone_down3", {}, kOnce});
    needs.push_back({"stone_boss", "stone_down", {}, kOnce});
    for (const std::string m : {"born_eff", "nengliang_eff", "qiqiu_piao", "yunxuan", "slow", "slow2", "fire", "icy",
                                "tengtiao"})
        needs.push_back({"tongyong", m, {}, kLoops});
    for (const std::string m : {"qiqiu_boom", "build_smoge1", "build_smoge2", "leveup1", "leveup2"})
        needs.push_back({"tongyong", m, {}, kOnce});
    needs.push_back({"UI_animation3", "begin_123", {"dingding", "dangdang"}});
    for (const std::string m : {"begin_go", "hand", "hand2", "quinmarwang_button", "add_power"})
        needs.push_back({"UI_animation3", m, {}});
    needs.push_back({"jinbi", "dead_gold", {}, kOnce});
    needs.push_back({"princess", "TouchAction1", {"touchend"}});
    needs.push_back({"princess", "TouchAction2", {"touchend"}});
    needs.push_back({"princess", "HurtAction1", {"hurtend"}});
    needs.push_back({"princess", "HurtAction2", {"hurtend"}});
    needs.push_back({"princess", "VictoryAction", {"victoryend"}});
    // A fall's completion starts the dizziness, the wake's the run; the peel and the dust hide when
    // they complete.
    needs.push_back({"princess", "DownAction", {"caidao"}, kOnce});
    needs.push_back({"princess", "AwakeAction", {}, kOnce});
    needs.push_back({"princess", "xiangjiaopi", {}, kOnce});
    needs.push_back({"princess", "dust", {}, kOnce});
    needs.push_back({"princess", "RunAction", {"dust_out"}});
    for (const std::string m : {"BreathAction", "BreathAction2", "StopAction", "VertigoAction"})
        needs.push_back({"princess", m, {}});
    needs.push_back({"bianshen_eff", "Animation1", {"turn"}, kOnce});
    needs.push_back({"quinmorwang", "quinmarwang", {"BlackOver", "Shake", "AllDie", "ShakeOver"}, kOnce});
    needs.push_back({"monkey_banana", "throw_banana", {}});
    // dazhao1's completion starts the hold.
    needs.push_back({"brakomar_dazhao", "dazhao1", {"boom"}, kOnce});
    needs.push_back({"brakomar_dazhao", "dazhao2", {}, kLoops});
    needs.push_back({"brakomar_dazhao", "dazhao3", {}, kOnce});
    needs.push_back({"UI_animation4", "box_boom", {}, kOnce});
    // The first movements chain into the loops on completion; the glow counts the pickup when it completes.
    needs.push_back({"UI_animation5", "yaoshi_animation_normal", {"number"}, kOnce});
    needs.push_back({"UI_animation5", "zuanshi_animation_normal", {"number"}, kOnce});
    needs.push_back({"UI_animation5", "shouji_guang", {}, kOnce});
    for (const std::string m : {"yaoshi_animation_loop", "zuanshi_animation_loop", "flower_animation"})
        needs.push_back({"UI_animation5", m, {}, kLoops});
    for (const std::string m : {"yaoshi_animation_gone", "zuanshi_animation_gone", "shadow_gone"})
        needs.push_back({"UI_animation5", m, {}});

    std::map<std::string, json> docs;
    for (const Need& need : needs) {
        SCOPED_TRACE(need.armature + " " + need.move);
        const std::string file = member(need.armature);
        ASSERT_FALSE(file.empty()) << "no armature " << need.armature;
        if (!docs.count(file))
            docs[file] = readJson(file);
        const json* m = movement(docs[file], need.move);
        ASSERT_TRUE(m);
        std::set<std::string> events = eventsOf(*m);
        for (const std::string& e : need.events)
            EXPECT_TRUE(events.count(e)) << "missing event " << e;
        if (need.loop != kEither) {
            EXPECT_EQ((*m)["lp"].get<bool>(), need.loop == kLoops) << (need.loop == kOnce ? "must" : "must not")
                                                                  << " complete";
        }
    }
    // The speech bubbles come on these events of the escorted character.
    std::set<std::string> princessEvents;
    for (const json& m : docs[member("princess")]["animation_data"][0]["mov_data"])
        for (const std::string& e : eventsOf(m))
            princessEvents.insert(e);
    EXPECT_TRUE(princessEvents.count("wenzi") && princessEvents.count("wenzi2"));
    // Parts played by movement index 0, and the ultimates that nobody stops.
    for (const std::string name : {"tongyong", "pyrelle_dazhao", "nivadra_dazhao", "granbark_dazhao", "volodrin_dazhao"}) {
        json doc = readJson(member(name));
        ASSERT_FALSE(doc["animation_data"][0]["mov_data"].empty()) << name;
    }
    EXPECT_TRUE(endsEmpty(readJson(member("tongyong"))["animation_data"][0]["mov_data"][0]));
    EXPECT_FALSE(readJson(member("tongyong"))["animation_data"][0]["mov_data"][0]["lp"].get<bool>())
        << "the sale puff plays once";
    EXPECT_TRUE(endsEmpty(readJson(member("granbark_dazhao"))["animation_data"][0]["mov_data"][0]));
    // One-shot effects whose nodes the game never removes.
    const std::vector<std::pair<std::string, std::string>> empties = {
        {"jinbi", "dead_gold"},          {"tongyong", "build_smoge1"},  {"tongyong", "build_smoge2"},
        {"tongyong", "leveup1"},         {"tongyong", "leveup2"},       {"tongyong", "qiqiu_boom"},
        {"UI_animation4", "box_boom"},   {"UI_animation5", "shadow_gone"}, {"bianshen_eff", "Animation1"},
        {"quinmorwang", "quinmarwang"},  {"brakomar_dazhao", "dazhao3"}, {"dengpao", "bullet1"}};
    for (const auto& [armature, move] : empties)
        EXPECT_TRUE(endsEmpty(*movement(docs.count(member(armature)) ? docs[member(armature)] : readJson(member(armature)),
                                        move)))
            << armature << " " << move << " must end on an empty frame";
    // The countdown must be seen: its first event comes after the tween-in.
    EXPECT_GE((*movement(docs[member("UI_animation3")], "begin_123"))["to"].get<int>(), 60);
}

TEST_F(ManifestTest, AttackMovementsFitTheAttackIntervalAndHitEffectsTheirSecond) {
    auto towers = assettest::parseCsv(Bundle::instance().read("Config/Tower.csv"));
    // The attack interval of every level: the attack animation is sped up to fit the shortest.
    std::map<int, int> shortestInterval;
    for (size_t r = 1; r < towers.size(); ++r) {
        int shortest = 0;
        for (const std::string& piece : assettest::splitText(towers[r][6], '|'))
            if (!piece.empty() && (shortest == 0 || std::atoi(piece.c_str()) < shortest))
                shortest = std::atoi(piece.c_str());
        shortestInterval[std::atoi(towers[r][0].c_str())] = shortest;
    }
    const std::vector<std::pair<int, std::string>> kinds = {
        {1, "dingzi"}, {2, "shuipao"}, {3, "lingdang"}, {5, "huixuanbiao"}, {6, "quantou"},
        {7, "dapao"},  {8, "dengpao"}, {9, "feiji"}};
    for (const auto& [type, name] : kinds) {
        json doc = readJson("animation/nomaltower/" + name + "/" + name + ".ExportJson");
        for (const std::string suffix : {"", "2", "3"}) {
            const json* attack = movement(doc, "AttackAction" + suffix);
            ASSERT_TRUE(attack) << name;
            EXPECT_LE((*attack)["dr"].get<int>() * 1000 / 60, shortestInterval[type]) << name << " attack is sped up";
        }
        const json* boom = movement(doc, "boom");
        ASSERT_TRUE(boom);
        EXPECT_LE((*boom)["dr"].get<int>(), 60) << name << " hit effect outlives its 1 s";
    }
    // Heroes in both forms: the attack speed comes from "AttackAction1".
    const std::vector<std::pair<int, std::vector<std::string>>> heroes = {
        {11, {"porcello", "brakomar"}}, {12, {"lalune", "pyrelle"}}, {13, {"minobor", "nivadra"}},
        {14, {"vastokrag", "granbark"}}, {15, {"tuku", "volodrin"}}};
    for (const auto& [type, names] : heroes)
        for (const std::string& name : names) {
            json doc = readJson("animation/herotower/" + name + "/" + name + ".ExportJson");
            const json* attack = movement(doc, "AttackAction1");
            ASSERT_TRUE(attack) << name;
            EXPECT_LE((*attack)["dr"].get<int>() * 1000 / 60, shortestInterval[type]) << name << " attack is sped up";
            if (const json* boom = movement(doc, "boom")) {
                EXPECT_LE((*boom)["dr"].get<int>(), 60) << name << " hit effect outlives its 1 s";
            }
        }
}

TEST_F(ManifestTest, MemberNamesSuitThePackageAndTheAudioCopies) {
    std::set<std::string> folded, audio;
    for (const std::string& name : Bundle::instance().members()) {
        EXPECT_LE(name.size(), 1023u);
        EXPECT_EQ(name.find(".."), std::string::npos) << name;
        EXPECT_NE(name.find_first_not_of(' '), std::string::npos);
        std::string key = name;
        std::transform(key.begin(), key.end(), key.begin(), [](char c) { return c == '\\' ? '/' : std::tolower(c); });
        EXPECT_TRUE(folded.insert(key).second) << name << " differs from another member only in case";
        if (name.size() > 4 && name.compare(name.size() - 4, 4, ".mp3") == 0) {
            std::string copy = name;
            std::replace(copy.begin(), copy.end(), '/', '_');
            EXPECT_TRUE(audio.insert(copy).second) << name;
        }
        EXPECT_FALSE(Bundle::instance().read(name).empty()) << name << " is empty, which reads as missing";
    }
}

namespace {

struct Extent {
    double left = 0, right = 0, bottom = 0, top = 0;
    double width() const { return right - left; }
    double height() const { return top - bottom; }
};

// The setup-pose box of the bones a movement shows on its first key frame, in the armature's space.
Extent shownExtent(const json& doc, const std::string& move) {
    Extent box{1e9, -1e9, 1e9, -1e9};
    const json* m = movement(doc, move);
    if (!m)
        return {};
    for (const json& boneFrames : (*m)["mov_bone_data"]) {
        const json& frames = boneFrames["frame_data"];
        if (frames.empty() || frames[0]["dI"].get<int>() < 0)
            continue;
        for (const json& bone : doc["armature_data"][0]["bone_data"]) {
            if (bone["name"] != boneFrames["name"] || bone["display_data"].empty())
                continue;
            const json& display = bone["display_data"][frames[0]["dI"].get<int>()];
            std::string texture = display["name"];
            texture = texture.substr(0, texture.rfind('.'));
            for (const json& t : doc["texture_data"]) {
                if (t["name"] != texture)
                    continue;
                const json& skin = display["skin_data"][0];
                const double sx = bone["cX"].get<double>() * skin["cX"].get<double>();
                const double sy = bone["cY"].get<double>() * skin["cY"].get<double>();
                const double w = t["width"].get<double>() * sx, h = t["height"].get<double>() * sy;
                const double x = bone["x"].get<double>() + skin["x"].get<double>();
                const double y = bone["y"].get<double>() + skin["y"].get<double>();
                box.left = std::min(box.left, x - w * t["pX"].get<double>());
                box.right = std::max(box.right, x + w * (1 - t["pX"].get<double>()));
                box.bottom = std::min(box.bottom, y - h * t["pY"].get<double>());
                box.top = std::max(box.top, y + h * (1 - t["pY"].get<double>()));
            }
        }
    }
    return box;
}

} // namespace

// The box of the bones shown in the setup pose: the armature's content size.
Extent setupExtent(const json& doc) {
    json pose = json::object();
    pose["name"] = "setup";
    pose["mov_bone_data"] = json::array();
    for (const json& bone : doc["armature_data"][0]["bone_data"])
        pose["mov_bone_data"].push_back({{"name", bone["name"]}, {"frame_data", {{{"dI", bone["dI"]}}}}});
    json single = doc;
    single["animation_data"][0]["mov_data"] = json::array({pose});
    return shownExtent(single, "setup");
}

// Sizes the code measures by: it scales or places these pictures with fixed numbers.
TEST_F(ManifestTest, PicturesTheCodeMeasuresHaveTheirSizes) {
    // A monster's hit rectangle is its content size less 20 in height.
    for (const std::string m : {"bianfu", "mao", "mianyang", "monster", "niutou", "she", "pangxie", "qipaoguai", "woniu",
                                "emo", "feie", "yuguai", "tunyunguai", "languai", "lvguai", "hongguai", "hema",
                                "shuangtoulong", "stone_boss"}) {
        const Extent body = setupExtent(readJson("animation/monsters/" + m + "/" + m + ".ExportJson"));
        EXPECT_GT(body.width(), 20) << m;
        EXPECT_GT(body.height() - 20, 20) << m << " leaves almost no hit rectangle";
    }
    const Extent princess = setupExtent(readJson("animation/princess/princess.ExportJson"));
    EXPECT_TRUE(princess.width() > 20 && princess.height() > 20) << "the escorted character has no size";
    // Every part picture has a size, so whatever a setup pose shows counts towards the content size.
    int armatures = 0;
    for (const std::string& name : Bundle::instance().members()) {
        if (name.size() < 11 || name.compare(name.size() - 11, 11, ".ExportJson") != 0)
            continue;
        ++armatures;
        const json doc = readJson(name);
        ASSERT_FALSE(doc.is_discarded()) << name;
        for (const json& t : doc["texture_data"])
            EXPECT_TRUE(t["width"].get<double>() > 0 && t["height"].get<double>() > 0) << name << " " << t["name"];
    }
    EXPECT_GE(armatures, 52);

    auto tower = [](const std::string& name) {
        return readJson("animation/nomaltower/" + name + "/" + name + ".ExportJson");
    };
    const json bell = tower("lingdang"), magnet = tower("citie"), lamp = tower("dengpao"), glove = tower("quantou"),
               cannon = tower("dapao");
    for (const std::string suffix : {"", "2", "3"}) {
        // The bell's ring is scaled by range / 100: a circle of radius 100 at scale 1.
        const Extent ring = shownExtent(bell, "bullet" + suffix);
        EXPECT_NEAR(ring.width(), 200, 2) << "bell ring " << suffix;
        EXPECT_NEAR(ring.height(), 200, 2) << "bell ring " << suffix;
        // The magnet's beam runs 170 along -x from the tower.
        const Extent beam = shownExtent(magnet, "bullet" + suffix);
        EXPECT_NEAR(beam.right, 0, 5) << "magnet beam " << suffix;
        EXPECT_NEAR(beam.left, -170, 5) << "magnet beam " << suffix;
    }
    // The lamp's hit strip is 800 x 10 starting 30 out along -x: its ray shows where it hits.
    for (const std::string bullet : {"bullet1", "bullet2", "bullet3"}) {
        const Extent ray = shownExtent(lamp, bullet);
        EXPECT_NEAR(ray.right, -30, 5) << bullet;
        EXPECT_NEAR(ray.left, -830, 5) << bullet;
        EXPECT_GE(ray.height(), 10) << bullet;
    }
    // The glove's spring is stretched by distance / 100.
    EXPECT_NEAR(shownExtent(glove, "bullet1_2").width(), 100, 2);
    // The cannon's hit effect is scaled by splash radius / 90.
    const Extent blast = shownExtent(cannon, "boom");
    EXPECT_NEAR(blast.width(), 180, 2);
    EXPECT_NEAR(blast.height(), 180, 2);
    // The Krag's beam reaches about 166 to 220 along +x.
    const Extent krag = shownExtent(readJson("animation/herotower/vastokrag/vastokrag.ExportJson"), "bullet");
    EXPECT_GE(krag.left, -5);
    EXPECT_TRUE(krag.right >= 166 && krag.right <= 220) << krag.right;
}

// The life on the level choice's chapter pictures (played at the picture's centre, y 320) keeps out of
// the bands of the two rows of level buttons (y 395 and 190, about 90 high, with their rating stars and
// the hero marker up to 70 above the top row: the marker's 72-high picture stands from 47 below the
// button's top edge and bobs 2; 30 above the bottom one), drifting 40 either way. Above that band the
// top bar's plates begin at y 577 (257 above the centre); the level choice's screen test keeps the
// cloud clear of them.
TEST_F(ManifestTest, ChapterPictureLifeStaysClearOfTheLevelButtons) {
    const std::pair<double, double> rows[] = {{190 - 45 - 320, 190 + 45 + 30 - 320}, {395 - 45 - 320, 395 + 45 + 70 - 320}};
    int seen = 0;
    for (const auto& armature : manifest().armatures) {
        if (armature.member.find("animation/choose_animation/pic") != 0)
            continue;
        ++seen;
        for (const auto& bone : armature.bones) {
            const double low = bone.y - bone.height / 2.0, high = bone.y + bone.height / 2.0;
            for (const auto& [rowLow, rowHigh] : rows)
                EXPECT_TRUE(high <= rowLow || low >= rowHigh)
                    << armature.name << " " << bone.name << " spans " << low << ".." << high;
            EXPECT_NE(bone.painter, "stars") << armature.name << ": stars rate the levels on this screen";
        }
    }
    EXPECT_EQ(seen, 6);
}

namespace {

// Every <string> text below the element, in document order.
void collectStrings(const tinyxml2::XMLElement* element, std::vector<std::pair<std::string, std::string>>& texts) {
    for (auto* e = element ? element->FirstChildElement() : nullptr; e; e = e->NextSiblingElement()) {
        if (std::string(e->Name()) == "string" && e->GetText())
            texts.emplace_back("strings/string.xml", e->GetText());
        collectStrings(e, texts);
    }
}

} // namespace

// The player's two currencies have one name each wherever a word names them: "Gems" and "Pig
// coins". A coin word without "pig" before it (a pack's or a daily reward's "Coins" beside the pig
// coin) names neither. Words of pictures and layouts ("_" for a space), of the text table and of the
// tutorial.
TEST_F(ManifestTest, ThePigCoinsAreCalledPigCoinsEverywhere) {
    std::vector<std::pair<std::string, std::string>> texts; // where, words
    auto add = [&texts](const std::string& where, const assetgen::Args& args) {
        const std::string words = assetgen::arg(args, "text");
        if (!words.empty()) {
            texts.emplace_back(where, words);
        }
    };
    for (const auto& sheet : manifest().sheets)
        for (const auto& frame : sheet.frames)
            add(frame.name, frame.args);
    for (const auto& image : manifest().images)
        add(image.member, image.args);
    for (const auto& layout : manifest().layouts)
        for (const auto& widget : layout.widgets)
            add(layout.member + " " + widget.path, widget.args);
    tinyxml2::XMLDocument strings;
    const std::string table = Bundle::instance().read("strings/string.xml");
    ASSERT_EQ(strings.Parse(table.c_str(), table.size()), tinyxml2::XML_SUCCESS);
    collectStrings(strings.RootElement(), texts);
    for (const auto& step : assetgen::readGuideScript(std::string(TDGAME_SOURCE_DIR) + "/assets/guide.txt"))
        texts.emplace_back("guide step " + std::to_string(step.id), step.text);
    ASSERT_GT(texts.size(), 100u);
    bool pigCoinsNamed = false;
    for (auto [where, words] : texts) {
        std::transform(words.begin(), words.end(), words.begin(), [](unsigned char c) { return std::tolower(c); });
        for (std::size_t at = words.find("coin"); at != std::string::npos; at = words.find("coin", at + 1)) {
            const bool wholeWord = (at == 0 || !std::isalpha(static_cast<unsigned char>(words[at - 1])));
            // "pig" and a blank before it, or a line break ("|" in the manifest)
            const bool afterPig = at >= 4 && words.compare(at - 4, 3, "pig") == 0 &&
                                  std::string(" _|\n").find(words[at - 1]) != std::string::npos;
            EXPECT_TRUE(!wholeWord || afterPig) << where << ": \"" << words << "\"";
            pigCoinsNamed = pigCoinsNamed || afterPig;
        }
    }
    EXPECT_TRUE(pigCoinsNamed);
}

// The gift packs' dialog shows one line under its title and one tip for each kind of item, whatever
// the pack: also the pig coin pack and the starter pack, which no video claims (their claims read 0,
// their free button is grey). Those words promise no video and no free gift.
TEST_F(ManifestTest, WhatEveryGiftPackShowsPromisesNoVideo) {
    std::vector<std::pair<std::string, std::string>> shown; // picture, words
    for (const auto& image : manifest().images)
        if (image.member == "images/wz_gkspdlb.png")
            shown.emplace_back(image.member, assetgen::arg(image.args, "text"));
    for (const auto& sheet : manifest().sheets)
        for (const auto& frame : sheet.frames)
            for (int tag = 10; tag <= 13; ++tag)
                if (frame.name == "timelimit_tip" + std::to_string(tag) + ".png")
                    shown.emplace_back(frame.name, assetgen::arg(frame.args, "text"));
    ASSERT_EQ(shown.size(), 5u) << "the line and the four items' tips";
    for (auto [picture, words] : shown) {
        EXPECT_FALSE(words.empty()) << picture;
        std::transform(words.begin(), words.end(), words.begin(), [](unsigned char c) { return std::tolower(c); });
        for (const char* promise : {"video", "free"})
            EXPECT_EQ(words.find(promise), std::string::npos) << picture << ": \"" << words << "\"";
    }
}
