/*
 * Builds and runs one on/off switch of the settings page. create copies the frame names, texts and
 * key into the node before calling initSwitch, because initSwitch needs the knob frames and
 * showFace needs the face frames and texts. Every tap on the knob goes through onToggle. onToggle
 * swaps the face, slides the knob to the other end and stores the state under the key; for "k2" it
 * also tells the sound utility.
 */
#include "SettingSwitch.h"

#include "SpriteHelpers.h"
#include "TwoPhaseCreate.h"
#include "ZyButton.h"
#include "Zy_Utils.h"

USING_NS_CC;

namespace {

constexpr float KNOB_INSET = 20;
constexpr float TEXT_INSET = 40;
constexpr float KNOB_SLIDE_SECONDS = 0.1f;
const char* const FONT = "黑体";
constexpr float FONT_SIZE = 24;

} // namespace

SettingSwitch* SettingSwitch::create(bool on, Node* background, const std::string& onFace, const std::string& offFace,
                                     const std::string& knobPressed, const std::string& knobNormal,
                                     const std::string& onText, const std::string& offText, const std::string& key) {
    return createAutoreleasedWith<SettingSwitch>([&](SettingSwitch& item) {
        item.m_onFace = onFace;
        item.m_offFace = offFace;
        item.m_knobPressed = knobPressed;
        item.m_knobNormal = knobNormal;
        item.m_onText = onText;
        item.m_offText = offText;
        item.m_key = key;
        return item.initSwitch(on, background);
    });
}

SettingSwitch::SettingSwitch() : m_on(false), m_background(nullptr), m_knob(nullptr) {}

SettingSwitch::~SettingSwitch() = default;

bool SettingSwitch::initSwitch(bool on, Node* background) {
    // Fails without a background. The background becomes the switch's child, and the knob becomes
    // the background's child at z 2, above the face that showFace adds at z 0.
    if (!Node::init() || background == nullptr) {
        return false;
    }
    m_on = on;
    m_background = background;
    addChild(m_background, 0);
    const Size size = m_background->getContentSize();
    m_knob = ZyButton::createWithSpriteFrameName(m_knobNormal.c_str(), m_knobPressed.c_str());
    if (m_knob != nullptr) {
        m_knob->setTag(KNOB_TAG);
        m_knob->setCallback(this, zybutton_selector(SettingSwitch::onToggle));
        // On puts the knob 20 points in from the right edge and off puts it 20 in from the left;
        // with a 120-wide background that is x 100 or x 20.
        m_knob->setPosition(Vec2(on ? size.width - KNOB_INSET : KNOB_INSET, size.height / 2));
        m_background->addChild(m_knob, 2);
    }
    showFace(on);
    return true;
}

// The face of the state under the knob, with its text on the side the knob leaves free.
void SettingSwitch::showFace(bool on) {
    Sprite* face = frameSprite(on ? m_onFace : m_offFace);
    face->setPosition(centreOf(m_background));
    m_background->addChild(face, 0, FACE_TAG);
    const Size size = face->getContentSize();
    Label* text = Label::createWithSystemFont(on ? m_onText : m_offText, FONT, FONT_SIZE);
    // The text sits 40 points from the face's left when on and 40 from its right when off, which
    // is the side away from the knob. These distances are measured on the face, not on the
    // background.
    text->setPosition(Vec2(on ? TEXT_INSET : size.width - TEXT_INSET, size.height / 2));
    face->addChild(text);
}

// The knob carries the face's tag too, and the background's children are in z order only once it
// has been drawn: the face is the child of that tag that is not the knob.
void SettingSwitch::removeFace() {
    for (Node* child : m_background->getChildren()) {
        if (child->getTag() == FACE_TAG && child != m_knob) {
            m_background->removeChild(child);
            return;
        }
    }
}

void SettingSwitch::onToggle(ZyButton* button) {
    if (button == nullptr) {
        return;
    }
    Zy_Utils* utils = Zy_Utils::getInstance();
    // The click plays before the tag check, so a tap from any other button still sounds but
    // changes nothing.
    utils->playEffect("sound/mp3/main/Button.mp3", 1, false, 10, 3);
    if (button->getTag() != KNOB_TAG) {
        return;
    }
    // The old face is removed before the new one is added, so removeFace meets only one face with
    // the tag.
    removeFace();
    const bool on = !m_on;
    showFace(on);
    const float x = on ? m_background->getContentSize().width - KNOB_INSET : KNOB_INSET;
    button->runAction(MoveTo::create(KNOB_SLIDE_SECONDS, Vec2(x, button->getPositionY())));
    m_on = on;
    // The state is saved as 1 or 0 at once. "k2" also switches the music through the utility; the
    // other keys only store the value.
    utils->setIntegerForKey(m_key.c_str(), on ? 1 : 0);
    if (m_key == "k2") {
        utils->setMusicOn(on ? 1 : 0);
    }
}
