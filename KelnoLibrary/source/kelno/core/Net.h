// Blocking plain-HTTP GET and POST for worker threads. Every call comes back with a filled
// result; any failure (resolution, connection, time-out, malformed reply) is status 500. Never
// call these on the main thread: they block for up to the time-out.
#pragma once

#include <cstdint>
#include <string>

namespace kelno {
namespace net {

struct Options {
    // Accepted for the callers' sake; each call resolves its host anew.
    bool cacheResolved = true;
    // The client's own following of 301, 302, 303, 307 and 308 replies.
    bool followRedirects = false;
    // Seconds for the whole exchange; 0 or less waits without limit.
    std::int32_t timeout = 60;
};

struct Response {
    std::int32_t status = 500;
    std::string statusMessage;
    // "HTTP/1.1" or "HTTP/1.0".
    std::string version;
    // The address the reply came from ("ip:port") and the URL it answers.
    std::string source;
    std::string destination;
    std::string body;
    // Nanoseconds of the monotonic clock the call (its last hop, after a redirect) took.
    std::int64_t elapsed = 0;
};

// The process-wide defaults used by get() without options.
extern const Options DEFAULT_OPTIONS;

// A 302 reply with a "Location" header is followed with the same options, at most 5 times.
Response get(const std::string& url);
Response get(const std::string& url, const Options& options);
// Carries "Content-Length" when the body is not empty and "Content-Type" "x-application/octet-stream".
// A redirect reply is the result, unchanged.
Response post(const std::string& url, const std::string& body, const Options& options);

} // namespace net
} // namespace kelno
