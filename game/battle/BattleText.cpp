/*
 * Builds the battle's character-map labels with the engine's Label and reads or changes their
 * text; setText does nothing and getText gives empty text for a node that is not a Label, null
 * included.
 */
#include "BattleText.h"

#include "2d/Label.h"

USING_NS_CC;

namespace BattleText {

Node* createCharMap(const std::string& text, const std::string& charMapFile, int itemWidth, int itemHeight,
                    int startChar) {
    Label* label = Label::createWithCharMap(charMapFile, itemWidth, itemHeight, startChar);
    if (label == nullptr) {
        return nullptr;
    }
    label->setString(text);
    return label;
}

void setText(Node* label, const std::string& text) {
    if (auto* l = dynamic_cast<Label*>(label)) {
        l->setString(text);
    }
}

std::string getText(Node* label) {
    auto* l = dynamic_cast<Label*>(label);
    return l != nullptr ? l->getString() : std::string();
}

} // namespace BattleText
