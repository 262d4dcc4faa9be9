/*
 * Builds each shop test's world on the built resource bundle. It runs an empty scene that the
 * fixture retains as its own, forwards every store result to Zy_Utils::payCallBack, and installs a
 * scripted ad network whose ready set and pending callback live in the fixture. Tests add dialogs
 * to that scene, drive videos with setVideoReady and finishVideo, and drive purchases by queuing a
 * sandbox answer, tapping, and running frames. The node helpers walk the running scene depth
 * first. restartFromDisk drops the Zy_Utils and UserDefault singletons, so later reads come from
 * the save file.
 */
#include "ShopFixture.h"

#include "Toast.h"
#include "ZyButton.h"
#include "Zy_Utils.h"

#include "kelno/pay/PayManager.h"
#include "kelno/pay/PayManagerImplApple.h"
#include "kelno/pay/SandboxStore.h"

#include "cocostudio/CocoStudio.h"
#include "ui/CocosGUI.h"

#include <filesystem>

USING_NS_CC;

namespace shoptest {

void ShopTest::SetUp() {
    FrameworkTest::SetUp();
    // GTEST_SKIP inside SetUp skips the test body, so without the package nothing below runs.
    if (!std::filesystem::exists(std::filesystem::path(TDGAME_BUNDLE_DIR) / "001.zpk")) {
        GTEST_SKIP() << "the resource package has not been built";
    }
    useBuiltBundle();
    cocostudio::ArmatureDataManager::getInstance()->addArmatureFileInfo(
        "animation/UI_animation3/UI_animation3.ExportJson");
    runNewScene();

    kelno::pay::PayManager::setPayResultListener(
        [](kelno::pay::PayParams params) { Zy_Utils::getInstance()->payCallBack(params); });
    kelno::pay::PayManager::init();
    kelno::ad::ADManager::ScriptedNetwork network;
    // Readiness is looked up in m_ready on every query, so setVideoReady takes effect at a
    // dialog's next poll without reinstalling the network.
    network.isReady = [this](const std::string& position) { return m_ready.count(position) > 0; };
    // Nothing plays. The position is recorded and the callback is kept until finishVideo calls it,
    // and a second open before that replaces the first callback.
    network.open = [this](const std::string& position, kelno::ad::AdResultCallback callback) {
        m_playingPosition = position;
        m_playing = std::move(callback);
    };
    kelno::ad::ADManager::setScriptedNetwork(network);
    // The day's video total, as the new-day reset at start-up leaves it.
    Zy_Utils::getInstance()->setIntegerForKey("k370", 25);
}

void ShopTest::TearDown() {
    // The callback and the scripted network are cleared before the fixture goes away, because the
    // network's lambdas capture this fixture.
    m_playing = nullptr;
    kelno::ad::ADManager::setScriptedNetwork({});
    // Drops the reference taken in runNewScene and leaves the pointer null.
    CC_SAFE_RELEASE_NULL(scene);
    FrameworkTest::TearDown();
}

void ShopTest::open(Node* dialog, int z) {
    ASSERT_NE(dialog, nullptr);
    // A test that ran a screen of its own has replaced the running scene. Checking first keeps a
    // dialog from going onto a scene that is no longer shown.
    ASSERT_EQ(scene, Director::getInstance()->getRunningScene()) << "a screen the test ran ended the fixture's scene";
    scene->addChild(dialog, z);
    runFor(0.7f);
}

void ShopTest::runNewScene() {
    Scene* fresh = runEmptyScene();
    // The fresh scene is retained before the old one is released, so the fixture holds exactly one
    // scene reference at any time.
    fresh->retain();
    CC_SAFE_RELEASE(scene);
    scene = fresh;
}

// collect visits nodes in pre-order, and that order decides which match counts as first. Returns
// null when nothing matches.
ZyButton* ShopTest::buttonWithTag(Node* root, int tag) {
    for (ZyButton* button : allOf<ZyButton>(root)) {
        if (button->getTag() == tag) {
            return button;
        }
    }
    return nullptr;
}

// Pre-order walk: the node, then each child's subtree in child order. A null root visits nothing.
void ShopTest::collect(Node* root, const std::function<void(Node*)>& visit) {
    if (root == nullptr) {
        return;
    }
    visit(root);
    for (Node* child : root->getChildren()) {
        collect(child, visit);
    }
}

bool ShopTest::isShown(const Node* node) {
    bool found = false;
    // Walks the whole running scene on every call. found stays true once any visited pointer
    // equals node.
    collect(Director::getInstance()->getRunningScene(), [&found, node](Node* visited) { found = found || visited == node; });
    return found;
}

std::vector<std::string> ShopTest::texts(Node* root) {
    std::vector<std::string> found;
    for (Label* label : allOf<Label>(root)) {
        found.push_back(label->getString());
    }
    return found;
}

bool ShopTest::showsText(Node* root, const std::string& wanted) {
    for (const std::string& shown : texts(root)) {
        if (shown == wanted) {
            return true;
        }
    }
    return false;
}

// The casts are tried in this order, and the first type that matches gives the text.
std::string ShopTest::widgetText(Node* node) {
    if (auto* text = dynamic_cast<ui::Text*>(node)) {
        return text->getString();
    }
    if (auto* atlas = dynamic_cast<ui::TextAtlas*>(node)) {
        return atlas->getString();
    }
    if (auto* label = dynamic_cast<Label*>(node)) {
        return label->getString();
    }
    return "";
}

std::vector<std::string> ShopTest::toasts() {
    std::vector<std::string> found;
    // Only direct children of the running scene are taken as toasts, but every Label below such a
    // toast counts.
    for (Node* child : Director::getInstance()->getRunningScene()->getChildren()) {
        if (dynamic_cast<tower::Toast*>(child) != nullptr) {
            for (const std::string& shown : texts(child)) {
                found.push_back(shown);
            }
        }
    }
    return found;
}

std::string ShopTest::text(const char* key) {
    return Zy_Utils::getInstance()->getText(key);
}

bool ShopTest::toasted(const char* key) {
    for (const std::string& shown : toasts()) {
        // Compares each toast against the text-table text for the key, so a test names toasts by
        // key rather than by wording.
        if (shown == text(key)) {
            return true;
        }
    }
    return false;
}

void ShopTest::setVideoReady(const std::string& position, bool ready) {
    if (ready) {
        m_ready.insert(position);
    } else {
        m_ready.erase(position);
    }
}

void ShopTest::finishVideo(int result) {
    ASSERT_TRUE(static_cast<bool>(m_playing)) << "no video is playing";
    // The callback is moved out and m_playing is set to null explicitly, because a moved-from
    // std::function is not guaranteed empty. As a result, videoPlaying is false while the callback
    // runs, and a video opened from inside it is not overwritten afterwards.
    kelno::ad::AdResultCallback callback = std::move(m_playing);
    m_playing = nullptr;
    callback(nullptr, result);
}

void ShopTest::answerNextPurchase(int result) {
    using Answer = kelno::pay::SandboxStore::Answer;
    // 0 maps to Bought and 2 to Cancelled. Every other value, 1 included, maps to Failed.
    kelno::pay::SandboxStore::getInstance()->queueAnswer(result == 0   ? Answer::Bought
                                                         : result == 2 ? Answer::Cancelled
                                                                       : Answer::Failed);
}

void ShopTest::settlePurchase() {
    // Runs exactly four frames. An answer needing more frames would not be seen by the assertions
    // that follow.
    runFrames(4);
}

void ShopTest::buyWith(Node* control, int result) {
    // The answer is queued before the tap, so the purchase that the tap starts takes it.
    answerNextPurchase(result);
    tapNode(control);
    settlePurchase();
}

// Builds a new table from (pay id, price) pairs, naming each item "item" plus its id. The default
// pay type's old table is removed first, then the new one is added.
void ShopTest::priceItems(std::initializer_list<std::pair<int, int>> items) {
    auto fees = std::make_shared<kelno::pay::FeeInfo>();
    for (const auto& [payId, price] : items) {
        fees->addFeeItem(std::make_shared<kelno::pay::FeeItem>(payId, price, "item" + std::to_string(payId), "Item"));
    }
    kelno::pay::PayManagerImplApple* pay = kelno::pay::PayManagerImplApple::getInstance();
    pay->removeFeeInfo(kelno::pay::PayManager::getDefaultPayType());
    pay->addFeeInfo(kelno::pay::PayManager::getDefaultPayType(), fees);
}

void ShopTest::restartFromDisk() {
    // The path and the file's contents are read while UserDefault still exists.
    const std::string file = UserDefault::getInstance()->getXMLFilePath();
    const std::string onDisk = FileUtils::getInstance()->getStringFromFile(file);
    // Whatever the store would still write at exit is lost with the killed process.
    Zy_Utils::destroyInstance();
    UserDefault::destroyInstance();
    // Writing the captured contents back after the teardown overwrites anything the teardown
    // wrote. The next getInstance then reads the file as it stood when the process was killed.
    FILE* out = std::fopen(file.c_str(), "wb");
    ASSERT_NE(out, nullptr);
    std::fwrite(onDisk.data(), 1, onDisk.size(), out);
    std::fclose(out);
}

// Each balance is read from the Zy_Utils singleton on every call, so after restartFromDisk it
// reflects the file.
int ShopTest::coins() {
    return Zy_Utils::getInstance()->getCoins();
}

int ShopTest::pigCoins() {
    return Zy_Utils::getInstance()->getPigCoins();
}

int ShopTest::keys() {
    return Zy_Utils::getInstance()->getKeys();
}

int ShopTest::kings() {
    return Zy_Utils::getInstance()->getKingCount();
}

int ShopTest::power() {
    return Zy_Utils::getInstance()->getPower();
}

int ShopTest::saved(const char* key, int defaultValue) {
    return Zy_Utils::getInstance()->getIntegerForKey(key, defaultValue);
}

void ShopTest::save(const char* key, int value) {
    Zy_Utils::getInstance()->setIntegerForKey(key, value);
}

} // namespace shoptest
