// The prize-exchange form that the lottery wheel opens once all twelve puzzle pieces are owned:
// four labelled text inputs and a submit button. Submitting takes the first and the fourth text.
#pragma once

#include "BaseDialogLayer.h"
#include "TouchListener.h"

#include "cocos2d.h"

#include <string>
#include <vector>

class ZyButton;
class ZyTextField;

class ExChangeLayer : public BaseDialogLayer, public TouchListener {
public:
    static constexpr int SHADE_TAG = 1000;

    static ExChangeLayer* create();

    void onEnter() override;
    void onExit() override;
    bool onTouchBegan(cocos2d::Touch* touch, cocos2d::Event* event) override;
    bool init() override;

    void onButton(ZyButton* sender);
    void readInput();

    const std::vector<ZyTextField*>& getInputs() const { return m_inputs; }
    // The texts of the first and the fourth input at the last submit.
    const std::string& getFirstText() const { return m_firstText; }
    const std::string& getFourthText() const { return m_fourthText; }

private:

    std::vector<ZyTextField*> m_inputs;
    std::string m_firstText;
    std::string m_fourthText;
};
