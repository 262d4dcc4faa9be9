// What `tdgame --report` prints at exit: the current screen id of the screen switcher, the class of
// the running scene's screen layer, and every saved value decoded, one "key=value" a line. The
// screen and layer are taken at the end of every frame, so the report holds the last frame's.
#pragma once

#include "cocos2d.h"

#include <cstdio>
#include <string>

class HostReport {
public:
    // Takes the screen and layer after every frame from now on.
    void watch();
    void takeFrame();
    // The report lines.
    std::string text() const;

    // The class name of a node ("ChooseLayer"), "none" for none.
    static std::string className(const cocos2d::Node* node);
    // The screen layer of a scene: its child with the screen tag, else its first child.
    static cocos2d::Node* screenLayerOf(cocos2d::Scene* scene);
    // A value as one printable line: bytes outside printable ASCII and UTF-8 as \xNN.
    static std::string printable(const std::string& value);

private:
    int m_screen = -1;
    std::string m_layer = "none";
};
