// The channel manager: the local and the network channel configuration and their listeners.
// Declarations only: the service is built with the online services.
#pragma once

#include "kelno/channel/MMChnl.h"

#include <functional>

namespace kelno {

using MMChnlChangedListener = std::function<void(MMChnl*)>;

class MMChnlManager {
public:
    static MMChnlManager* getInstance();
    // First call only: loads the local configuration and starts the network fetch.
    void init();
    void addMMChnlChangedListener(MMChnlChangedListener listener);
    // The network configuration once loaded, else the local one; null when there is none.
    MMChnl* getMMChnl();
};

} // namespace kelno
