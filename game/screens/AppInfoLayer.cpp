/*
 * Builds a centred 400-point square panel that lists SysConfig identity fields, one "name: value"
 * line each, with a Close item at its foot. show puts a created panel on the running scene under
 * TAG at Z_ORDER. The Close item removes the panel from its parent.
 */
#include "AppInfoLayer.h"

#include "kelno/core/SysConfig.h"

USING_NS_CC;

std::string AppInfoLayer::identityText() {
    kelno::SysConfig* config = kelno::SysConfig::getInstance();
    const std::pair<const char*, std::string> lines[] = {
        {"package: ", config->getPackageName()},   {"prjid: ", config->getPrjId()},
        {"mmChannelID: ", config->getChannelId()}, {"imsi: ", config->getImsi()},
        {"macaddress: ", config->getMacAddress()}, {"lsn: ", config->getLsn()},
        {"appid: ", config->getAppId()},           {"appver: ", config->getAppVersion()},
    };
    std::string text;
    for (const auto& [name, value] : lines) {
        // The newline goes only between lines, so the text has no leading or trailing break.
        if (!text.empty()) {
            text += '\n';
        }
        text += name + value;
    }
    return text;
}

bool AppInfoLayer::init() {
    if (!Layer::init()) {
        return false;
    }
    const Size window = Director::getInstance()->getWinSize();
    LayerColor* panel = LayerColor::create(Color4B(0, 0, 0, 160), SIZE, SIZE);
    // Centred in the window: an 800 by 480 window puts the panel's lower-left corner at (200, 40).
    panel->setPosition(Vec2((window.width - SIZE) / 2, (window.height - SIZE) / 2));
    addChild(panel);

    Label* label = Label::createWithSystemFont(identityText(), "Arial", 20, Size(SIZE, SIZE), TextHAlignment::CENTER,
                                               TextVAlignment::CENTER);
    label->setPosition(Vec2(SIZE / 2, SIZE / 2));
    panel->addChild(label);

    MenuItemFont* closeItem = MenuItemFont::create("Close", CC_CALLBACK_1(AppInfoLayer::close, this));
    closeItem->setPosition(Vec2(SIZE / 2, 50));
    Menu* menu = Menu::create(closeItem, nullptr);
    menu->setPosition(Vec2::ZERO);
    panel->addChild(menu);
    return true;
}

void AppInfoLayer::show(AppInfoLayer* panel) {
    Scene* scene = Director::getInstance()->getRunningScene();
    // The tag check stops a second panel while one is on the scene; a null panel or no running
    // scene does nothing.
    if (panel == nullptr || scene == nullptr || scene->getChildByTag(TAG) != nullptr) {
        return;
    }
    scene->addChild(panel, Z_ORDER, TAG);
}

void AppInfoLayer::close(Ref*) {
    removeFromParent();
}
