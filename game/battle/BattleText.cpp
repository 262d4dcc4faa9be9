#include "BattleText.h"

// The character-map label arrives with the engine's text drawing; until a build has it, the battle
// keeps the text on a plain node so that every caller still works.
#if __has_include("2d/Label.h")
#include "2d/Label.h"
#define BATTLE_TEXT_HAS_LABEL 1
#endif

USING_NS_CC;

namespace BattleText {

Node* createCharMap(const std::string& text, const std::string& charMapFile, int itemWidth, int itemHeight,
                    int startChar) {
#ifdef BATTLE_TEXT_HAS_LABEL
    Label* label = Label::createWithCharMap(charMapFile, itemWidth, itemHeight, startChar);
    if (label == nullptr) {
        return nullptr;
    }
    label->setString(text);
    return label;
#else
    (void)charMapFile;
    (void)itemWidth;
    (void)itemHeight;
    (void)startChar;
    Node* node = Node::create();
    node->setName(text);
    return node;
#endif
}

void setText(Node* label, const std::string& text) {
    if (label == nullptr) {
        return;
    }
#ifdef BATTLE_TEXT_HAS_LABEL
    if (auto* l = dynamic_cast<Label*>(label)) {
        l->setString(text);
        return;
    }
#endif
    label->setName(text);
}

std::string getText(Node* label) {
    if (label == nullptr) {
        return std::string();
    }
#ifdef BATTLE_TEXT_HAS_LABEL
    if (auto* l = dynamic_cast<Label*>(label)) {
        return l->getString();
    }
#endif
    return label->getName();
}

} // namespace BattleText
