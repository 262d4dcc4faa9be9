#include "kelno/channel/MMChnlManager.h"

#include "kelno/channel/MMChnlLocal.h"
#include "kelno/core/Log.h"
#include "kelno/core/MainThread.h"

#include <cstdlib>
#include <mutex>
#include <utility>

namespace kelno {

namespace {

std::unique_ptr<MMChnlManager>& instanceSlot() {
    static std::unique_ptr<MMChnlManager> instance;
    return instance;
}

std::mutex& instanceMutex() {
    static std::mutex mutex;
    return mutex;
}

} // namespace

MMChnlManager* MMChnlManager::getInstance() {
    std::lock_guard<std::mutex> lock(instanceMutex());
    if (!instanceSlot()) {
        instanceSlot().reset(new MMChnlManager());
    }
    return instanceSlot().get();
}

void MMChnlManager::destroyInstance() {
    std::lock_guard<std::mutex> lock(instanceMutex());
    instanceSlot().reset();
}

MMChnlManager::MMChnlManager() : m_inited(false), m_debug(0) {}

MMChnlManager::~MMChnlManager() = default;

void MMChnlManager::init() {
    if (m_inited) {
        return;
    }
    initLocal();
    initNet();
    m_inited = true;
}

void MMChnlManager::initLocal() {
    if (!m_local) {
        m_local = std::make_shared<MMChnlLocal>();
    }
    if (m_local->isLoaded()) {
        return;
    }
    if (m_local->load()) {
        if (const std::string* debug = m_local->getValue("Debug")) {
            m_debug = std::atoi(debug->c_str());
        }
    }
    onMMChnlChanged(m_local.get());
}

void MMChnlManager::initNet() {
    if (m_debug == 1) {
        return;
    }
    kelno::logTag("MMChannelLog", "the channel server fetch is not part of this build; the local configuration stays");
}

void MMChnlManager::addMMChnlChangedListener(MMChnlChangedListener listener) {
    m_listeners.push_back(listener);
    if (m_local && m_local->isLoaded()) {
        // The record is looked up again when the call runs.
        runOnMainThread([listener]() {
            MMChnlManager* manager = MMChnlManager::getInstance();
            if (manager->m_local) {
                listener(manager->m_local.get());
            }
        });
    }
}

void MMChnlManager::onMMChnlChanged(MMChnl* record) {
    for (const MMChnlChangedListener& listener : m_listeners) {
        runOnMainThread([listener, record]() { listener(record); });
    }
}

MMChnl* MMChnlManager::getMMChnl() {
    if (!m_local) {
        initLocal();
    }
    return m_local.get();
}

} // namespace kelno
