/*
 * Keeps the single server setting under a mutex and turns it into a service's base address. A
 * setting is accepted only when splitServer finds a plain host or a bracketed IPv6 literal, each
 * with an optional numeric port; the empty setting is accepted and means no server. serviceBase
 * splits the setting again on each call and adds the service's port only when the setting names
 * none.
 */
#include "kelno/channel/ServerSettings.h"

#include "kelno/core/Log.h"

#include <cctype>
#include <mutex>

namespace kelno {

namespace {

// Locked: exchangeCode may read it on any thread. The game's workers never do: their addresses are
// made on the thread that starts them.
std::mutex s_mutex;
std::string s_server;

// Letters, digits, dot, hyphen and underscore only, so '/', '@', '?' and '#' never reach the
// address.
bool isHostCharacter(unsigned char c) {
    return std::isalnum(c) || c == '.' || c == '-' || c == '_';
}

bool isPort(const std::string& text) {
    // At most five digits, so stol cannot overflow; "0" and "70000" are refused, "8080" passes.
    if (text.empty() || text.size() > 5 || text.find_first_not_of("0123456789") != std::string::npos) {
        return false;
    }
    const long port = std::stol(text);
    return port > 0 && port < 65536;
}

// Splits "host[:port]" and "[v6][:port]"; false for anything that could change what the address
// does once it is put between "http://" and a path.
bool splitServer(const std::string& server, std::string& host, std::string& port) {
    std::string rest = server;
    if (!rest.empty() && rest[0] == '[') {
        const std::size_t close = rest.find(']');
        // "[]" (close at 1) and an unclosed "[::1" are refused.
        if (close == std::string::npos || close == 1) {
            return false;
        }
        // The brackets stay in the host so it goes into the address as is: "[::1]:8080" gives host
        // "[::1]" and port "8080".
        host = rest.substr(0, close + 1);
        if (host.find_first_not_of("[]0123456789abcdefABCDEF:.") != std::string::npos) {
            return false;
        }
        rest = rest.substr(close + 1);
        if (rest.empty()) {
            return true;
        }
        // Anything after the bracket other than a port is refused, e.g. "[::1]x".
        if (rest[0] != ':') {
            return false;
        }
        port = rest.substr(1);
        return isPort(port);
    }
    // Split at the first colon, so "a:b:c" gives port "b:c", which isPort refuses.
    const std::size_t colon = rest.find(':');
    host = rest.substr(0, colon);
    if (host.empty()) {
        return false;
    }
    for (unsigned char c : host) {
        if (!isHostCharacter(c)) {
            return false;
        }
    }
    // No colon: host only, and the port stays empty.
    if (colon == std::string::npos) {
        return true;
    }
    port = rest.substr(colon + 1);
    return isPort(port);
}

} // namespace

bool ServerSettings::isValidServer(const std::string& server) {
    std::string host;
    std::string port;
    return server.empty() || splitServer(server, host, port);
}

bool ServerSettings::setServer(const std::string& server) {
    std::string host;
    std::string port;
    if (!server.empty() && !splitServer(server, host, port)) {
        logTag("Servers", "the server setting is not a host or host:port and is ignored");
        return false;
    }
    // Validation runs outside the lock; only the store is locked.
    std::lock_guard<std::mutex> lock(s_mutex);
    s_server = server;
    return true;
}

std::string ServerSettings::getServer() {
    std::lock_guard<std::mutex> lock(s_mutex);
    return s_server;
}

std::string ServerSettings::serviceBase(int servicePort) {
    const std::string server = getServer();
    std::string host;
    std::string port;
    if (server.empty() || !splitServer(server, host, port)) {
        return std::string();
    }
    if (port.empty() && servicePort > 0) {
        port = std::to_string(servicePort);
    }
    return "http://" + host + (port.empty() ? std::string() : ":" + port);
}

} // namespace kelno
