// The ad manager of this platform: answers the core's slots by the item's ad type and its source's
// agent (both compared without regard to case), one adapter call each through AdBridge. One
// instance for the process.
#pragma once

#include "kelno/ad/ADManagerImpl.h"

#include <set>
#include <string>

namespace kelno {
namespace ad {

class ADManagerImplApple final : public ADManagerImpl {
public:
    static ADManagerImplApple* getInstance();
    // Forgets the instance and the adapters' state (tests, shutdown).
    static void destroyInstance();

    // The core's start, then the configuration.
    void init() override;
    void onPlatformReady() override {}
    void loadAdSource(const std::shared_ptr<ADSource>& source) override;
    void loadSourceItem(ADSourceItem* item) override;
    void openSourceItem(ADSourceItem* item, int flag, int width, int height, int x, int y) override;
    void closeSourceItem(ADSourceItem* item) override;
    void checkSourceItem(ADSourceItem* item) override;
    std::string getAgents() override { return "baidu,admob,gdt,lorp,adview,chance"; }

protected:
    void beginWatchdogPass() override;
    void endWatchdogPass() override;

private:
    ADManagerImplApple() = default;

    // Within a watchdog pass: the video networks already asked (by lower-cased agent).
    bool m_inWatchdogPass = false;
    std::set<std::string> m_checkedInPass;
};

} // namespace ad
} // namespace kelno
