#include "kelno/channel/MMChnlManager.h"

#include "kelno/channel/MMChnlLocal.h"
#include "kelno/channel/MMChnlNet.h"
#include "kelno/core/Log.h"
#include "kelno/core/MainThread.h"
#include "kelno/core/Prefs.h"
#include "kelno/core/StopSignal.h"
#include "kelno/core/Workers.h"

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

MMChnlManager* MMChnlManager::existing() {
    std::lock_guard<std::mutex> lock(instanceMutex());
    return instanceSlot().get();
}

void MMChnlManager::destroyInstance() {
    std::unique_ptr<MMChnlManager> gone;
    {
        std::lock_guard<std::mutex> lock(instanceMutex());
        gone = std::move(instanceSlot());
    }
}

MMChnlManager::MMChnlManager() : m_inited(false), m_debug(0), m_netReported(false), m_fetchStop(StopSignal::create()) {}

MMChnlManager::~MMChnlManager() {
    m_fetchStop->stop();
}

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
    if (!m_net) {
        m_net = std::make_shared<MMChnlNet>();
        m_net->setStopSignal(m_fetchStop);
        m_net->buildUrl();
    }
    if (m_net->isLoaded() || m_net->getUrl().empty()) {
        return;
    }
    // The thread owns the record it fills, whose address was made above; the manager may be gone when
    // the reply arrives. It ends at once when the manager goes during its pause between tries.
    std::shared_ptr<MMChnlNet> record = m_net;
    startWorker("the channel configuration's fetch", [record]() {
        if (record->load()) {
            runOnMainThread([record]() { onNetLoaded(record); });
        }
    });
}

void MMChnlManager::onNetLoaded(const std::shared_ptr<MMChnlNet>& record) {
    MMChnlManager* manager = existing();
    if (manager == nullptr || manager->m_net != record) {
        return;
    }
    const std::string raw = record->getRawText();
    logTag("MMChannelLog", "initNet  %s", raw.c_str());
    Prefs* prefs = Prefs::getInstance();
    prefs->setString("MMChnl", raw);
    prefs->save();
    manager->m_netReported = true;
    manager->onMMChnlChanged(record.get());
}

void MMChnlManager::addMMChnlChangedListener(MMChnlChangedListener listener) {
    m_listeners.push_back(listener);
    // Each call looks its record up when it runs.
    if (m_local && m_local->isLoaded()) {
        runOnMainThread([listener]() {
            MMChnlManager* manager = existing();
            if (manager != nullptr && manager->m_local) {
                listener(manager->m_local.get());
            }
        });
    }
    // Not the record's loaded flag: between the fetch thread's setting it and the main thread's
    // report, a listener added now would hear the record here and again from the report.
    if (m_net && m_netReported) {
        runOnMainThread([listener]() {
            MMChnlManager* manager = existing();
            if (manager != nullptr && manager->m_net) {
                listener(manager->m_net.get());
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
    if (m_net && m_net->isLoaded()) {
        return m_net.get();
    }
    if (!m_local) {
        initLocal();
    }
    return m_local.get();
}

} // namespace kelno
