/*
 * Builds the start dialog for the level the utility reports as current. init reads that level's
 * configuration and loads three sprite sheets. It then adds every part onto one background sprite:
 * the close button, the chapter picture with the map miniature, the level badge, the tower row,
 * the three goals and the start button, followed by the drop-in animation. Start asks the layer
 * manager for the battle screen and frees seven chapter textures only when the answer is 1; close
 * runs the lift-out animation. While on stage, the dialog claims every touch that begins.
 */
#include "StartDialog.h"

#include "ConfigData.h"
#include "LayerManager.h"
#include "ScreenHelpers.h"
#include "TwoPhaseCreate.h"
#include "ZyButton.h"
#include "Zy_Utils.h"

USING_NS_CC;

namespace {

constexpr int GIFT_BOX_MODE = 3;
constexpr int BUTTON_PRIORITY = -15;
constexpr float TOWER_GAP = 70;
constexpr float PICTURE_WIDTH = 415;
constexpr float PICTURE_HEIGHT = 265;
constexpr float MAP_SCALE = 0.43f;

} // namespace

StartDialog* StartDialog::create() {
    return createAutoreleasedWith<StartDialog>([](StartDialog& dialog) { return dialog.init(); });
}

StartDialog::StartDialog() : m_background(nullptr) {}

bool StartDialog::init(int unused) {
    // Forwards the argument unchanged to the dialog base; the public init always passes 0.
    return BaseDialogLayer::init(unused);
}

bool StartDialog::init() {
    if (!init(0)) {
        return false;
    }
    Zy_Utils* utils = Zy_Utils::getInstance();
    const int levelId = utils->getCurLevel();
    // The level info is copied once and then read for the map file, towers, mode and entry price.
    const LevelInfo level = ConfigData::getInstance()->getLevelInfo(levelId);
    screens::loadSheets({"images/startdialog/startdialog.plist", "images/tower_icon/tower_icon.plist",
                         "images/commonUI/commonUI.plist"});

    m_background = imageSprite("images/startdialog/startdlg_bg.png");
    m_background->setPosition(Vec2(2, -15));
    getContentNode()->addChild(m_background);
    ZyButton* close = screens::fileButton("images/close.png", TAG_CLOSE, this, zybutton_selector(StartDialog::onButton),
                                          BUTTON_PRIORITY);
    close->setPosition(Vec2(596, 510));
    m_background->addChild(close);

    addChapterPicture(levelId, level.mapFile);
    const float middle = m_background->getContentSize().width / 2;
    Sprite* badge = addFrameSprite(m_background, "startdlg_guangqia.png", Vec2(160, 351));
    // The digits come from a character map of 30 by 46 cells starting at '0'. The number shown is
    // runningLevelNumber of the id, not the id itself.
    Label* number = screens::charMapLabel("fonts/startdlg_font.png", 30, 46, '0',
                                          std::to_string(screens::runningLevelNumber(levelId)));
    number->setPosition(Vec2(47, 47));
    badge->addChild(number);
    addFrameSprite(m_background, "startdlg_kaishikuang_2.png", Vec2(middle + 28, 324));

    addTowers(level.towers);
    const bool giftBoxLevel = level.mode == GIFT_BOX_MODE;
    addGoals(utils->getLevelStars(levelId), giftBoxLevel);
    // A gift-box level is free the first time; once it (or a later one) was played it costs gems.
    addStartButton(giftBoxLevel && utils->getIntegerForKey("k44", 0) >= levelId, level.entryPrice);
    runDropInAction();
    return true;
}

void StartDialog::addChapterPicture(int levelId, const std::string& mapFile) {
    const Vec2 place(m_background->getContentSize().width / 2, 445);
    // The theme folder is the level id divided by 100, so level 203 uses theme2. The picture is
    // stretched separately on each axis to fill 415 by 265, and a picture with a zero-sized side
    // keeps scale 1 instead of dividing by zero.
    Sprite* picture = imageSprite(StringUtils::format("images/themes/theme%d/theme_bg.png", levelId / 100));
    const Size size = picture->getContentSize();
    if (size.width > 0 && size.height > 0) {
        picture->setScale(PICTURE_WIDTH / size.width, PICTURE_HEIGHT / size.height);
    }
    picture->setPosition(place);
    m_background->addChild(picture);
    Sprite* frame = addFrameSprite(m_background, "startdlg_map_bg.png", place);
    // The map miniature is added only when the TMX file loads. At scale 0.43, anchored at its
    // middle, it sits on the centre of the frame.
    if (TMXTiledMap* map = TMXTiledMap::create(mapFile)) {
        map->setScale(MAP_SCALE);
        map->setAnchorPoint(Vec2(0.5f, 0.5f));
        map->setPosition(Vec2(frame->getContentSize().width / 2, frame->getContentSize().height / 2));
        frame->addChild(map);
    }
}

