// The channel manager: the local and the network channel configuration and their listeners.
// The local configuration is built; the network fetch from the channel server belongs to the
// online services and is not part of this build yet.
#pragma once

#include "kelno/channel/MMChnl.h"

#include <functional>
#include <memory>
#include <vector>

namespace kelno {

class MMChnlLocal;

using MMChnlChangedListener = std::function<void(MMChnl*)>;

class MMChnlManager {
public:
    static MMChnlManager* getInstance();
    // Forgets the records and the listeners; the next getInstance starts afresh (tests).
    static void destroyInstance();

    ~MMChnlManager();

    // First call only: loads the local configuration and starts the network fetch.
    void init();
    void initLocal();
    void initNet();
    // Keeps the listener and, for each record already loaded, posts a call of it with that record.
    void addMMChnlChangedListener(MMChnlChangedListener listener);
    // Posts a call of every listener with the record, in registration order.
    void onMMChnlChanged(MMChnl* record);
    // The network configuration once loaded, else the local one; null when there is none.
    MMChnl* getMMChnl();
    // The "Debug" value of the local configuration; 1 means the server is never asked.
    int getDebug() const { return m_debug; }

private:
    MMChnlManager();

    bool m_inited;
    int m_debug;
    std::shared_ptr<MMChnlLocal> m_local;
    std::vector<MMChnlChangedListener> m_listeners;
};

} // namespace kelno
