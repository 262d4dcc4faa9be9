// The result screen layer. grade 0 is a lost level, 1 to 4 a won level's grade; the text is "0",
// "%d_%d" (gift-box level) or "%d-%d" (lost: current and total waves). The battle puts it alone in
// a scene of its own; its buttons leave through the screen switcher.
#pragma once

#include "BaseLayer.h"

#include <string>

class GameOverLayer : public BaseLayer {
public:
    static GameOverLayer* create(int grade, const std::string& text);

    GameOverLayer();
    virtual bool init(int grade, const std::string& text);

    // The last level of the game; "next" moves on while the current level is at most this one, and
    // after it goes back to the level choice.
    static constexpr int LAST_LEVEL = 614;

    int onBack();
    int onNext();
    int onRetry();

    int getGrade() const { return m_grade; }
    const std::string& getResultText() const { return m_resultText; }

private:
    using BaseLayer::init;

    int m_grade;
    std::string m_resultText;
};
