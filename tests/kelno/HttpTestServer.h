// A small HTTP server on 127.0.0.1 (an ephemeral port) for the HTTP helper tests. It records every
// request it receives. Routes:
//   GET  /hello                 200 "hello"
//   POST /echo                  200, the body echoed
//   GET  /status/N              status N, body "status N"
//   GET  /redirect/N?to=PATH    status N with "Location: PATH"
//   GET  /chain/K               302 to /chain/K+1, for ever
//   GET  /slow                  "late" after 3 s (or when the server stops)
// A test adds routes of its own with route(): the handler answers every request whose path (the
// target before "?") equals the route's, from the server's session thread.
#pragma once

#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace testsupport {

struct RecordedRequest {
    std::string method;
    std::string target;
    std::map<std::string, std::string> headers; // names lower-cased
    std::string body;
};

struct Reply {
    int status = 200;
    std::string body;
    std::map<std::string, std::string> headers;
};
using Handler = std::function<Reply(const RecordedRequest&)>;

class HttpTestServer {
public:
    // On 127.0.0.1 at the port (0: one the system picks).
    explicit HttpTestServer(unsigned short port = 0);
    ~HttpTestServer();
    HttpTestServer(const HttpTestServer&) = delete;
    HttpTestServer& operator=(const HttpTestServer&) = delete;

    std::string base() const;
    std::vector<RecordedRequest> requests() const;
    // Requests whose path is the given one.
    std::vector<RecordedRequest> requests(const std::string& path) const;
    void route(const std::string& path, Handler handler);
    // The server's host:port, as the services' server setting takes it.
    std::string hostAndPort() const;

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

// Standard Base64 back to its bytes (the servers' "value" parameters); stops at the first other
// character.
std::string decodeBase64(const std::string& text);

// A port on 127.0.0.1 on which nothing listens.
unsigned short closedPort();

} // namespace testsupport
