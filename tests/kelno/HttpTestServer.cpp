#include "HttpTestServer.h"

#include <boost/asio/ip/tcp.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>

#include <algorithm>
#include <cctype>
#include <chrono>

namespace testsupport {

namespace asio = boost::asio;
namespace http = boost::beast::http;
using tcp = asio::ip::tcp;

struct HttpTestServer::Impl {
    explicit Impl(unsigned short port) : acceptor(context, {asio::ip::make_address("127.0.0.1"), port}) {}
    asio::io_context context;
    tcp::acceptor acceptor;
    // Members start in declaration order, so the acceptor is already bound when the port is read
    // back; with port 0 this gives the port actually assigned.
    unsigned short port = acceptor.local_endpoint().port();
    std::atomic<bool> stopping{false};
    std::thread acceptThread;
    // The mutex guards routes, recorded and sessions. It is mutable so that const readers such as
    // requests() can lock it.
    mutable std::mutex mutex;
    std::vector<std::thread> sessions;
    std::vector<RecordedRequest> recorded;
    std::map<std::string, Handler> routes;

    // The query string is stripped before lookup, so "/api?x=1" finds "/api". The handler is
    // copied out under the lock and runs without it.
    Handler handlerFor(const std::string& target) {
        std::lock_guard<std::mutex> lock(mutex);
        auto found = routes.find(target.substr(0, target.find('?')));
        return found == routes.end() ? Handler() : found->second;
    }

    void acceptLoop() {
        while (!stopping) {
            tcp::socket socket(context);
            boost::system::error_code error;
            acceptor.accept(socket, error);
            // The destructor's wake-up connection is accepted like any other, and the loop ends
            // here because stopping is already true.
            if (error || stopping) {
                break;
            }
            std::lock_guard<std::mutex> lock(mutex);
            sessions.emplace_back([this, s = std::move(socket)]() mutable { session(std::move(s)); });
        }
    }

