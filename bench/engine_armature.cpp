// Armatures headless: making one, and frames of a crowd of them.
//
// The data is made here (written to a temporary folder): an armature of 8 bones with one skin each,
// shaped like the game's effect and bullet armatures, with a movement "boom" of 30 frames (one bone
// grows and fades, the others hold still and show nothing) and a looping movement "fly" of 20 frames
// (one bone shows, every keyframe holds still), plus "walk", a loop in which every bone moves.
// BM_ArmatureCreate: create + play + add to the scene + remove, frames in between so that the
// autorelease pool drains as in the game. BM_ArmatureFrame/N: one frame of N armatures, three of
// every four playing "boom" (at different times, a quarter done), the rest "fly"; every frame a
// sixtieth of them is replaced by a new one, as hit effects come and go. BM_ArmatureWalkFrame: one
// frame of 200 armatures in which every bone moves.
#include <benchmark/benchmark.h>

#include "cocos2d.h"
#include "cocostudio/CocoStudio.h"

#include <cstdio>
#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

USING_NS_CC;
using cocostudio::Armature;

namespace {

constexpr int kBones = 8;
const char* const kName = "effect";

std::string frameJson(int fi, int dI, float scale, int alpha, const char* extra = "") {
    std::ostringstream out;
    out << "{\"fi\": " << fi << ", \"dI\": " << dI << ", \"x\": 0, \"y\": 0, \"kX\": 0, \"kY\": 0, \"cX\": " << scale
        << ", \"cY\": " << scale << ", \"twE\": 0, \"tweenFrame\": true, \"color\": {\"a\": " << alpha
        << ", \"r\": 255, \"g\": 255, \"b\": 255}" << extra << "}";
    return out.str();
}

std::string exportJson() {
    std::ostringstream bones, boom, fly, walk, textures;
    for (int b = 0; b < kBones; ++b) {
        const std::string name = "bone" + std::to_string(b);
        if (b > 0) {
            bones << ",";
            boom << ",";
            fly << ",";
            walk << ",";
            textures << ",";
        }
        bones << "{\"name\": \"" << name << "\", \"parent\": \"" << (b > 0 ? "bone0" : "") << "\", \"dI\": 0, "
              << "\"x\": " << b << ", \"y\": 0, \"z\": " << b << ", \"cX\": 1, \"cY\": 1, \"kX\": 0, \"kY\": 0, "
              << "\"display_data\": [{\"name\": \"" << name << ".png\", \"displayType\": 0, "
              << "\"skin_data\": [{\"x\": 0, \"y\": 0, \"cX\": 1, \"cY\": 1, \"kX\": 0, \"kY\": 0}]}]}";
        const bool grows = b == kBones - 1;
        boom << "{\"name\": \"" << name << "\", \"dl\": 0, \"frame_data\": ["
             << (grows ? frameJson(0, 0, 0.4f, 255) + "," + frameJson(9, 0, 1.1f, 255) + "," + frameJson(30, 0, 1.35f, 0)
                       : frameJson(0, -1, 1, 255) + "," + frameJson(30, -1, 1, 255))
             << "]}";
        fly << "{\"name\": \"" << name << "\", \"dl\": 0, \"frame_data\": [" << frameJson(0, b == 4 ? 0 : -1, 1, 255)
            << "," << frameJson(20, b == 4 ? 0 : -1, 1, 255) << "]}";
        walk << "{\"name\": \"" << name << "\", \"dl\": 0, \"frame_data\": [" << frameJson(0, 0, 1, 255) << ","
             << frameJson(10, 0, 1.2f, 200) << "," << frameJson(19, 0, 1, 255) << "]}";
        textures << "{\"name\": \"" << name << "\", \"width\": 16, \"height\": 16, \"pX\": 0.5, \"pY\": 0.5}";
    }
    std::ostringstream out;
    out << "{\"content_scale\": 1.0, \"version\": 1.6, "
        << "\"armature_data\": [{\"name\": \"" << kName << "\", \"strVersion\": \"1.6\", \"version\": 1.6, "
        << "\"bone_data\": [" << bones.str() << "]}], "
        << "\"animation_data\": [{\"name\": \"" << kName << "\", \"mov_data\": ["
        << "{\"name\": \"boom\", \"dr\": 30, \"drTW\": 30, \"lp\": false, \"to\": 0, \"sc\": 1, \"twE\": 0, "
        << "\"mov_bone_data\": [" << boom.str() << "]},"
        << "{\"name\": \"fly\", \"dr\": 20, \"drTW\": 20, \"lp\": true, \"to\": 0, \"sc\": 1, \"twE\": 0, "
        << "\"mov_bone_data\": [" << fly.str() << "]},"
        << "{\"name\": \"walk\", \"dr\": 20, \"drTW\": 20, \"lp\": true, \"to\": 0, \"sc\": 1, \"twE\": 0, "
        << "\"mov_bone_data\": [" << walk.str() << "]}]}], "
        << "\"texture_data\": [" << textures.str() << "], "
        << "\"config_file_path\": [\"effect0.plist\"], \"config_png_path\": [\"effect0.png\"]}";
    return out.str();
}

std::string sheetPlist() {
    std::ostringstream frames;
    for (int b = 0; b < kBones; ++b) {
        frames << "<key>bone" << b << ".png</key><dict><key>frame</key><string>{{" << b * 16
               << ",0},{16,16}}</string><key>offset</key><string>{0,0}</string><key>rotated</key><false/>"
               << "<key>sourceSize</key><string>{16,16}</string></dict>";
    }
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><plist version=\"1.0\"><dict><key>frames</key><dict>" +
           frames.str() +
           "</dict><key>metadata</key><dict><key>format</key><integer>2</integer><key>textureFileName</key>"
           "<string>effect0.png</string></dict></dict></plist>";
}

// The data files in a fresh temporary folder, which FileUtils reads from.
class ArmatureData {
public:
    ArmatureData() {
        _folder = std::filesystem::temp_directory_path() / ("engine_armature_" + std::to_string(::getpid()));
        std::filesystem::create_directories(_folder);
        std::ofstream(_folder / "effect.ExportJson") << exportJson();
        std::ofstream(_folder / "effect0.plist") << sheetPlist();
        std::vector<unsigned char> pixels(kBones * 16 * 16 * 4, 255);
        Image image;
        image.initWithRawData(pixels.data(), static_cast<ssize_t>(pixels.size()), kBones * 16, 16, 8);
        image.saveToFile((_folder / "effect0.png").string(), false);
        FileUtils::getInstance()->setDefaultResourceRootPath(_folder.string() + "/");
        cocostudio::ArmatureDataManager::getInstance()->addArmatureFileInfo("effect.ExportJson");
    }
    /** Whether the armature and its pictures were read (else the figures mean nothing). */
    static bool ready(benchmark::State& state) {
        Armature* probe = Armature::create(kName);
        if (probe == nullptr || probe->getBoneList().size() != kBones ||
            SpriteFrameCache::getInstance()->getSpriteFrameByName("bone0.png") == nullptr) {
            state.SkipWithError("the generated armature data could not be read");
            return false;
        }
        return true;
    }
    ~ArmatureData() {
        cocostudio::ArmatureDataManager::destroyInstance();
        SpriteFrameCache::destroyInstance();
        std::error_code ignored;
        std::filesystem::remove_all(_folder, ignored);
    }

private:
    std::filesystem::path _folder;
};

Armature* makeArmature(Node* parent, int index, const char* movement) {
    Armature* armature = Armature::create(kName);
    armature->setPosition(static_cast<float>(index % 40) * 25, static_cast<float>(index / 40) * 12);
    armature->getAnimation()->play(movement);
    parent->addChild(armature);
    return armature;
}

void BM_ArmatureCreate(benchmark::State& state) {
    HeadlessHarness harness;
    ArmatureData data;
    if (!ArmatureData::ready(state))
        return;
    Scene* scene = Scene::create();
    harness.runWithScene(scene);
    harness.step();
    int made = 0;
    for (auto _ : state) {
        Armature* armature = makeArmature(scene, made, "boom");
        armature->removeFromParent();
        if (++made % 64 == 0) {
            state.PauseTiming();
            harness.step(); // the autorelease pool drains at the end of a frame
            state.ResumeTiming();
        }
    }
    state.SetLabel("create + play + add + remove");
}

void BM_ArmatureFrame(benchmark::State& state) {
    HeadlessHarness harness;
    ArmatureData data;
    if (!ArmatureData::ready(state))
        return;
    Scene* scene = Scene::create();
    harness.runWithScene(scene);
    const int count = static_cast<int>(state.range(0));
    std::vector<Armature*> armatures;
    for (int i = 0; i < count; ++i) {
        Armature* armature = makeArmature(scene, i, i % 4 == 3 ? "fly" : "boom");
        armature->retain();
        armatures.push_back(armature);
        if (i % 60 == 0)
            harness.step(1.0f / 60); // spread the movements over time
    }
    harness.runFrames(20, 1.0f / 60);
    size_t next = 0;
    for (auto _ : state) {
        // A sixtieth of the crowd is replaced each frame.
        for (int i = 0; i < count / 60; ++i) {
            Armature*& slot = armatures[next];
            slot->removeFromParent();
            slot->release();
            slot = makeArmature(scene, static_cast<int>(next), next % 4 == 3 ? "fly" : "boom");
            slot->retain();
            next = (next + 1) % armatures.size();
        }
        harness.step(1.0f / 60);
    }
    for (Armature* armature : armatures)
        armature->release();
    state.counters["armatures"] = count;
    state.SetLabel("time per iteration = one frame");
}

void BM_ArmatureWalkFrame(benchmark::State& state) {
    HeadlessHarness harness;
    ArmatureData data;
    if (!ArmatureData::ready(state))
        return;
    Scene* scene = Scene::create();
    harness.runWithScene(scene);
    for (int i = 0; i < 200; ++i)
        makeArmature(scene, i, "walk");
    harness.runFrames(5, 1.0f / 60);
    for (auto _ : state)
        harness.step(1.0f / 60);
    state.SetLabel("time per iteration = one frame");
}

} // namespace

BENCHMARK(BM_ArmatureCreate)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ArmatureFrame)->Arg(2000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ArmatureWalkFrame)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
