/*
 * Sets up and tears down the game for each framework test. Every test gets fresh temporary bundle
 * and writable folders, a headless harness, clocks read from the fixture's own fields, and a sink
 * that collects stats records. resetGame destroys the game's and the engine's singletons and runs
 * both before and after a test, so one test's state cannot reach the next. The bundle can be
 * switched between the test's own folder and the built bundle's 001.zpk package, optionally with
 * replacement members mounted in front. The remaining helpers write bundle files, run frames, tap
 * nodes, find children, set the clocks, and read back saves, ads and stats.
 */
#include "FrameworkFixture.h"

#include "ChooseLayer.h"
#include "ConfigData.h"
#include "GameClock.h"
#include "GuideData.h"
#include "LayerManager.h"
#include "MainLayer.h"
#include "SaveData.h"
#include "TestDevice.h"
#include "XorCodec.h"
#include "Zy_Utils.h"

#include "kelno/ad/ADManager.h"
#include "kelno/ad/ADManagerImplApple.h"
#include "kelno/channel/StartServices.h"
#include "kelno/core/EngineFileUtils.h"
#include "kelno/core/FileUtils.h"
#include "kelno/core/MainThread.h"
#include "kelno/core/Platform.h"
#include "kelno/core/Prefs.h"
#include "kelno/core/Workers.h"
#include "kelno/core/ZpFileCache.h"
#include "kelno/core/zpack/zpack.h"

#include "SimpleAudioEngine.h"
#include "cocostudio/CocoStudio.h"

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace fwtest {

namespace {

// How long a test's end waits for the workers it started: a guard against a hung one, not a measure.
constexpr std::chrono::seconds WORKERS_BOUND(10);

} // namespace

TempFolder::TempFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "game-test-XXXXXX").string();
    // mkdtemp replaces the XXXXXX in the buffer in place with a unique name; if it fails the path
    // stays empty.
    char* made = mkdtemp(pattern.data());
    m_path = made != nullptr ? std::string(made) : std::string();
}

TempFolder::~TempFolder() {
    std::error_code ignored;
    // The error_code form never throws, so a folder that cannot be removed does not end the run
    // from a destructor.
    std::filesystem::remove_all(m_path, ignored);
}

