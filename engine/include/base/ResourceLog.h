#pragma once
// Missing resources: every loader that cannot find a resource the code asked for says so in one
// log line, in every build (a missing picture, armature or layout otherwise shows only as
// something absent on the screen). Tests and tools may also hear of each one, to check that every
// name the code loads is there.

#include <functional>
#include <string>

namespace cocos2d {

/** Logs "<kind> "<name>" not found" (and "; <consequence>" when given) and tells the observer. */
void logMissingResource(const char* kind, const std::string& name, const char* consequence = nullptr);

using MissingResourceObserver = std::function<void(const std::string& kind, const std::string& name)>;
/** Hears of every missing resource from now on; an empty observer stops that. */
void setMissingResourceObserver(MissingResourceObserver observer);

} // namespace cocos2d
