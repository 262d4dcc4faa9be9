#include "kelno/channel/StartServices.h"

#include "kelno/channel/MMChnlManager.h"
#include "kelno/core/FileUtils.h"
#include "kelno/core/SysConfig.h"

namespace kelno {

void startServices() {
    FileUtils::getInstance();
    SysConfig::getInstance();
    MMChnlManager::getInstance()->init();
}

} // namespace kelno
