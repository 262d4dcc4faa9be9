// The per-target records of the scheduler and the action manager: the address map they keep them
// in, and removals of many targets outside a frame (removed entries leave the lists in batches),
// after which the others keep their order and new ones come last.

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <unordered_map>

#include "EngineTestSupport.h"
#include "base/PointerMap.h"

USING_NS_CC;
using namespace enginetest;

namespace {

class OrderNode : public Node {
public:
    static OrderNode* create(int id, std::vector<int>* log) {
        auto* node = new OrderNode();
        node->init();
        node->autorelease();
        node->_id = id;
        node->_log = log;
        return node;
    }
    void update(float) override { _log->push_back(_id); }
    int id() const { return _id; }

private:
    int _id = 0;
    std::vector<int>* _log = nullptr;
};

/** An action that never ends and logs its id at every step. */
class LogAction : public Action {
public:
    static LogAction* create(int id, std::vector<int>* log) {
        auto* action = new LogAction();
        action->_id = id;
        action->_log = log;
        action->autorelease();
        return action;
    }
    void step(float) override { _log->push_back(_id); }
    bool isDone() const override { return false; }

private:
    int _id = 0;
    std::vector<int>* _log = nullptr;
};

using Running = RunningScene;

} // namespace

TEST(PointerMap, AgreesWithAStandardMapThroughInsertsAndErasures) {
    PointerMap<int> map;
    std::unordered_map<const void*, int> oracle;
    std::vector<char> storage(4096);
    std::mt19937 random(7);
    for (int step = 0; step < 20000; ++step) {
        const void* key = &storage[random() % storage.size()];
        switch (random() % 3) {
        case 0:
            map[key] = step;
            oracle[key] = step;
            break;
        case 1:
            EXPECT_EQ(map.erase(key), oracle.erase(key) == 1);
            break;
        default: {
            const int* found = map.find(key);
            auto it = oracle.find(key);
            ASSERT_EQ(found != nullptr, it != oracle.end());
            if (found) {
                EXPECT_EQ(*found, it->second);
            }
        }
        }
        ASSERT_EQ(map.size(), oracle.size());
    }
    for (const auto& entry : oracle)
        EXPECT_EQ(*map.find(entry.first), entry.second);
    map.clear();
    EXPECT_TRUE(map.empty());
    EXPECT_EQ(map.find(&storage[0]), nullptr);
}

TEST(TargetRecords, UpdatesKeepTheirOrderWhenManyTargetsAreUnscheduledBetweenFrames) {
    Running running;
    std::vector<int> log;
    std::vector<OrderNode*> nodes;
    for (int i = 0; i < 300; ++i) {
        nodes.push_back(OrderNode::create(i, &log));
        running.scene->addChild(nodes.back());
        nodes.back()->scheduleUpdate();
    }
    // Most go (between frames, so they leave the list in batches); one comes back, one is new.
    std::vector<int> expected;
    for (OrderNode* node : nodes) {
        if (node->id() % 5 == 0)
            expected.push_back(node->id());
        else
            node->unscheduleUpdate();
    }
    nodes[1]->scheduleUpdate();
    OrderNode* late = OrderNode::create(1000, &log);
    running.scene->addChild(late);
    late->scheduleUpdate();
    expected.push_back(1);
    expected.push_back(1000);
    running.harness.step(kDt64);
    EXPECT_EQ(log, expected);

    // Pausing and resuming still reach the records of the ones left.
    log.clear();
    nodes[5]->pause();
    running.harness.step(kDt64);
    EXPECT_EQ(std::count(log.begin(), log.end(), 5), 0);
    nodes[5]->resume();
    log.clear();
    running.harness.step(kDt64);
    EXPECT_EQ(std::count(log.begin(), log.end(), 5), 1);
}

TEST(TargetRecords, ActionsKeepTheirOrderWhenManyTargetsAreStoppedBetweenFrames) {
    Running running;
    std::vector<int> log;
    std::vector<Node*> nodes;
    auto logAction = [&log](int id) { return LogAction::create(id, &log); };
    for (int i = 0; i < 300; ++i) {
        Node* node = Node::create();
        running.scene->addChild(node);
        node->runAction(logAction(i));
        nodes.push_back(node);
    }
    running.harness.step(kDt64);
    std::vector<int> expected;
    for (int i = 0; i < 300; ++i) {
        if (i % 7 == 0)
            expected.push_back(i);
        else
            nodes[static_cast<size_t>(i)]->stopAllActions();
    }
    nodes[2]->runAction(logAction(2)); // a stopped target starts again: it comes last
    expected.push_back(2);
    EXPECT_EQ(running.harness.director()->getActionManager()->getNumberOfRunningActions(),
              static_cast<ssize_t>(expected.size()));
    log.clear();
    running.harness.step(kDt64);
    EXPECT_EQ(log, expected);

    // A stopped node that nothing else holds dies with its actions; the others go on.
    int destroyed = 0;
    auto* trace = TraceNode::create("t", nullptr);
    trace->countDestructionIn(&destroyed);
    trace->runAction(DelayTime::create(10));
    running.harness.step(kDt64); // the pool lets go: the action manager holds it alone
    EXPECT_EQ(destroyed, 0);
    trace->stopAllActions();
    EXPECT_EQ(destroyed, 1);
}
