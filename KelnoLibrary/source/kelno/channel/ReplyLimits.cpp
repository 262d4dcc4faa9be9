/*
 * Checks the size first, so an oversized text is turned away without the depth scan; both checks
 * run on the raw text before any XML reader sees it.
 */
#include "kelno/channel/ReplyLimits.h"

#include "kelno/core/Log.h"

#include "base/DocumentDepth.h"

namespace kelno {

bool isReplyWithinLimits(const std::string& text, const char* tag, const char* what) {
    if (text.size() > MAX_REPLY_BYTES) {
        logTag(tag, "%s of %zu bytes is larger than %zu and is not read", what, text.size(), MAX_REPLY_BYTES);
        return false;
    }
    if (!cocos2d::isXmlDepthWithin(text.data(), text.size(), MAX_REPLY_DEPTH)) {
        logTag(tag, "%s nests elements more than %d deep and is not read", what, MAX_REPLY_DEPTH);
        return false;
    }
    return true;
}

} // namespace kelno
