// Timed input for test runs and demonstrations (`tdgame --input FILE`): one line each, a frame
// number and then "tap X Y", "drag X1 Y1 X2 Y2 FRAMES", "key back" or "type TEXT" (the text, to the
// end of the line, typed into the text field that has the keyboard), in design points with the
// origin at the bottom left. Blank lines and lines starting with "#" are skipped; a line that does
// not read is logged and skipped. Each frame's input reaches the engine during that frame, before
// it is drawn, as the window's own touches would (one touch at a time).
#pragma once

#include "cocos2d.h"

#include <string>
#include <vector>

class InputScript {
public:
    // One touch phase or key of one frame.
    struct Step {
        enum Kind { BEGAN, MOVED, ENDED, BACK_KEY, TEXT };
        unsigned long frame;
        Kind kind;
        cocos2d::Vec2 point;
        std::string text = std::string(); // TEXT
    };

    // Reads a script; false with the reason when the file cannot be read.
    bool load(const std::string& path, std::string& error);
    // Reads the script's text; lines that do not read are logged and left out.
    void parse(const std::string& text);
    // Plays the steps frame by frame on the running Director from its next frame on.
    void attach();
    void detach();

    const std::vector<Step>& getSteps() const { return m_steps; }

    // The frame pixel position of a design point on the Director's view.
    static cocos2d::Vec2 toFramePixels(const cocos2d::Vec2& designPoint);

private:
    void playFrame(unsigned long frame);
    static void dispatch(const Step& step);

    std::vector<Step> m_steps;
    std::size_t m_next = 0;
};
