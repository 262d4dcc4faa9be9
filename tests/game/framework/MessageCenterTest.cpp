// The message centre's order while handlers add and remove delegators, the touch mixin, and the
// base layers' registration while they are in the scene.
#include "FrameworkFixture.h"

#include "BaseLayer.h"
#include "DelegatorLayer.h"
#include "MessageCenter.h"
#include "TouchListener.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

// Records its calls into a shared journal and runs an optional action inside its handler.
class Recorder : public MessageDelegator {
public:
    // The recorder keeps only a reference to the journal, so the journal must outlive it; the
    // fixture declares its journal before its recorders, so the recorders are destroyed first.
    Recorder(std::string name, std::vector<std::string>& journal) : m_name(std::move(name)), m_journal(journal) {}
    // Each call writes "name:id", so a test can compare the whole journal to one list and see both
    // who was called and in what order.
    void onMessage(int id) override {
        m_journal.push_back(m_name + ":" + std::to_string(id));
        if (action) {
            // The action is copied and cleared before it runs, so it fires on the first message
            // only; the second broadcast in the removal test records without removing anything
            // again.
            auto run = action;
            action = nullptr;
            run();
        }
    }
    // Empty by default; a test sets it to add or remove a delegator from inside a broadcast.
    std::function<void()> action;

private:
    std::string m_name;
    std::vector<std::string>& m_journal;
};

class MessageCenterTest : public ::testing::Test {
protected:
    // The centre is a singleton that outlives the fixture and holds plain pointers, so every
    // recorder is taken off before the recorders are destroyed; removing one that is not listed
    // (such as "late" or a recorder already removed) changes nothing.
    void TearDown() override {
        for (auto& recorder : recorders) {
            center()->removeDelegator(recorder.get());
        }
    }
    MessageCenter* center() { return MessageCenter::getInstance(); }
    // The fixture owns each recorder; the centre only gets its pointer, registered at once.
    Recorder* add(const std::string& name) {
        recorders.push_back(std::make_unique<Recorder>(name, journal));
        center()->addDelegator(recorders.back().get());
        return recorders.back().get();
    }
    std::vector<std::string> journal;
    std::vector<std::unique_ptr<Recorder>> recorders;
};

// Adding "a" a second time neither duplicates it nor moves it behind "b": the order stays the
// order of first addition.
TEST_F(MessageCenterTest, CallsInTheOrderAddedWithoutDuplicates) {
    Recorder* a = add("a");
    add("b");
    center()->addDelegator(a);
    center()->postMessage(3);
    EXPECT_EQ(journal, (std::vector<std::string>{"a:3", "b:3"}));
    center()->removeDelegator(a);
    EXPECT_FALSE(center()->hasDelegator(a));
    center()->removeDelegator(a); // not listed: nothing changes
    journal.clear();
    center()->postMessage(99); // an id nobody handles still reaches everyone once
    EXPECT_EQ(journal, std::vector<std::string>{"b:99"});
}

// "late" is owned by the fixture but is registered only from inside a's handler; it is still
// reached in that same broadcast, after every entry that was already listed.
TEST_F(MessageCenterTest, ADelegatorAddedDuringABroadcastHearsItLast) {
    Recorder* a = add("a");
    add("b");
    recorders.push_back(std::make_unique<Recorder>("late", journal));
    Recorder* late = recorders.back().get();
    a->action = [this, late]() { center()->addDelegator(late); };
    center()->postMessage(1);
    EXPECT_EQ(journal, (std::vector<std::string>{"a:1", "b:1", "late:1"}));
}

// After "a" removes itself, the expectation is that "b" is not called in that broadcast, while "c"
// is; the second broadcast reaches "b" again, which shows its absence came from the removal and
// not from "b" itself.
TEST_F(MessageCenterTest, RemovingTheCurrentEntryPassesOverTheNextOne) {
    Recorder* a = add("a");
    add("b");
    add("c");
    a->action = [this, a]() { center()->removeDelegator(a); };
    center()->postMessage(2);
    EXPECT_EQ(journal, (std::vector<std::string>{"a:2", "c:2"}));
    journal.clear();
    center()->postMessage(2);
    EXPECT_EQ(journal, (std::vector<std::string>{"b:2", "c:2"}));
}

// "b" is removed before the broadcast reaches it, so it is not called, and "c" after it still is.
TEST_F(MessageCenterTest, RemovingALaterEntryKeepsItFromBeingCalled) {
    Recorder* a = add("a");
    Recorder* b = add("b");
    add("c");
    a->action = [this, b]() { center()->removeDelegator(b); };
    center()->postMessage(5);
    EXPECT_EQ(journal, (std::vector<std::string>{"a:5", "c:5"}));
}

