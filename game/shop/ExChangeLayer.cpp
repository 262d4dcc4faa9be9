/*
 * Builds the four-row prize-exchange form on the shared exchange frame and, on submit, keeps the
 * whole text of the first and the fourth input, covering the form with a shade for one second.
 * Rows step down from y 200 by 90. Each row has a grey label, and 42 below it a field background
 * with a text field laid over it. The close button shrinks the dialog away.
 */
#include "ExChangeLayer.h"

#include "ExchangeForm.h"
#include "ShadeLayer.h"
#include "ShopKit.h"
#include "SpriteHelpers.h"
#include "TwoPhaseCreate.h"
#include "ZyButton.h"
#include "ZyTextField.h"

#include "kelno/core/TextUtils.h"

USING_NS_CC;

namespace {

constexpr int ROWS = 4;
constexpr float FIRST_ROW_Y = 200;
constexpr float ROW_STEP = 90;
constexpr float SHADE_SECONDS = 1.0f;
const Size FIELD_SIZE(330, 50);

// The whole text, cut to its own length in characters.
std::string wholeText(const std::string& text) {
    // The length is counted in UTF-8 characters, so the cut never splits a multi-byte character.
    return kelno::utf8Substr(text.c_str(), 0, kelno::utf8Length(text.c_str()));
}

} // namespace

ExChangeLayer* ExChangeLayer::create() {
    return createAutoreleased<ExChangeLayer>();
}

bool ExChangeLayer::init() {
    if (!BaseDialogLayer::init(0)) {
        return false;
    }
    // Cleared so that a second init keeps no fields from an earlier build.
    m_inputs.clear();
    shopkit::loadSheet(exchangeform::SHEET);
    exchangeform::addFrame(m_contentNode, 404, 270, Size(400, 500), -15, "exchange_title", this,
                           zybutton_selector(ExChangeLayer::onButton));
    for (int k = 0; k < ROWS; ++k) {
        // For k = 3: y = 200 - 270 = -70, and the field sits at -112.
        const float y = FIRST_ROW_Y - ROW_STEP * static_cast<float>(k);
        if (Label* label = exchangeform::text(shopkit::format("exchange_%d", k).c_str(), 21, exchangeform::TEXT_GREY)) {
            label->setAnchorPoint(Vec2(0, 0.5f));
            label->setPosition(Vec2(-155, y));
            m_contentNode->addChild(label, 1);
        }
        Node* edit = frameScale9Sprite("exchange_edit.png", FIELD_SIZE);
        edit->setPosition(Vec2(0, y - 42));
        m_contentNode->addChild(edit, 1);
        // A field that fails to be created is skipped. m_inputs then holds fewer than four, and
        // readInput does nothing.
        if (ZyTextField* field = ZyTextField::create("", shopkit::FONT, 21)) {
            field->setAnchorPoint(Vec2(0, 0.5f));
            // Dark on the light field, like the redeem code's input.
            field->setTextColor(Color4B(exchangeform::INPUT_COLOUR));
            field->setPosition(Vec2(-160, y - 42));
            // The touch area matches the background's 330 by 50, not the text's own size.
            field->setTouchSize(FIELD_SIZE);
            m_contentNode->addChild(field, 2);
            m_inputs.push_back(field);
        }
    }
    if (Label* tip = exchangeform::text("exchange_tip", 18, exchangeform::TEXT_GREY)) {
        tip->setPosition(Vec2(0, -170));
        m_contentNode->addChild(tip, 1);
    }
    exchangeform::addSubmitButton(m_contentNode, Vec2(0, -220), this, zybutton_selector(ExChangeLayer::onButton));
    runScaleBigAction();
    return true;
}

void ExChangeLayer::onEnter() {
    BaseDialogLayer::onEnter();
    addTouchListener(this, -1, true);
}

void ExChangeLayer::onExit() {
    BaseDialogLayer::onExit();
    removeTouchListener(this);
}

bool ExChangeLayer::onTouchBegan(Touch*, Event*) {
    return true;
}

void ExChangeLayer::onButton(ZyButton* sender) {
    if (sender == nullptr) {
        return;
    }
    if (sender->getTag() == exchangeform::CLOSE_TAG) {
        runScaleSmallAction(true);
    } else if (sender->getTag() == exchangeform::SUBMIT_TAG) {
        readInput();
    }
}

void ExChangeLayer::readInput() {
    // Reading inputs 0 and 3 needs all four fields.
    if (m_inputs.size() < ROWS) {
        return;
    }
    m_firstText = wholeText(m_inputs[0]->getString());
    m_fourthText = wholeText(m_inputs[3]->getString());
    // The wait shade holds the form while the texts are taken; it goes again so the form stays usable.
    ShadeLayer* shade = ShadeLayer::create();
    shade->runAction(Sequence::create(DelayTime::create(SHADE_SECONDS), RemoveSelf::create(), nullptr));
    // SHADE_TAG doubles as the z-order, 1000, above the form's children at 1 and 2.
    addChild(shade, SHADE_TAG, SHADE_TAG);
}
