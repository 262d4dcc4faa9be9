// Where the maker's servers are. One setting names the host, optionally with a port: the channel
// server answers on port 6502, the statistics server on 8998 and the redeem server on 80 of that
// host, unless the setting names a port, which then serves all three (a local test server). The
// shipped setting is empty: no service address is built and no request leaves the machine.
#pragma once

#include <string>

namespace kelno {

class ServerSettings {
public:
    // "host" or "host:port" (a name, an IPv4 address or a bracketed IPv6 address); "" for none.
    // A text of any other shape is refused with a log line and the setting is left as it was.
    static bool setServer(const std::string& server);
    static std::string getServer();
    // Whether setServer would take the text.
    static bool isValidServer(const std::string& server);

    // "http://host:port" for a service answering on servicePort (0: the HTTP default, no port
    // written), or "" when no server is set.
    static std::string serviceBase(int servicePort);
};

} // namespace kelno