// "a" is removed from inside b's handler; the expectation is that "c", the entry after the running
// handler, is not called, while "d" is.
TEST_F(MessageCenterTest, RemovingAnEarlierEntryPassesOverTheNextOne) {
    Recorder* a = add("a");
    Recorder* b = add("b");
    add("c");
    add("d");
    b->action = [this, a]() { center()->removeDelegator(a); };
    center()->postMessage(4);
    EXPECT_EQ(journal, (std::vector<std::string>{"a:4", "b:4", "d:4"}));
}

// A node with the mixin that counts its handler calls.
class TouchNode : public cocos2d::Node, public TouchListener {
public:
    CREATE_FUNC(TouchNode);
    // The return value is what claims the touch; the test sets claim to true so that the ended
    // phase is delivered too.
    bool onTouchBegan(cocos2d::Touch*, cocos2d::Event*) override {
        ++began;
        return claim;
    }
    void onTouchEnded(cocos2d::Touch*, cocos2d::Event*) override { ++ended; }
    bool claim = false;
    int began = 0;
    int ended = 0;
};

// Leaves onTouchBegan to the mixin, so the next test sees how the mixin's own began answers.
class PlainTouchNode : public cocos2d::Node, public TouchListener {
public:
    CREATE_FUNC(PlainTouchNode);
    void onTouchEnded(cocos2d::Touch*, cocos2d::Event*) override { ++ended; }
    int ended = 0;
};

class TouchMixinTest : public fwtest::FrameworkTest {};

// The second registration asks for no swallowing at the same priority, but the first listener and
// its swallow setting stay; a single tap counts one began and one ended, so no second listener is
// delivering as well.
TEST_F(TouchMixinTest, ASecondRegistrationKeepsTheFirstListener) {
    cocos2d::Scene* scene = runEmptyScene();
    auto* node = TouchNode::create();
    node->claim = true;
    scene->addChild(node);
    node->addTouchListener(node, 5, true);
    cocos2d::EventListenerTouchOneByOne* first = node->getTouchListener();
    node->addTouchListener(node, 5, false);
    EXPECT_EQ(node->getTouchListener(), first);
    EXPECT_TRUE(first->isSwallowTouches());
    harness->tap(cocos2d::Vec2(10, 10));
    EXPECT_EQ(node->began, 1);
    EXPECT_EQ(node->ended, 1);
}

// With the mixin's own began the touch is not claimed, so the ended handler is never called.
TEST_F(TouchMixinTest, AMixinThatClaimsNothingNeverHearsTheRest) {
    cocos2d::Scene* scene = runEmptyScene();
    auto* node = PlainTouchNode::create();
    scene->addChild(node);
    node->addTouchListener(node, 0, false);
    harness->tap(cocos2d::Vec2(10, 10));
    EXPECT_EQ(node->ended, 0);
}

class PlainBase : public BaseLayer {
public:
    CREATE_FUNC(PlainBase);
};

class Listening : public DelegatorLayer {
public:
    CREATE_FUNC(Listening);
    void onMessage(int id) override { heard.push_back(id); }
    std::vector<int> heard;
};

TEST_F(TouchMixinTest, BaseLayersListenExactlyWhileInTheScene) {
    cocos2d::Scene* scene = runEmptyScene();
    auto* layer = Listening::create();
    // The extra retain keeps the layer alive after removeFromParent drops the scene's reference;
    // the release below balances it.
    layer->retain();
    MessageCenter::getInstance()->postMessage(1);
    scene->addChild(layer);
    EXPECT_TRUE(MessageCenter::getInstance()->hasDelegator(layer));
    MessageCenter::getInstance()->postMessage(2);
    layer->removeFromParent();
    EXPECT_FALSE(MessageCenter::getInstance()->hasDelegator(layer));
    MessageCenter::getInstance()->postMessage(3);
    // Only message 2 arrives: message 1 was posted before the layer entered the scene, and message
    // 3 after it left.
    EXPECT_EQ(layer->heard, std::vector<int>{2});
    layer->release();

    auto* base = PlainBase::create();
    scene->addChild(base);
    EXPECT_TRUE(MessageCenter::getInstance()->hasDelegator(base));
    EXPECT_EQ(base->getTouchListener(), nullptr); // subclasses ask for touches themselves
    base->removeFromParent();
    EXPECT_FALSE(MessageCenter::getInstance()->hasDelegator(base));
}

} // namespace
