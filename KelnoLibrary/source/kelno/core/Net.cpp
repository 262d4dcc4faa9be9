// The HTTP client over Boost.Beast. Beast is compiled only here: it is slow to compile and stays
// out of every header.
#include "kelno/core/Net.h"

#include <boost/asio/connect.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>

#include <chrono>
#include <thread>

namespace kelno {
namespace net {

// Default-constructed: the client does not follow redirects itself, and each exchange gets 60
// seconds.
const Options DEFAULT_OPTIONS;

namespace {

namespace beast = boost::beast;
namespace http = boost::beast::http;
namespace asio = boost::asio;
using tcp = asio::ip::tcp;

// Hops after which a chain of 302 replies ends with the last one as the result.
constexpr int MAX_REDIRECTS = 5;
// Sent on every POST, also one with an empty body, which then carries no Content-Length.
constexpr const char* DEFAULT_CONTENT_TYPE = "x-application/octet-stream";

// Port 80 and target "/" stand when the URL names neither.
struct Url {
    std::string host;
    std::string port = "80";
    std::string target = "/";
};

bool parseUrl(const std::string& url, Url& out) {
    const std::string scheme = "http://";
    if (url.compare(0, scheme.size(), scheme) != 0) {
        return false;
    }
    const std::string rest = url.substr(scheme.size());
    const std::size_t slash = rest.find_first_of("/?#");
    const std::string hostPort = rest.substr(0, slash);
    out.target = slash == std::string::npos ? "/" : rest.substr(slash);
    if (out.target[0] != '/') {
        out.target = "/" + out.target;
    }
    const std::size_t hash = out.target.find('#');
    if (hash != std::string::npos) {
        out.target.resize(hash);
    }
    const std::size_t colon = hostPort.rfind(':');
    // A colon followed by no "]" splits off the port; in "[::1]" the last colon lies inside the
    // brackets, so the whole text is the host and the port stays 80.
    if (colon != std::string::npos && hostPort.find(']', colon) == std::string::npos) {
        out.host = hostPort.substr(0, colon);
        out.port = hostPort.substr(colon + 1);
    } else {
        out.host = hostPort;
    }
    if (out.host.size() > 2 && out.host.front() == '[' && out.host.back() == ']') {
        out.host = out.host.substr(1, out.host.size() - 2);
    }
    return !out.host.empty() && !out.port.empty() && out.port.find_first_not_of("0123456789") == std::string::npos;
}

std::string resolveLocation(const Url& base, const std::string& location) {
    if (location.rfind("http://", 0) == 0 || location.rfind("https://", 0) == 0) {
        return location;
    }
    const std::string origin = "http://" + base.host + (base.port == "80" ? "" : ":" + base.port);
    if (!location.empty() && location[0] == '/') {
        return origin + location;
    }
    const std::string path = base.target.substr(0, base.target.find('?'));
    return origin + path.substr(0, path.rfind('/') + 1) + location;
}

bool isRedirect(int status) {
    return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

// One request and its reply. The I/O runs on a thread of its own for the exchange, which this
// call joins, so the caller blocks; the time-out covers resolution, connection, writing and
// reading together.
bool exchange(const Url& url, http::verb verb, const std::string& body, int timeoutSeconds, Response& result,
              std::string& location) {
    asio::io_context context;
    tcp::resolver resolver(context);
    beast::tcp_stream stream(context);
    beast::flat_buffer buffer;
    http::request<http::string_body> request{verb, url.target, 11};
    request.set(http::field::host, url.port == "80" ? url.host : url.host + ":" + url.port);
    request.set(http::field::connection, "close");
    if (verb == http::verb::post) {
        request.set(http::field::content_type, DEFAULT_CONTENT_TYPE);
        if (!body.empty()) {
            request.body() = body;
            request.content_length(body.size());
        }
    }
    http::response<http::string_body> reply;
    beast::error_code failure;
    bool done = false;
    tcp::endpoint peer;

    // The stream's expiry covers connect, write and read; this timer cancels a resolution still
    // running when the same time has passed, and is cancelled once resolution completes.
    asio::steady_timer resolveGuard(context);
    if (timeoutSeconds > 0) {
        stream.expires_after(std::chrono::seconds(timeoutSeconds));
        // The resolver has no time-out of its own.
        resolveGuard.expires_after(std::chrono::seconds(timeoutSeconds));
        resolveGuard.async_wait([&](beast::error_code error) {
            if (!error) {
                resolver.cancel();
            }
        });
    }
    // Each step starts the next from its completion handler; any error ends the chain with failure
    // set, and only a clean read sets done. The by-reference captures hold because the I/O thread
    // is joined before return.
    resolver.async_resolve(url.host, url.port, [&](beast::error_code error, tcp::resolver::results_type results) {
        resolveGuard.cancel();
        if (error) {
            failure = error;
            return;
        }
        stream.async_connect(results, [&](beast::error_code connectError, const tcp::endpoint& endpoint) {
            if (connectError) {
                failure = connectError;
                return;
            }
            peer = endpoint;
            http::async_write(stream, request, [&](beast::error_code writeError, std::size_t) {
                if (writeError) {
                    failure = writeError;
                    return;
                }
                http::async_read(stream, buffer, reply, [&](beast::error_code readError, std::size_t) {
                    failure = readError;
                    done = !readError;
                });
            });
        });
    });
    // An exception thrown out of run is caught here and counts as a failed exchange.
    std::thread io([&context, &failure, &done] {
        try {
            context.run();
        } catch (const std::exception&) {
            failure = asio::error::fault;
            done = false;
        }
    });
    io.join();
    if (!done) {
        return false;
    }
    beast::error_code ignored;
    stream.socket().shutdown(tcp::socket::shutdown_both, ignored);
    result.status = static_cast<int>(reply.result_int());
    result.statusMessage = std::string(reply.reason());
    // Beast encodes the version as 10 or 11; anything but 10 is reported as HTTP/1.1.
    result.version = reply.version() == 10 ? "HTTP/1.0" : "HTTP/1.1";
    result.source = peer.address().to_string() + ":" + std::to_string(peer.port());
    result.body = reply.body();
    location = std::string(reply[http::field::location]);
    return true;
}

// One request as the client makes it: with the client's own redirect following when asked.
Response clientRequest(const std::string& url, http::verb verb, const std::string& body, const Options& options,
                       std::string& location) {
    const auto start = std::chrono::steady_clock::now();
    Response result;
    std::string current = url;
    try {
        for (int hop = 0;; ++hop) {
            Url parsed;
            Response attempt;
            location.clear();
            // A URL that does not parse, or a failed exchange, drops every earlier hop: the result
            // is a default Response, status 500.
            if (!parseUrl(current, parsed) || !exchange(parsed, verb, body, options.timeout, attempt, location)) {
                result = Response();
                break;
            }
            attempt.destination = current;
            result = attempt;
            // Stops at a non-redirect, a redirect without Location, or after MAX_REDIRECTS hops;
            // the Location handed back is made absolute against the last hop's URL.
            if (!options.followRedirects || !isRedirect(result.status) || location.empty() || hop >= MAX_REDIRECTS) {
                if (!location.empty()) {
                    location = resolveLocation(parsed, location);
                }
                break;
            }
            current = resolveLocation(parsed, location);
            // 303 always, and 301 or 302 after a POST, continue as GET; exchange sends the body
            // only with POST, so it is dropped too.
            if (result.status == 303 || ((result.status == 301 || result.status == 302) && verb == http::verb::post)) {
                verb = http::verb::get;
            }
        }
    } catch (...) {
        // An exception anywhere in the hops leaves status 500 on whatever result holds by then.
        result.status = 500;
    }
    // Measured from before the first hop, so it spans every hop this call made.
    result.elapsed =
        std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now() - start).count();
    return result;
}

} // namespace

Response get(const std::string& url) {
    return get(url, DEFAULT_OPTIONS);
}

Response get(const std::string& url, const Options& options) {
    std::string current = url;
    for (int hop = 0;; ++hop) {
        std::string location;
        Response result = clientRequest(current, http::verb::get, std::string(), options, location);
        // Follows only 302 replies; with the client's own following on, a 302 reaches here only
        // once its hops ran out, and each further call may take MAX_REDIRECTS more.
        if (result.status != 302 || location.empty() || hop >= MAX_REDIRECTS) {
            return result;
        }
        current = location;
    }
}

Response post(const std::string& url, const std::string& body, const Options& options) {
    std::string location;
    // The resolved Location is dropped; with followRedirects false the redirect reply itself is
    // the result.
    return clientRequest(url, http::verb::post, body, options, location);
}

} // namespace net
} // namespace kelno