void StartDialog::addTowers(const std::vector<int>& towers) {
    Zy_Utils* utils = Zy_Utils::getInstance();
    const float middle = m_background->getContentSize().width / 2;
    const float count = static_cast<float>(towers.size());
    for (std::size_t i = 0; i < towers.size(); ++i) {
        const int type = towers[i];
        // Icons stand 70 apart, centred on the background's middle. With three towers the offsets
        // are -70, 0 and 70; with four they are -105, -35, 35 and 105. An empty list adds nothing.
        const float x = middle - TOWER_GAP * (count / 2 - 0.5f) + TOWER_GAP * static_cast<float>(i);
        const float y = 278;
        std::string icon = "tower_" + std::to_string(type) + "_" + std::to_string(utils->getTowerGrade(type)) + ".png";
        // The icon frame is chosen by tower type and current grade, e.g. tower_4_1.png. It is
        // drawn at z 1 so the plate added after it at z 0 stays behind.
        Sprite* sprite = addFrameSprite(m_background, icon, Vec2(x, y), 1);
        sprite->setScale(0.85f);
        addFrameSprite(m_background, "startdlg_tower_bg.png", Vec2(x - 1, y + 1));
    }
}

void StartDialog::addGoals(int stars, bool giftBoxLevel) {
    // Gift-box levels use the second set of goal labels; other levels use the first.
    const int labelSet = giftBoxLevel ? 2 : 1;
    for (int goal = 1; goal <= 3; ++goal) {
        // A goal counts as won when the stars reach its number: with 2 stars, goals 1 and 2 show
        // the star pictures and goal 3 the unstar one. Goals stand 180 apart at x 58, 238 and 418,
        // each label 77 points right of its star.
        const bool won = stars >= goal;
        const float offset = 180.0f * static_cast<float>(goal - 1);
        addFrameSprite(m_background,
                                StringUtils::format(won ? "startdlg_target_star%d.png" : "startdlg_target_unstar%d.png", goal),
                                Vec2(58 + offset, 40));
        const std::string label = std::string(won ? "startdlg_target_label" : "startdlg_target_unlabel") +
                                  std::to_string(labelSet) + "_" + std::to_string(goal) + ".png";
        addFrameSprite(m_background, label, Vec2(135 + offset, 40));
    }
}

void StartDialog::addStartButton(bool paidEntry, int price) {
    // A paid entry uses the gem-unlock frame, with the price at x 85 and the start label at x 168,
    // and the button scale is set to 1.2. Otherwise decorateButton gives the usual button its icon
    // and label.
    ZyButton* start = screens::frameButton(paidEntry ? "common_gem_unlockbtn.png" : "common_anniu_1.png", TAG_START, this,
                                           zybutton_selector(StartDialog::onButton), BUTTON_PRIORITY);
    start->setPosition(Vec2(m_background->getContentSize().width / 2 + 3, 151));
    m_background->addChild(start);
    const float half = start->getContentSize().height / 2;
    if (paidEntry) {
        Label* priceLabel = screens::systemLabel(std::to_string(price), 26);
        priceLabel->setColor(Color3B(28, 120, 9));
        priceLabel->setPosition(Vec2(85, half));
        start->addChild(priceLabel);
        addFrameSprite(start, "common_start_label.png", Vec2(168, half));
        start->setButtonScale(1.2f, 1.2f);
    } else {
        screens::decorateButton(start, "pause_menu1_icon.png", "common_start_label.png", 4);
    }
}

void StartDialog::onButton(ZyButton* button) {
    screens::playButtonSound();
    switch (button->getTag()) {
    case TAG_START:
        // Only a result of 1 from the layer manager counts as the switch happening; any other
        // result leaves the dialog open and the textures loaded.
        if (LayerManager::getInstance()->changeLayer(LayerManager::SCREEN_BATTLE, -1) == 1) {
            // The level choice's chapter pictures are not needed in the battle.
            for (int n = 6; n >= 0; --n) {
                // Counts down from pic_6 to pic_0, unloading seven textures with one call each.
                screens::unloadTextures({StringUtils::format("images/selectlayer/pic_%d.png", n).c_str()});
            }
        }
        break;
    case TAG_CLOSE:
        runLiftOutAction();
        break;
    default:
        break;
    }
}

void StartDialog::onEnter() {
    BaseDialogLayer::onEnter();
    // Touch registration follows the dialog's time on stage: added after the base enter, removed
    // after the base exit.
    addTouchListener(this, 0, true);
}

void StartDialog::onExit() {
    BaseDialogLayer::onExit();
    removeTouchListener(this);
}

bool StartDialog::onTouchBegan(Touch*, Event*) {
    return true;
}
