// A fresh world for each framework test: its own bundle and writable folders, the engine's file
// access through the pack-aware layer, an empty save store, a headless Director, a fixed clock, a
// recording statistics sink, and every game singleton back at its start.
#pragma once

#include "kelno/stats/DataTJ.h"

#include "cocos2d.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace fwtest {

// A temporary folder removed with its contents.
class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    // Without a trailing "/".
    const std::string& path() const { return m_path; }
    void write(const std::string& relative, const std::string& bytes) const;
    std::string read(const std::string& relative) const;

private:
    std::string m_path;
};

// The save value of key as the store's file in folder holds it on disk (percent-escaped and
// scrambled there), in clear; "<none>" when the file has no such entry.
std::string savedOnDisk(const TempFolder& folder, const std::string& key);

// 2026-03-14 12:00:00 UTC as the wall clock the tests start from.
constexpr std::int64_t START_EPOCH_SECONDS = 1773489600;

class FrameworkTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Points the bundle at the built resource set and mounts its package.
    void useBuiltBundle();
    // The built resource set with these members (name to content) in place of its package's own: a
    // package of them in the test's bundle folder is mounted ahead of the built one. The tables are
    // read again from it.
    void useBuiltBundleWith(const std::map<std::string, std::string>& members);
    // Writes a file into the test's own bundle folder (only before useBuiltBundle).
    void bundleFile(const std::string& name, const std::string& content);
    // A game configuration in the test's own bundle whose gift packs' items read (the shipped row).
    void bundleGameConfig();
    // Runs load (armatures, sprite sheets: what stays in the engine's caches) with the built resource
    // set mounted, then reads from the test's own bundle folder again. False when the resource set
    // has not been built (load does not run then).
    bool loadFromBuiltBundle(const std::function<void()>& load);

    // From here on the device is a tablet: 960 x 640 design points, fitted exactly as the game fits
    // them. Scenes run before are ended.
    void useTabletScreen();

    // A running empty scene, entered (one frame run).
    cocos2d::Scene* runEmptyScene();
    void runFrames(int count);
    void runFor(float seconds);

    // Taps the middle of a node as the player sees it.
    void tapNode(cocos2d::Node* node);
    // The child with the tag anywhere below the node (depth first), or null.
    static cocos2d::Node* findByTag(cocos2d::Node* root, int tag);
    // The node itself or the first node of the kind below it (depth first), or null.
    template <typename T>
    static T* findKind(cocos2d::Node* root) {
        if (root == nullptr) {
            return nullptr;
        }
        if (auto* typed = dynamic_cast<T*>(root)) {
            return typed;
        }
        for (cocos2d::Node* child : root->getChildren()) {
            if (T* found = findKind<T>(child)) {
                return found;
            }
        }
        return nullptr;
    }

    // The clocks the game reads.
    void setWallSeconds(std::int64_t seconds);
    void advanceWallMillis(std::int64_t millis);
    void setBootSeconds(std::int64_t seconds);
    std::int64_t wallMicros() const { return m_wallMicros; }

    // Statistics calls made since the test began (or since clearStats).
    std::vector<kelno::tj::Record> stats;
    std::vector<kelno::tj::Record> statsOf(const std::string& call) const;
    void clearStats() { stats.clear(); }

    // An ad configuration in the test's bundle whose positions (each of the types "banner",
    // "plaque", "video" as listed) are served by the maker's own ads, which are ready at once (and
    // by no network for videos), read by a started ad manager.
    void useAdPositions(const std::vector<std::pair<std::string, std::string>>& positions);
    // The id of the ad last opened at the position and not closed since; 0 when there is none.
    int lastOpenedAd(const std::string& position) const;

    std::unique_ptr<TempFolder> bundle;
    std::unique_ptr<TempFolder> writable;
    std::unique_ptr<cocos2d::HeadlessHarness> harness;

private:
    void resetGame();
    void useOwnBundle();
    std::int64_t m_wallMicros = START_EPOCH_SECONDS * 1000000;
    std::int64_t m_bootMillis = 3600 * 1000;
};

// The z order and class of each child of a node, for checks of what was opened where.
template <typename T>
T* findChild(cocos2d::Node* parent, int* zOrder = nullptr) {
    if (parent == nullptr) {
        return nullptr;
    }
    for (cocos2d::Node* child : parent->getChildren()) {
        if (auto* typed = dynamic_cast<T*>(child)) {
            if (zOrder != nullptr) {
                *zOrder = child->getLocalZOrder();
            }
            return typed;
        }
    }
    return nullptr;
}

} // namespace fwtest
