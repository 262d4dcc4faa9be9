// A fresh game world for the shop and reward dialogs: the framework fixture on the built resource
// set, a running empty scene, the store's sandbox answering purchases as scripted, a scripted ad
// network whose videos the test finishes, the pointing hand's armature loaded, and helpers to find,
// tap and read what the player sees.
#pragma once

#include "framework/FrameworkFixture.h"

#include "kelno/ad/ADManager.h"

#include "cocos2d.h"

#include <set>
#include <string>
#include <vector>

class ZyButton;

namespace shoptest {

class ShopTest : public fwtest::FrameworkTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Adds the dialog to the fixture's scene, which must be the running one, and lets its opening
    // animation end.
    void open(cocos2d::Node* dialog, int z = 165);
    // Runs a new empty scene in place of the running one (a screen the test ran, say) and makes it
    // the fixture's scene.
    void runNewScene();
    // The first game button with the tag below the node (layout widgets carry tags of their own).
    ZyButton* buttonWithTag(cocos2d::Node* root, int tag);
    template <typename T>
    std::vector<T*> allOf(cocos2d::Node* root) {
        std::vector<T*> found;
        collect(root, [&found](cocos2d::Node* node) {
            if (auto* typed = dynamic_cast<T*>(node)) {
                found.push_back(typed);
            }
        });
        return found;
    }
    // Whether the node is in the running scene; it compares pointers only, so a node already freed
    // is simply not found.
    bool isShown(const cocos2d::Node* node);
    // The texts of the labels below the node.
    std::vector<std::string> texts(cocos2d::Node* root);
    bool showsText(cocos2d::Node* root, const std::string& text);
    // The text of a text widget or label; empty for other nodes.
    static std::string widgetText(cocos2d::Node* node);
    // The texts of the toasts on the running scene, and the text-table text of a key.
    std::vector<std::string> toasts();
    std::string text(const char* key);
    bool toasted(const char* key);

    // Rewarded videos: ready positions, and the video that is playing.
    void setVideoReady(const std::string& position, bool ready = true);
    bool videoPlaying() const { return static_cast<bool>(m_playing); }
    std::string playingPosition() const { return m_playingPosition; }
    // Ends the playing video with the result (0 watched to the end), on the main thread.
    void finishVideo(int result);

    // Purchases: the sandbox store's answer for the next purchase, and the frames for it to arrive.
    void answerNextPurchase(int result);
    void settlePurchase();
    // Taps a buy control with the store's answer set, and lets the answer arrive.
    void buyWith(cocos2d::Node* control, int result);
    // Prices (fen) of the default fee table, in place of the bundle's.
    void priceItems(std::initializer_list<std::pair<int, int>> items);

    // The process is killed and started again: the save file is read back as it stands on disk.
    void restartFromDisk();

    int coins();
    int pigCoins();
    int keys();
    int kings();
    int power();
    int saved(const char* key, int defaultValue = 0);
    void save(const char* key, int value);

    // Held until the test ends or runs a new one, so that a screen run in its place ends it without
    // freeing it (open() refuses it then, and no other scene takes its address).
    cocos2d::Scene* scene = nullptr;

private:
    void collect(cocos2d::Node* root, const std::function<void(cocos2d::Node*)>& visit);

    std::set<std::string> m_ready;
    kelno::ad::AdResultCallback m_playing;
    std::string m_playingPosition;
};

} // namespace shoptest
