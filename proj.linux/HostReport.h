// What `tdgame --report` prints at exit: the current screen id of the screen switcher, the class of
// the running scene's screen layer, the game's layers open in the scene (the screen layer, its
// dialogs, pop-ups, tutorial steps), while a battle runs its gold, the escorted character's lives and
// the wave ("battle.gold=N", "battle.lives=N", "battle.wave=W/T"), and every saved value decoded, one
// "key=value" a line. The screen, the layers and the battle are taken at the end of every frame, so
// the report holds the last frame's.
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
    // The class name with its namespaces ("cocos2d::Layer").
    static std::string qualifiedClassName(const cocos2d::Node& node);
    // The screen layer of a scene: its child with the screen tag, else its first child.
    static cocos2d::Node* screenLayerOf(cocos2d::Scene* scene);
    // The classes of the game's own layers below a node, depth first, joined by commas ("none"
    // without any): the engine's layer classes and the node itself are left out.
    static std::string gameLayersBelow(const cocos2d::Node* node);
    // A value as one printable line: bytes outside printable ASCII and UTF-8 as \xNN.
    static std::string printable(const std::string& value);

private:
    static void addGameLayers(const cocos2d::Node& node, std::string& names);
    // The battle lines of a running battle, empty when the screen layer is none.
    static std::string battleLines(cocos2d::Node* screenLayer);

    int m_screen = -1;
    std::string m_layer = "none";
    std::string m_layers = "none";
    std::string m_battle;
};
