// An on/off switch of the settings dialog: a knob that slides over a background showing the "on" or
// the "off" face. A tap on the knob flips it and saves its key at once; the music key also starts or
// pauses the background music.
#pragma once

#include "cocos2d.h"

#include <string>

class ZyButton;

class SettingSwitch : public cocos2d::Node {
public:
    // Tag of the knob, and of the face shown on the background.
    static constexpr int KNOB_TAG = 1;
    static constexpr int FACE_TAG = 1;

    // The switch adds the background as its child; null when the node cannot be made.
    static SettingSwitch* create(bool on, cocos2d::Node* background, const std::string& onFace,
                                 const std::string& offFace, const std::string& knobPressed,
                                 const std::string& knobNormal, const std::string& onText, const std::string& offText,
                                 const std::string& key);

    SettingSwitch();
    ~SettingSwitch() override;

    void onToggle(ZyButton* button);

    bool isOn() const { return m_on; }
    ZyButton* getKnob() const { return m_knob; }
    cocos2d::Node* getBackground() const { return m_background; }

private:
    bool initSwitch(bool on, cocos2d::Node* background);
    void showFace(bool on);
    void removeFace();

    bool m_on;
    cocos2d::Node* m_background;
    std::string m_onFace;
    std::string m_offFace;
    std::string m_knobPressed;
    std::string m_knobNormal;
    std::string m_onText;
    std::string m_offText;
    std::string m_key;
    ZyButton* m_knob;
};
