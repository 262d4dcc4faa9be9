#include "GuideLayer.h"

#include "TwoPhaseCreate.h"

#include "kelno/core/Log.h"

#include <tinyxml2.h>

#include <cstdlib>
#include <cstring>

USING_NS_CC;

namespace {
const char* const GUIDE_FILE = "Config/guide.xml";
}

GuideLayer* GuideLayer::create(int step) {
    return createAutoreleasedWith<GuideLayer>([&](GuideLayer& layer) { return layer.initWithStep(step); });
}

GuideLayer::GuideLayer() : m_step(0) {}

bool GuideLayer::hasStep(int step) {
    const std::string text = FileUtils::getInstance()->getStringFromFile(GUIDE_FILE);
    if (text.empty()) {
        return false;
    }
    tinyxml2::XMLDocument document;
    if (document.Parse(text.c_str(), text.size()) != tinyxml2::XML_SUCCESS) {
        kelno::logTag("GuideLayer", "%s does not parse", GUIDE_FILE);
        return false;
    }
    const tinyxml2::XMLElement* root = document.FirstChildElement();
    if (root == nullptr) {
        return false;
    }
    for (const tinyxml2::XMLElement* group = root->FirstChildElement(); group != nullptr;
         group = group->NextSiblingElement()) {
        if (std::strcmp(group->Name(), "storyLines") != 0 && std::strcmp(group->Name(), "guideOperates") != 0) {
            continue;
        }
        for (const tinyxml2::XMLElement* entry = group->FirstChildElement(); entry != nullptr;
             entry = entry->NextSiblingElement()) {
            const char* id = entry->Attribute("id");
            if (id != nullptr && std::atoi(id) == step) {
                return true;
            }
        }
    }
    return false;
}

bool GuideLayer::initWithStep(int step) {
    if (!Layer::init() || !hasStep(step)) {
        return false;
    }
    m_step = step;
    return true;
}

void GuideLayer::setCallFuncAfterClose(std::function<void()> callback) {
    if (callback) {
        m_callFuncAfterClose = std::move(callback);
    }
}

void GuideLayer::close() {
    if (m_callFuncAfterClose) {
        std::function<void()> callback = m_callFuncAfterClose;
        callback();
    }
    removeFromParent();
}

bool GuideLayer::onTouchBegan(Touch* touch, Event* event) {
    return TouchListener::onTouchBegan(touch, event);
}

void GuideLayer::onTouchEnded(Touch* touch, Event* event) {
    TouchListener::onTouchEnded(touch, event);
}

void GuideLayer::onTouchMoved(Touch* touch, Event* event) {
    TouchListener::onTouchMoved(touch, event);
}

void GuideLayer::onTouchCancelled(Touch* touch, Event* event) {
    TouchListener::onTouchCancelled(touch, event);
}
