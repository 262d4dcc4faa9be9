/*
 * Declares the interface a platform's application implements: pure virtual hooks for launch,
 * entering background and foreground, the frame interval, locale, target platform, version and
 * opening addresses, plus an initGLContextAttrs that does nothing unless overridden. LanguageType
 * and Platform are the values the locale and platform queries answer with.
 */
#pragma once
// The slots a game's application object overrides.

#include <string>

#include "platform/PlatformMacros.h"

namespace cocos2d {

enum class LanguageType {
    // ENGLISH is fixed at 0 and each later name counts up by one, so inserting a name renumbers
    // all that follow it.
    ENGLISH = 0,
    CHINESE,
    FRENCH,
    ITALIAN,
    GERMAN,
    SPANISH,
    DUTCH,
    RUSSIAN,
    KOREAN,
    JAPANESE,
    HUNGARIAN,
    PORTUGUESE,
    ARABIC,
    NORWEGIAN,
    POLISH,
    TURKISH,
    UKRAINIAN,
    ROMANIAN,
    BULGARIAN
};

class ApplicationProtocol {
public:
    enum class Platform {
        OS_WINDOWS,
        OS_LINUX,
        OS_MAC,
        OS_ANDROID,
        OS_IPHONE,
        OS_IPAD,
        OS_BLACKBERRY,
        OS_NACL,
        OS_EMSCRIPTEN,
        OS_TIZEN,
        OS_WINRT,
        OS_WP8
    };

    virtual ~ApplicationProtocol() {}

    /** Builds the first scene; false ends the program without a frame loop. */
    virtual bool applicationDidFinishLaunching() = 0;
    virtual void applicationDidEnterBackground() = 0;
    virtual void applicationWillEnterForeground() = 0;
    virtual void setAnimationInterval(float interval) = 0;
    virtual void initGLContextAttrs() {}
    virtual LanguageType getCurrentLanguage() = 0;
    virtual const char* getCurrentLanguageCode() = 0;
    virtual Platform getTargetPlatform() = 0;
    virtual std::string getVersion() = 0;
    virtual bool openURL(const std::string& url) = 0;
};

} // namespace cocos2d