void TempFolder::write(const std::string& relative, const std::string& bytes) const {
    const std::filesystem::path full = std::filesystem::path(m_path) / relative;
    // Missing parent folders are made first, and an existing file is overwritten whole.
    std::filesystem::create_directories(full.parent_path());
    std::ofstream out(full, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string TempFolder::read(const std::string& relative) const {
    std::ifstream in(std::filesystem::path(m_path) / relative, std::ios::binary);
    // A file that is missing reads as an empty string.
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string savedOnDisk(const TempFolder& folder, const std::string& key) {
    const std::string text = folder.read("UserDefault.xml");
    const std::string start = "<entry key=\"" + key + "\">";
    const std::size_t at = text.find(start);
    if (at == std::string::npos) {
        // The key has no entry in the saved XML.
        return "<none>";
    }
    const std::size_t from = at + start.size();
    const std::string escaped = text.substr(from, text.find("</entry>", from) - from);
    std::string value;
    for (std::size_t i = 0; i < escaped.size(); ++i) {
        // A %XX escape becomes one byte, so "%41" gives 'A'; the check needs the two hex digits to
        // follow, otherwise the '%' is kept as it is.
        if (escaped[i] == '%' && i + 2 < escaped.size()) {
            value += static_cast<char>(std::stoi(escaped.substr(i + 1, 2), nullptr, 16));
            i += 2;
        } else {
            value += escaped[i];
        }
    }
    // The stored bytes go through the codec's scramble with the save data's key table, producing
    // the value a test compares with what it saved.
    XorCodec::getInstance()->scramble(value.data(), value.size(), SaveData::KEY_TABLE, SaveData::KEY_COUNT);
    return value;
}

void FrameworkTest::resetGame() {
    Zy_Utils::destroyInstance();
    ConfigData::destroyInstance();
    GuideData::destroyInstance();
    CocosDenshion::SimpleAudioEngine::end();
    cocostudio::ArmatureDataManager::destroyInstance();
    cocos2d::SpriteFrameCache::destroyInstance();
    LayerManager::getInstance()->reset();
    MainLayer::resetFirstDisplay();
    ChooseLayer::resetFirstEntry();
    // The test ends as the game does: what a worker hands over from here on is dropped (never run on
    // the worker's own thread while the next test runs), and the workers end before the next begins.
    kelno::closeMainThreadHandOver();
    // Services stop before the wait, so none of them starts a new worker while the bound is
    // counting.
    kelno::stopServices();
    const std::vector<std::string> running = kelno::waitForAllWorkers(WORKERS_BOUND);
    EXPECT_TRUE(running.empty()) << "workers still running at the test's end: " << testing::PrintToString(running);
    // Open again, with no runner, for the next test.
    kelno::setMainThreadRunner(nullptr);
    kelno::tj::setSink(nullptr);
    GameClock::resetSources();
    // The preferences and file singletons go last: a worker could still have used them until the
    // wait above ended.
    cocos2d::UserDefault::destroyInstance();
    kelno::Prefs::destroyInstance();
    ZpFileCache::destroyInstance();
    kelno::FileUtils::destroyInstance();
    cocos2d::FileUtils::destroyInstance();
}

void FrameworkTest::SetUp() {
    // Dates in the tests are those of UTC, whatever the machine's zone.
    setenv("TZ", "UTC", 1);
    tzset();
    resetGame();
    bundle = std::make_unique<TempFolder>();
    writable = std::make_unique<TempFolder>();
    // The documents path points at the writable folder, so saves land in the temporary folder and
    // vanish with it.
    kelno::Platform::setDocumentsPath(writable->path());
    useOwnBundle();

    // The clocks read the fields each time, so setWallSeconds and the other setters take effect at
    // once without reinstalling the sources.
    GameClock::setWallMicrosSource([this]() { return m_wallMicros; });
    GameClock::setBootMillisSource([this]() { return m_bootMillis; });
    kelno::tj::setSink([this](const kelno::tj::Record& record) { stats.push_back(record); });
    // The harness is built after the files and clocks are in place.
    harness = std::make_unique<cocos2d::HeadlessHarness>();
}

void FrameworkTest::useOwnBundle() {
    kelno::Platform::setBundlePath(bundle->path());
    cocos2d::FileUtils* files = cocos2d::FileUtils::getInstance();
    files->setWritablePath(writable->path());
    files->setDefaultResourceRootPath(bundle->path() + "/");
    kelno::EngineFileUtils::install();
    // Setting the search paths again after the root change makes the engine resolve them against
    // the new default root.
    cocos2d::FileUtils::getInstance()->setSearchPaths(cocos2d::FileUtils::getInstance()->getSearchPaths());
}

bool FrameworkTest::loadFromBuiltBundle(const std::function<void()>& load) {
    // Without the built package the load is skipped and false returned, so a caller can skip its
    // test.
    if (!std::filesystem::exists(std::string(TDGAME_BUNDLE_DIR) + "/001.zpk")) {
        return false;
    }
    useBuiltBundle();
    load();
    // After loading, the file singletons are dropped and the test's own bundle comes back; other
    // singletons the load filled are left as they are.
    ZpFileCache::destroyInstance();
    kelno::FileUtils::destroyInstance();
    cocos2d::FileUtils::destroyInstance();
    useOwnBundle();
    return true;
}

void FrameworkTest::useTabletScreen() {
    // The old harness goes first, so only one harness exists at a time.
    harness.reset();
    testdevice::setTablet(true);
    cocos2d::HeadlessHarness::Config config;
    config.frameSize = cocos2d::Size(960, 640);
    config.designSize = cocos2d::Size(960, 640);
    config.policy = cocos2d::ResolutionPolicy::EXACT_FIT;
    harness = std::make_unique<cocos2d::HeadlessHarness>(config);
}

void FrameworkTest::TearDown() {
    // The harness goes before resetGame and the folders last, so nothing still uses their paths
    // once they are removed.
    harness.reset();
    testdevice::setTablet(false);
    resetGame();
    bundle.reset();
    writable.reset();
}

void FrameworkTest::useBuiltBundle() {
    kelno::FileUtils::destroyInstance();
    cocos2d::FileUtils::destroyInstance();
    kelno::Platform::setBundlePath(TDGAME_BUNDLE_DIR);
    cocos2d::FileUtils* files = cocos2d::FileUtils::getInstance();
    // Writes still go to the test's writable folder, so nothing a test saves lands in the built
    // bundle.
    files->setWritablePath(writable->path());
    files->setDefaultResourceRootPath(std::string(TDGAME_BUNDLE_DIR) + "/");
    kelno::EngineFileUtils::install();
    cocos2d::FileUtils::getInstance()->setSearchPaths(cocos2d::FileUtils::getInstance()->getSearchPaths());
    ZpFileCache::getInstance()->addPackage("001.zpk");
}

void FrameworkTest::useBuiltBundleWith(const std::map<std::string, std::string>& members) {
    useBuiltBundle();
    const std::string path = bundle->path() + "/replaced-members.zpk";
    const zp::PackageHeader header = zp::makeEmptyHeader();
    // The package file starts as a bare empty header, which the package library can then open and
    // add to.
    bundle->write("replaced-members.zpk", std::string(reinterpret_cast<const char*>(&header), sizeof header));
    {
        // The scope ends the package's last reference before it is mounted; a failed ASSERT
        // returns from this function early.
        std::shared_ptr<zp::IPackage> package = zp::openPackage(path.c_str());
        ASSERT_TRUE(package) << path;
        for (const auto& [name, content] : members) {
            // Each member's content goes through one scratch file, "member", which is rewritten
            // for each member.
            bundle->write("member", content);
            ASSERT_TRUE(package->addFile(name.c_str(), (bundle->path() + "/member").c_str(),
                                         static_cast<zp::u32>(content.size()), 0))
                << name;
        }
    }
    // Packages are asked in the order they were mounted.
    ZpFileCache::destroyInstance();
    // The replacement package is mounted before 001.zpk, so its members win over those of the same
    // name.
    ZpFileCache::getInstance()->addPackage(path);
    ZpFileCache::getInstance()->addPackage("001.zpk");
    kelno::FileUtils::getInstance()->purgeCachedEntries();
    // ConfigData is dropped so that it reads its files again, through the new packages.
    ConfigData::destroyInstance();
}

void FrameworkTest::bundleGameConfig() {
    // One header row of 18 columns and one data row; each field is a value or a |-separated list,
    // in the header's order, so continuePrice is 20 and powerPrice 30.
    bundleFile("Config/GameConfig_ios.csv",
               "list0,value1,researchPrices,list3,list4,continuePrice,powerPrice,list7,list8,list9,list10,list11,"
               "list12,list13,list14,value15,list16,list17\n"
               "1|2|3|4|5|6|7|8|9|10|11,0,200|400|600|800|1000|1200|1400|1600|1800|2000|2200,0,0,20,30,20|40|60|120,"
               "0|0,1|0|4|20|300|1,0|0|0|0|0|0,2|0|1|1|300|20,1|3|4|50|5|2,0|0|0|0|0|0,0|0|0|100|5|20,0,0|6000|14000,"
               "0|1|2|3000|10|3\n");
}

void FrameworkTest::bundleFile(const std::string& name, const std::string& content) {
    bundle->write(name, content);
    // The file layer remembers where it found (or missed) a name.
    kelno::FileUtils::getInstance()->purgeCachedEntries();
}

cocos2d::Scene* FrameworkTest::runEmptyScene() {
    cocos2d::Scene* scene = cocos2d::Scene::create();
    harness->runWithScene(scene);
    // One step lets the harness enter the scene before the test adds to it.
    harness->step();
    return scene;
}

void FrameworkTest::runFrames(int count) {
    harness->runFrames(count);
}

void FrameworkTest::runFor(float seconds) {
    harness->runFor(seconds);
}

void FrameworkTest::tapNode(cocos2d::Node* node) {
    ASSERT_NE(node, nullptr);
    const cocos2d::Size size = node->getContentSize();
    // Taps the middle of the node's content box, converted to the screen's space; a null node
    // fails the test and returns.
    harness->tap(node->convertToWorldSpace(cocos2d::Vec2(size.width / 2, size.height / 2)));
}

cocos2d::Node* FrameworkTest::findByTag(cocos2d::Node* root, int tag) {
    if (root == nullptr) {
        return nullptr;
    }
    // Depth first, each child before its own subtree: a match deep under the first child wins over
    // one on the second child.
    for (cocos2d::Node* child : root->getChildren()) {
        if (child->getTag() == tag) {
            return child;
        }
        if (cocos2d::Node* found = findByTag(child, tag)) {
            return found;
        }
    }
    return nullptr;
}

void FrameworkTest::setWallSeconds(std::int64_t seconds) {
    // Seconds to microseconds, so setWallSeconds(2) gives 2,000,000.
    m_wallMicros = seconds * 1000000;
}

void FrameworkTest::advanceWallMillis(std::int64_t millis) {
    m_wallMicros += millis * 1000;
}

void FrameworkTest::setBootSeconds(std::int64_t seconds) {
    m_bootMillis = seconds * 1000;
}

void FrameworkTest::useAdPositions(const std::vector<std::pair<std::string, std::string>>& positions) {
    // Two agents are configured: video positions go to the test agent and all others to lorp, each
    // with rate and agentpecent at 100.
    std::string config = "<root><adsources><adsource agent=\"lorp\" appid=\"t\">"
                         "<placement type=\"banner\" code=\"b\"/><placement type=\"plaque\" code=\"p\"/>"
                         "</adsource><adsource agent=\"test\" appid=\"t\"><placement type=\"video\" code=\"v\"/>"
                         "</adsource></adsources><adpositions>";
    for (const auto& [name, type] : positions) {
        config += "<adposition name=\"" + name + "\" type=\"" + type + "\" rate=\"100\" agent=\"" +
                  (type == "video" ? "test" : "lorp") + "\" agentpecent=\"100\"/>";
    }
    bundleFile("ConfigAD.xml", config + "</adpositions></root>");
    // The ad manager is initialised after bundleFile has written the file and purged the lookup
    // cache, so it reads the new config.
    kelno::ad::ADManager::init();
}

int FrameworkTest::lastOpenedAd(const std::string& position) const {
    int id = 0;
    // The last entry for the position wins, giving the id of the most recent open; 0 if there is
    // none.
    for (const auto& entry : kelno::ad::ADManagerImplApple::getInstance()->getOpenList()) {
        if (entry->position->name == position) {
            id = entry->item->getId();
        }
    }
    return id;
}

std::vector<kelno::tj::Record> FrameworkTest::statsOf(const std::string& call) const {
    std::vector<kelno::tj::Record> found;
    for (const kelno::tj::Record& record : stats) {
        // The records the sink collected, in the order they came, filtered to those of that call.
        if (record.call == call) {
            found.push_back(record);
        }
    }
    return found;
}

} // namespace fwtest
