#pragma once
// Small fixtures shared by the engine tests: frame times that add up exactly in binary floating
// point, and nodes that record what happens to them.

#include <string>
#include <vector>

#include "cocos2d.h"

namespace enginetest {

// 1/64 s and friends: sums of these are exact, so frame counts in expectations are exact too.
constexpr float kDt64 = 1.0f / 64;
constexpr float kDt16 = 1.0f / 16;

/** A headless director running an empty scene that has already entered (one zero-length frame). */
struct RunningScene {
    cocos2d::HeadlessHarness harness;
    cocos2d::Scene* scene;
    RunningScene() {
        scene = cocos2d::Scene::create();
        harness.runWithScene(scene);
        harness.step(0);
    }
};

/** A node that logs its life-cycle calls into a shared list as "<name>:<event>". */
class TraceNode : public cocos2d::Node {
public:
    static TraceNode* create(const std::string& name, std::vector<std::string>* log) {
        auto* node = new TraceNode();
        node->_traceName = name;
        node->_log = log;
        node->autorelease();
        return node;
    }
    void onEnter() override {
        cocos2d::Node::onEnter();
        record("onEnter");
    }
    void onExit() override {
        cocos2d::Node::onExit();
        record("onExit");
    }
    void cleanup() override {
        cocos2d::Node::cleanup();
        record("cleanup");
    }
    ~TraceNode() override {
        if (_destroyed)
            ++*_destroyed;
    }
    void record(const std::string& event) {
        if (_log)
            _log->push_back(_traceName + ":" + event);
    }
    void countDestructionIn(int* counter) { _destroyed = counter; }

private:
    std::string _traceName;
    std::vector<std::string>* _log = nullptr;
    int* _destroyed = nullptr;
};

/** A scene that logs like TraceNode. */
class TraceScene : public cocos2d::Scene {
public:
    static TraceScene* create(const std::string& name, std::vector<std::string>* log) {
        auto* scene = new TraceScene();
        scene->init();
        scene->_traceName = name;
        scene->_log = log;
        scene->autorelease();
        return scene;
    }
    void onEnter() override {
        cocos2d::Scene::onEnter();
        _log->push_back(_traceName + ":onEnter");
    }
    void onExit() override {
        cocos2d::Scene::onExit();
        _log->push_back(_traceName + ":onExit");
    }
    void cleanup() override {
        cocos2d::Scene::cleanup();
        _log->push_back(_traceName + ":cleanup");
    }

private:
    std::string _traceName;
    std::vector<std::string>* _log = nullptr;
};

} // namespace enginetest
