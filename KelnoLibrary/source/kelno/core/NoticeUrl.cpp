/*
 * Returns the headline of the channel that MMChnlManager currently holds, or an empty string when
 * it holds none.
 */
#include "kelno/core/TextUtils.h"

#include "kelno/channel/MMChnlManager.h"

namespace kelno {

std::string getNoticeUrl() {
    MMChnl* channel = MMChnlManager::getInstance()->getMMChnl();
    return channel == nullptr ? std::string() : channel->headline;
}

} // namespace kelno
