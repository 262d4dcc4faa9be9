#include "kelno/channel/ChannelPages.h"

#include "kelno/channel/MMChnlManager.h"
#include "kelno/core/Log.h"
#include "kelno/core/TextUtils.h"

namespace kelno {

namespace {

// The in-game web page panel belongs to the online services; until it exists an address that
// would open a page is logged and the page counts as not opened.
int openPage(const char* name, const std::string& address) {
    if (address.empty()) {
        return 0;
    }
    kelno::logTag("ChannelPages", "%s page: %s not opened: no web page panel in this build", name, address.c_str());
    return 0;
}

} // namespace

std::string getActivityUrl() {
    MMChnl* channel = MMChnlManager::getInstance()->getMMChnl();
    return channel == nullptr ? std::string() : channel->activity;
}

int openNoticePage() {
    return openPage("notice", getNoticeUrl());
}

int openActivityPage() {
    return openPage("activity", getActivityUrl());
}

} // namespace kelno
