// The channel manager: the local channel configuration (resource file overlaid with the stored
// last reply), the network one (fetched once per start on a worker thread) and the listeners that
// hear of each record that becomes loaded, always on the main thread.
#pragma once

#include "kelno/channel/MMChnl.h"

#include <functional>
#include <memory>
#include <vector>

namespace kelno {

class MMChnlLocal;
class MMChnlNet;
class StopSignal;

using MMChnlChangedListener = std::function<void(MMChnl*)>;

class MMChnlManager {
public:
    static MMChnlManager* getInstance();
    // Forgets the records and the listeners and ends the fetch's pauses; the next getInstance
    // starts afresh (tests, shutdown).
    static void destroyInstance();

    ~MMChnlManager();

    // First call only: the local configuration, then the network fetch.
    void init();
    void initLocal();
    void initNet();
    // Keeps the listener and, for each record already loaded and reported (local first), posts a
    // call of it.
    void addMMChnlChangedListener(MMChnlChangedListener listener);
    // Posts a call of every listener with the record, in registration order.
    void onMMChnlChanged(MMChnl* record);
    // The network configuration once loaded, else the local one (created and loaded when absent).
    MMChnl* getMMChnl();
    // The "Debug" value of the local configuration; 1 means the server is never asked.
    int getDebug() const { return m_debug; }

private:
    MMChnlManager();
    // The manager when one exists, without creating it.
    static MMChnlManager* existing();
    // Runs on the main thread once the fetch thread has loaded the record.
    static void onNetLoaded(const std::shared_ptr<MMChnlNet>& record);

    bool m_inited;
    int m_debug;
    std::shared_ptr<MMChnlLocal> m_local;
    std::shared_ptr<MMChnlNet> m_net;
    // The network record has been reported to the listeners (main thread).
    bool m_netReported;
    std::vector<MMChnlChangedListener> m_listeners;
    std::shared_ptr<StopSignal> m_fetchStop;
};

} // namespace kelno
