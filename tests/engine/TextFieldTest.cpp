// Text input: TextFieldTTF on the IME dispatcher (typing, multi-byte deletion, the return key,
// refusing delegates, placeholder and password display) and ui::TextField (tap inside attaches,
// tap outside detaches, maximum length, events), typed through the dispatcher as the window does.

#include <gtest/gtest.h>

#include "cocos2d.h"
#include "ui/CocosGUI.h"

USING_NS_CC;
using namespace cocos2d::ui;

namespace {

void type(const std::string& text) {
    IMEDispatcher::sharedDispatcher()->dispatchInsertText(text.c_str(), text.size());
}

void backspace() {
    IMEDispatcher::sharedDispatcher()->dispatchDeleteBackward();
}

class Refuser : public TextFieldDelegate {
public:
    bool refuseAttach = false;
    bool refuseInsert = false;
    bool refuseDelete = false;
    bool onTextFieldAttachWithIME(TextFieldTTF*) override { return refuseAttach; }
    bool onTextFieldInsertText(TextFieldTTF*, const char*, size_t) override { return refuseInsert; }
    bool onTextFieldDeleteBackward(TextFieldTTF*, const char*, size_t) override { return refuseDelete; }
};

} // namespace

TEST(TextFieldTTF, TypingDeletingAndTheReturnKey) {
    HeadlessHarness harness;
    TextFieldTTF* field = TextFieldTTF::textFieldWithPlaceHolder("code", "Arial", 21);
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->getString(), "");
    EXPECT_EQ(field->getPlaceHolder(), "code");
    type("ignored"); // nothing attached
    EXPECT_EQ(field->getString(), "");

    ASSERT_TRUE(field->attachWithIME());
    EXPECT_TRUE(IMEDispatcher::sharedDispatcher()->isAnyDelegateAttachedWithIME());
    type("ab");
    type("\xe4\xb8\xad"); // one CJK character, three bytes
    EXPECT_EQ(field->getString(), "ab\xe4\xb8\xad");
    EXPECT_EQ(field->getCharCount(), 3);
    EXPECT_EQ(IMEDispatcher::sharedDispatcher()->getContentText(), "ab\xe4\xb8\xad");
    backspace();
    EXPECT_EQ(field->getString(), "ab");
    backspace();
    backspace();
    backspace(); // nothing left to delete
    EXPECT_EQ(field->getString(), "");
    type("xy\nz"); // the part before the return key, then the field lets go
    EXPECT_EQ(field->getString(), "xy");
    EXPECT_FALSE(field->isAttachedWithIME());
    EXPECT_FALSE(IMEDispatcher::sharedDispatcher()->isAnyDelegateAttachedWithIME());
}

TEST(TextFieldTTF, DelegatesRefuseAndOnlyOneFieldIsAttached) {
    HeadlessHarness harness;
    TextFieldTTF* first = TextFieldTTF::textFieldWithPlaceHolder("", "Arial", 21);
    TextFieldTTF* second = TextFieldTTF::textFieldWithPlaceHolder("", "Arial", 21);
    Refuser refuser;
    first->setDelegate(&refuser);
    refuser.refuseAttach = true;
    EXPECT_FALSE(first->attachWithIME());
    refuser.refuseAttach = false;
    ASSERT_TRUE(first->attachWithIME());
    refuser.refuseInsert = true;
    type("a");
    EXPECT_EQ(first->getString(), "");
    refuser.refuseInsert = false;
    type("ab");
    refuser.refuseDelete = true;
    backspace();
    EXPECT_EQ(first->getString(), "ab");

    ASSERT_TRUE(second->attachWithIME()); // takes the input from the first
    EXPECT_FALSE(first->isAttachedWithIME());
    type("c");
    EXPECT_EQ(first->getString(), "ab");
    EXPECT_EQ(second->getString(), "c");
    second->detachWithIME();
}

TEST(TextFieldTTF, PlaceholderAndPasswordDisplay) {
    HeadlessHarness harness;
    TextFieldTTF* field = TextFieldTTF::textFieldWithPlaceHolder("name", "Arial", 21);
    // Shown: the placeholder while empty (the label's own text), the text otherwise.
    EXPECT_EQ(field->Label::getString(), "name");
    field->setString("abc");
    EXPECT_EQ(field->Label::getString(), "abc");
    field->setSecureTextEntry(true);
    field->setPasswordTextStyle("*");
    EXPECT_EQ(field->Label::getString(), "***");
    EXPECT_EQ(field->getString(), "abc");
    field->setString("");
    EXPECT_EQ(field->Label::getString(), "name");
}

TEST(UITextField, TapInsideAttachesTapOutsideDetachesAndLengthIsCapped) {
    HeadlessHarness harness;
    Scene* scene = Scene::create();
    harness.runWithScene(scene);
    harness.step();
    TextField* field = TextField::create("input", "Arial", 21);
    field->setTouchSize(Size(330, 50));
    field->setTouchAreaEnabled(true);
    field->setPosition(Vec2(400, 300));
    field->setMaxLengthEnabled(true);
    field->setMaxLength(4);
    scene->addChild(field);
    std::vector<TextField::EventType> events;
    field->addEventListener([&events](Ref*, TextField::EventType type) { events.push_back(type); });

    harness.tap(Vec2(520, 310)); // inside the 330 x 50 touch area, outside the text's own size
    EXPECT_TRUE(field->getAttachWithIME());
    type("abc");
    type("def"); // only one more fits
    EXPECT_EQ(field->getString(), "abcd");
    backspace();
    EXPECT_EQ(field->getString(), "abc");
    harness.tap(Vec2(50, 50));
    EXPECT_FALSE(field->getAttachWithIME());
    type("zzz");
    EXPECT_EQ(field->getString(), "abc");
    EXPECT_EQ(events, (std::vector<TextField::EventType>{
                          TextField::EventType::ATTACH_WITH_IME, TextField::EventType::INSERT_TEXT,
                          TextField::EventType::INSERT_TEXT, TextField::EventType::DELETE_BACKWARD,
                          TextField::EventType::DETACH_WITH_IME}));
    field->setString("toolongtext");
    EXPECT_EQ(field->getString(), "tool");
}
