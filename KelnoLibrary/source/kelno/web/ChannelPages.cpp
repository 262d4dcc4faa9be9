/*
 * Opens the channel's notice and activity pages, choosing between an in-game page and the system's
 * browser.
 */
#include "kelno/web/ChannelPages.h"

#include "kelno/channel/MMChnlManager.h"
#include "kelno/core/Log.h"
#include "kelno/core/TextUtils.h"
#include "kelno/web/UIWebViewController.h"
#include "kelno/web/WebView.h"

namespace kelno {

namespace {

int openPage(const char* title, const std::string& address) {
    // An empty address is how a channel goes without that page, so it is refused without a log.
    if (address.empty()) {
        return 0;
    }
    if (!web::isWebAddress(address)) {
        logTag("WebView", "the page %s is not a web address and is not opened: %s", title, address.c_str());
        return 0;
    }
    if (!web::hasWebViews()) {
        // No web view here: the system's browser shows the page instead.
        return web::openUrl(address) ? 1 : 0;
    }
    // The pushed page loads the address itself, so 1 is returned before the load succeeds or
    // fails.
    web::UIWebViewController::push(title, address);
    return 1;
}

} // namespace

std::string getActivityUrl() {
    MMChnl* channel = MMChnlManager::getInstance()->getMMChnl();
    return channel == nullptr ? std::string() : channel->activity;
}

int openNoticePage() {
    return openPage("【公告】", getNoticeUrl());
}

int openActivityPage() {
    return openPage("【活动】", getActivityUrl());
}

} // namespace kelno
