/*
 * Starts the library's services and takes the online ones down again. startServices creates the
 * file layer, then SysConfig, before the channel manager's init runs. stopServices returns the web
 * views to their root, destroys the ad, pay, sandbox-store, channel and analytics instances, and
 * clears what the store bridge waits on without destroying the bridge.
 */
#include "kelno/channel/StartServices.h"

#include "kelno/ad/ADManagerImplApple.h"
#include "kelno/channel/MMChnlManager.h"
#include "kelno/core/FileUtils.h"
#include "kelno/core/SysConfig.h"
#include "kelno/pay/PayManagerImplApple.h"
#include "kelno/pay/SandboxStore.h"
#include "kelno/pay/StoreBridge.h"
#include "kelno/stats/AnalyticsSink.h"
#include "kelno/web/UIWebViewController.h"

namespace kelno {

void startServices() {
    FileUtils::getInstance();
    SysConfig::getInstance();
    MMChnlManager::getInstance()->init();
}

void stopServices() {
    web::UIWebViewController::popToRoot();
    ad::ADManagerImplApple::destroyInstance();
    pay::PayManagerImplApple::destroyInstance();
    pay::SandboxStore::destroyInstance();
    pay::StoreBridge::getInstance()->clearWaiting();
    MMChnlManager::destroyInstance();
    tj::AnalyticsSink::destroyInstance();
}

} // namespace kelno
