/*
 * Sends each refusal report to the handler installed by setReportHandler or, when none is set, to
 * the zpack log, naming the member only when one is given.
 */
#include "kelno/core/zpack/zpReport.h"

#include "kelno/core/Log.h"
#include "kelno/core/zpack/zpack.h"

#include <mutex>

namespace zp {

namespace {

std::mutex s_handlerMutex;
ReportHandler s_handler;

} // namespace

void setReportHandler(ReportHandler handler) {
    std::lock_guard<std::mutex> lock(s_handlerMutex);
    s_handler = std::move(handler);
}

void report(const std::string& package, const std::string& member, const std::string& problem) {
    ReportHandler handler;
    {
        std::lock_guard<std::mutex> lock(s_handlerMutex);
        // The handler is copied under the lock and called outside it, so a handler that calls
        // setReportHandler does not deadlock.
        handler = s_handler;
    }
    if (handler) {
        handler(package, member, problem);
    } else if (member.empty()) {
        kelno::logTag("zpack", "zpack: %s: %s", package.c_str(), problem.c_str());
    } else {
        kelno::logTag("zpack", "zpack: %s: member %s: %s", package.c_str(), member.c_str(), problem.c_str());
    }
}

} // namespace zp
