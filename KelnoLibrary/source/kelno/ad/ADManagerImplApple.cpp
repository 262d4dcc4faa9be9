/*
 * Platform adapter of the ad manager. Each slot turns the item into a Dispatch holding the
 * lower-cased type and agent plus the code, app id and item id, then branches to one AdBridge call
 * per listed type and agent pair; pairs not listed do nothing. One instance is created lazily
 * under a mutex, and destroyInstance tears it down together with every adapter singleton. Some
 * agents set the item's status directly: lorp is ready on load and shown on open. Unity and Chance
 * video items go under the watchdog, whose passes checkSourceItem answers at most once per network
 * through the per-pass set.
 */
#include "kelno/ad/ADManagerImplApple.h"

#include "kelno/ad/AdBridge.h"
#include "kelno/ad/adapters/DisplayAdapters.h"
#include "kelno/ad/adapters/HtmlAdapters.h"
#include "kelno/ad/adapters/VideoAdapters.h"
#include "kelno/ad/networks/SimulatedAdNetwork.h"
#include "kelno/channel/MMChnlManager.h"
#include "kelno/core/TextUtils.h"

#include <mutex>

namespace kelno {
namespace ad {

namespace {

// Guards both the creation and the destruction of the single instance.
std::mutex s_instanceMutex;
std::unique_ptr<ADManagerImplApple> s_instance;

// The channel configuration's "api": the address of the maker's own ad pages.
std::string apiAddress() {
    MMChnl* channel = MMChnlManager::getInstance()->getMMChnl();
    // Empty when there is no channel record or the record has no api value.
    const std::string* api = channel == nullptr ? nullptr : channel->getValue("api");
    return api == nullptr ? std::string() : *api;
}

struct Dispatch {
    std::string type;
    std::string agent;
    std::string code;
    std::string appid;
    int id;
};

// Type and agent are lower-cased so the configuration's case does not matter; code and appid are
// passed as written.
Dispatch dispatchOf(const ADSourceItem* item) {
    return Dispatch{asciiLower(item->getPlacement()->type), asciiLower(item->getSource()->agent),
                    item->getPlacement()->code, item->getSource()->appid, item->getId()};
}

} // namespace

ADManagerImplApple* ADManagerImplApple::getInstance() {
    std::lock_guard<std::mutex> lock(s_instanceMutex);
    // Created on the first call; the base constructor registers it as current().
    if (!s_instance) {
        s_instance.reset(new ADManagerImplApple());
    }
    return s_instance.get();
}

void ADManagerImplApple::destroyInstance() {
    std::lock_guard<std::mutex> lock(s_instanceMutex);
    // Resetting the instance runs the core destructor, which stops the watchdog and clears
    // current(), before the adapter singletons are reset.
    s_instance.reset();
    VBBaiduAdSingleton::reset();
    VBAdmobSingleton::reset();
    VBGDTSingleton::reset();
    VBAdView::reset();
    VBBannerSingleton::reset();
    VBSelfInterstailSingleton::reset();
    VBUnitySingleton::reset();
    ChanceSingleton::reset();
    VBVungleSingleton::reset();
    SimulatedAdNetwork::destroyAll();
}

void ADManagerImplApple::init() {
    // Core init runs first, so the start time and day count are set before loadConfig may begin
    // loading ads.
    ADManagerImpl::init();
    loadConfig();
}

void ADManagerImplApple::loadAdSource(const std::shared_ptr<ADSource>& source) {
    // Only Baidu sources get a source-level call; other agents need nothing until an item loads.
    if (asciiLower(source->agent) == "baidu") {
        AdBridge::getInstance()->baiduLoadConfig(source->appid, -1);
    }
}

void ADManagerImplApple::loadSourceItem(ADSourceItem* item) {
    const Dispatch d = dispatchOf(item);
    AdBridge* bridge = AdBridge::getInstance();
    if (d.type == "banner") {
        if (d.agent == "baidu") {
            bridge->baiduLoadBanner(true, d.code, d.appid, d.id);
        } else if (d.agent == "admob") {
            bridge->admobLoadBanner(d.id);
        } else if (d.agent == "gdt") {
            bridge->gdtLoadBanner(d.id);
        } else if (d.agent == "lorp") {
            // lorp needs no network load, so the item is ready at once.
            item->setStatus(ADSourceItem::STATUS_READY);
        } else if (d.agent == "adview") {
            bridge->adviewLoadBanner(d.code, d.id);
        }
    } else if (d.type == "plaque") {
        if (d.agent == "baidu") {
            bridge->baiduLoadInterstial(d.code, d.id);
            // Marked ready right after the request, without waiting for any adapter answer.
            item->setStatus(ADSourceItem::STATUS_READY);
        } else if (d.agent == "admob") {
            bridge->admobLoadInterstial(d.code, d.id);
        } else if (d.agent == "gdt") {
            bridge->gdtLoadInterstial(d.code, d.appid, d.id);
        } else if (d.agent == "lorp") {
            item->setStatus(ADSourceItem::STATUS_READY);
        } else if (d.agent == "adview") {
            bridge->adviewLoadInterstial("", d.code, d.id);
        }
    } else if (d.type == "video") {
        if (d.agent == "vungle") {
            // Vungle video items are not put under the watchdog, unlike Unity and Chance.
            bridge->vungleInitConfig(d.appid, d.id);
        } else if (d.agent == "unity") {
            // Watched before the init call so that the watchdog can poll its readiness.
            item->watch();
            bridge->unityInitConfig(d.appid, d.id);
        } else if (d.agent == "chance") {
            item->watch();
            bridge->chanceInitConfig(d.appid, d.id, d.code);
        }
    } else if (d.type == "splash" && d.agent == "baidu") {
        bridge->baiduLoadSplash(d.code, d.id);
    }
}

// flag is ignored on this platform; the banner frame values pass to the adapter unchanged.
void ADManagerImplApple::openSourceItem(ADSourceItem* item, int, int width, int height, int x, int y) {
    const Dispatch d = dispatchOf(item);
    AdBridge* bridge = AdBridge::getInstance();
    if (d.type == "banner") {
        if (d.agent == "baidu") {
            bridge->baiduCreateBanner(true, d.code, d.appid, width, height, x, y);
        } else if (d.agent == "admob") {
            bridge->admobCreateBanner(true, d.code, width, height, x, y);
        } else if (d.agent == "gdt") {
            bridge->gdtCreateBanner(d.code, d.appid, width, height, x, y);
        } else if (d.agent == "lorp") {
            // The page address, then the code in the app id, code and item places.
            bridge->lorpCreateBanner(apiAddress(), d.code, d.code, d.code, width, height, x, y);
            // Set to shown at once so that closeAd, which closes only shown items, can close it.
            item->setStatus(ADSourceItem::STATUS_SHOWN);
        } else if (d.agent == "adview") {
            bridge->adviewCreateBanner("", d.appid, width, height, x, y);
        }
    } else if (d.type == "plaque") {
        if (d.agent == "baidu") {
            bridge->baiduShowInterstial("", d.code, d.appid);
        } else if (d.agent == "admob") {
            bridge->admobShowInterstial(d.code, "");
        } else if (d.agent == "gdt") {
            bridge->gdtShowInterstial("", d.code, d.appid);
        } else if (d.agent == "lorp") {
            bridge->lorpShowInterstial(apiAddress(), d.code, d.code, d.code);
            item->setStatus(ADSourceItem::STATUS_SHOWN);
        } else if (d.agent == "adview") {
            bridge->adviewShowInterstial("", "", d.appid);
        }
    } else if (d.type == "video") {
        if (d.agent == "vungle") {
            bridge->vunglePlayVideo("", d.appid, d.id);
        } else if (d.agent == "unity") {
            bridge->unityPlayVideo(d.code, d.id);
        } else if (d.agent == "chance") {
            bridge->chancePlayVideo(d.appid, d.id);
        }
    } else if (d.type == "splash" && d.agent == "baidu") {
        bridge->baiduOpenSplash(d.code, d.appid);
    }
}

// Branches on agent only, not type: each listed agent's banner hide is called whatever the item's
// type. Every item is then marked hidden.
void ADManagerImplApple::closeSourceItem(ADSourceItem* item) {
    const std::string agent = asciiLower(item->getSource()->agent);
    AdBridge* bridge = AdBridge::getInstance();
    if (agent == "baidu") {
        bridge->baiduHiddenBanner();
    } else if (agent == "admob") {
        bridge->admobHiddenBanner();
    } else if (agent == "gdt") {
        bridge->gdtHiddenBanner();
    } else if (agent == "lorp") {
        bridge->lorpHiddenBanner();
    } else if (agent == "adview") {
        bridge->adviewHiddenBanner();
    }
    item->setHidden();
}

void ADManagerImplApple::beginWatchdogPass() {
    // Clears the set so each network may be asked once in the new pass.
    m_inWatchdogPass = true;
    m_checkedInPass.clear();
}

void ADManagerImplApple::endWatchdogPass() {
    m_inWatchdogPass = false;
}

void ADManagerImplApple::checkSourceItem(ADSourceItem* item) {
    const Dispatch d = dispatchOf(item);
    if (d.type != "video") {
        return;
    }
    // The Unity and Chance checks take no item: each network answers for all its items at once
    // (Unity's answer marks every video item ready). Asked again in the same pass it would give the
    // same answer, once per watched item: a pass over many items would be quadratic.
    if (m_inWatchdogPass && !m_checkedInPass.insert(d.agent).second) {
        return;
    }
    // Vungle and any other video agent get no check.
    if (d.agent == "unity") {
        AdBridge::getInstance()->unityCheckCanPlay();
    } else if (d.agent == "chance") {
        AdBridge::getInstance()->chanceCheckCanPlay();
    }
}

} // namespace ad
} // namespace kelno
