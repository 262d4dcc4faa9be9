// Helpers of the tutorial and screen tests: plain sprite frames of a given size (so that buttons and
// pictures have their sizes without the drawn resource set), a layer below that records the touches
// that reach it, and the sounds played.
#pragma once

#include "framework/FrameworkFixture.h"

#include "Zy_Utils.h"
#include "cocos2d.h"

#include <string>
#include <vector>

namespace guidetest {

// The framework's fresh world with the built resource set mounted; skipped when the bundle has not
// been built. Subclasses call its SetUp first and return when IsSkipped().
class BuiltBundleTest : public fwtest::FrameworkTest {
protected:
    void SetUp() override;
};

// The tutorial's steps on the game's screens, at either width: the shared armatures loaded, the
// battle world reset after each test.
class GuideScreensTest : public BuiltBundleTest {
protected:
    void SetUp() override;
    void TearDown() override;
    // A fresh empty scene at the phone's width or the tablet's; the steps are read anew, since their
    // places are anchored to the width when they are read.
    void useWidth(bool tablet);

    Zy_Utils* utils = nullptr;
};

// A frame of width x height of one grey texture, under the name, in the sprite frame cache.
void addPlainFrame(const std::string& name, int width, int height);

// A full-screen layer that takes every touch that reaches it and counts them.
class TouchProbe : public cocos2d::Layer {
public:
    CREATE_FUNC(TouchProbe);
    bool init() override;
    int began = 0;
};

// The first node of the class in a depth-first walk below the node (children in z order).
template <typename T>
T* findDescendant(cocos2d::Node* node) {
    for (cocos2d::Node* child : node->getChildren()) {
        if (auto* found = dynamic_cast<T*>(child)) {
            return found;
        }
        if (T* below = findDescendant<T>(child)) {
            return below;
        }
    }
    return nullptr;
}

// The first node below the root (depth first) with the tag, or with the name; null when none.
cocos2d::Node* findTag(cocos2d::Node* root, int tag);
cocos2d::Node* findName(cocos2d::Node* root, const std::string& name);
// The text of the label of that name below the root, or "(none)".
std::string labelText(cocos2d::Node* root, const std::string& name);

// A tap in the middle of a node where the player sees it.
void tapNode(cocos2d::HeadlessHarness& harness, cocos2d::Node* node);

// The armature files of the heroes and of the screens' effects and pointing hand (the logo screen
// loads them in the game), from the mounted resources.
void loadHeroAndEffectArmatures();
// Every armature file the logo screen preloads in the game.
void loadSharedArmatures();

// The paths of the effects and voices played since the audio record was last cleared.
std::vector<std::string> playedSounds();

} // namespace guidetest
