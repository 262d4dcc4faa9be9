// The tutorial table: every step of "Config/guide.xml", read once on first use and kept by step id
// until the process ends. Positions in the file are written for a screen 1136 points wide; their x
// is anchored to the running screen width here, their y is kept.
#pragma once

#include "GuideBase.h"

#include "cocos2d.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace tinyxml2 {
class XMLElement;
}

class GuideData {
public:
    // How an x written for 1136 points follows the screen width W.
    enum AnchorType {
        ANCHOR_SCALED = 0,       // x * W / 1136 (also any unknown type)
        ANCHOR_PROPORTIONAL = 1, // the same fraction of the width, about the centre
        ANCHOR_CENTRE = 2,       // the same distance from the centre
        ANCHOR_RIGHT = 3,        // the same distance from the right edge
    };
    static constexpr float AUTHORED_WIDTH = 1136;
    static constexpr const char* FILE_NAME = "Config/guide.xml";

    // The table; the first call reads the file.
    static GuideData* getInstance();
    // Forgets the table; the next getInstance reads the file again (tests, exit).
    static void destroyInstance();

    // The step of that id, or null when the file has none.
    const GuideBase* getGuide(int id) const;
    std::size_t size() const { return m_guides.size(); }

    // "x,y" (or one number for both) with x anchored; empty text gives (0, 0).
    static cocos2d::Vec2 parsePoint(const std::string& text, int anchorType);
    // Points separated by "|", each anchored alike; a text of two characters or fewer gives none.
    static std::vector<cocos2d::Vec2> parsePointList(const std::string& text, int anchorType);

private:
    GuideData() = default;

    void load();
    void loadSection(const tinyxml2::XMLElement& section, bool operates);
    void insert(std::unique_ptr<GuideBase> guide);

    std::map<int, std::unique_ptr<GuideBase>> m_guides;

    static std::unique_ptr<GuideData> s_instance;
};