    // Exactly one request is served per connection, then the socket is shut down. A request that
    // fails to parse is neither recorded nor answered.
    void session(tcp::socket socket) {
        boost::beast::flat_buffer buffer;
        http::request<http::string_body> request;
        boost::system::error_code error;
        http::read(socket, buffer, request, error);
        if (error) {
            return;
        }
        RecordedRequest record;
        record.method = std::string(request.method_string());
        record.target = std::string(request.target());
        for (const auto& field : request) {
            std::string name(field.name_string());
            // Header names are lowercased, so tests look them up in lower case; a repeated field
            // keeps its last value.
            std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
            record.headers[name] = std::string(field.value());
        }
        record.body = request.body();
        {
            std::lock_guard<std::mutex> lock(mutex);
            recorded.push_back(record);
        }

        http::response<http::string_body> response{http::status::ok, request.version()};
        response.set(http::field::content_type, "text/plain");
        const std::string target = record.target;
        // A registered route takes precedence over every built-in target, including "/hello".
        if (Handler handler = handlerFor(target)) {
            const Reply reply = handler(record);
            response.result(static_cast<unsigned>(reply.status));
            response.body() = reply.body;
            for (const auto& header : reply.headers) {
                response.set(header.first, header.second);
            }
        } else if (target == "/hello") {
            response.body() = "hello";
        } else if (target == "/echo") {
            response.body() = record.body;
        } else if (target.rfind("/status/", 0) == 0) {
            // "/status/404" answers 404 with body "status 404"; 8 is the length of "/status/".
            response.result(static_cast<unsigned>(std::stoi(target.substr(8))));
            response.body() = "status " + target.substr(8);
        } else if (target.rfind("/redirect/", 0) == 0) {
            // For "/redirect/301?to=/hello", query is 13, substr(10, 3) gives "301", and the
            // Location is substr(17), "/hello".
            const std::size_t query = target.find("?to=");
            response.result(static_cast<unsigned>(std::stoi(target.substr(10, query - 10))));
            response.set(http::field::location, target.substr(query + 4));
            response.body() = "moved";
        } else if (target.rfind("/chain/", 0) == 0) {
            response.result(http::status::found);
            // Each hop points at the next number, so "/chain/3" redirects to "/chain/4" and the
            // chain never ends.
            response.set(http::field::location, "/chain/" + std::to_string(std::stoi(target.substr(7)) + 1));
        } else if (target == "/slow") {
            // Waits up to 300 × 10 ms = 3 s, and cuts short once stopping is set so that the
            // destructor need not wait it out.
            for (int i = 0; i < 300 && !stopping; ++i) {
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            }
            response.body() = "late";
        } else {
            response.result(http::status::not_found);
            response.body() = "not found";
        }
        // prepare_payload sets Content-Length from the body.
        response.prepare_payload();
        http::write(socket, response, error);
        socket.shutdown(tcp::socket::shutdown_both, error);
    }
};

HttpTestServer::HttpTestServer(unsigned short port) : m_impl(std::make_unique<Impl>(port)) {
    m_impl->acceptThread = std::thread([this] { m_impl->acceptLoop(); });
}

HttpTestServer::~HttpTestServer() {
    // Stopping must be set before the wake-up connect, or the accept loop would take that
    // connection as a real session.
    m_impl->stopping = true;
    {
        // Wakes the blocking accept.
        tcp::socket socket(m_impl->context);
        boost::system::error_code ignored;
        socket.connect({asio::ip::make_address("127.0.0.1"), m_impl->port}, ignored);
    }
    m_impl->acceptThread.join();
    // The threads are moved out under the lock and joined after it is released, because a session
    // still running needs the same mutex to record its request.
    std::vector<std::thread> sessions;
    {
        std::lock_guard<std::mutex> lock(m_impl->mutex);
        sessions.swap(m_impl->sessions);
    }
    for (std::thread& session : sessions) {
        session.join();
    }
}

std::string HttpTestServer::base() const {
    return "http://127.0.0.1:" + std::to_string(m_impl->port);
}

std::vector<RecordedRequest> HttpTestServer::requests() const {
    std::lock_guard<std::mutex> lock(m_impl->mutex);
    return m_impl->recorded;
}

std::vector<RecordedRequest> HttpTestServer::requests(const std::string& path) const {
    std::vector<RecordedRequest> matching;
    for (const RecordedRequest& request : requests()) {
        if (request.target.substr(0, request.target.find('?')) == path) {
            matching.push_back(request);
        }
    }
    return matching;
}

void HttpTestServer::route(const std::string& path, Handler handler) {
    std::lock_guard<std::mutex> lock(m_impl->mutex);
    m_impl->routes[path] = std::move(handler);
}

std::string HttpTestServer::hostAndPort() const {
    return "127.0.0.1:" + std::to_string(m_impl->port);
}

// Every alphabet character adds 6 bits, and a byte is emitted once 8 are held. For "TW", T=19 then
// W=22 gives buffer 1238, and 1238 >> 4 = 77, 'M'. The first character outside the alphabet, '='
// padding included, ends decoding, and leftover bits are dropped.
std::string decodeBase64(const std::string& text) {
    static const std::string alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    unsigned int buffer = 0; // only its low bits count: the shift may carry the rest out
    int bits = 0;
    for (char c : text) {
        const std::size_t index = alphabet.find(c);
        if (index == std::string::npos) {
            break;
        }
        buffer = (buffer << 6) | static_cast<unsigned int>(index);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            out += static_cast<char>((buffer >> bits) & 0xFF);
        }
    }
    return out;
}

// Binds port 0 to get a free port from the system, then closes the acceptor, so nothing listens on
// the returned port at that moment.
unsigned short closedPort() {
    asio::io_context context;
    tcp::acceptor acceptor(context, {asio::ip::make_address("127.0.0.1"), 0});
    const unsigned short port = acceptor.local_endpoint().port();
    acceptor.close();
    return port;
}

} // namespace testsupport
