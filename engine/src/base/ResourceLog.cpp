/*
 * Logs a missing resource, for example Texture "bg.png" not found; using default, then passes the
 * kind and name to the observer if one is set.
 */
#include "base/ResourceLog.h"

#include "base/ccMacros.h"

namespace cocos2d {

namespace {

MissingResourceObserver s_observer;

} // namespace

void logMissingResource(const char* kind, const std::string& name, const char* consequence) {
    log("%s \"%s\" not found%s%s", kind, name.c_str(), consequence ? "; " : "", consequence ? consequence : "");
    if (s_observer)
        s_observer(kind, name);
}

void setMissingResourceObserver(MissingResourceObserver observer) {
    s_observer = std::move(observer);
}

} // namespace cocos2d
