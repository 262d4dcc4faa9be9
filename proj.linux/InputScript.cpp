/*
 * Turns a script of timed input lines into Steps sorted by frame, then replays them from a
 * per-frame scheduler callback. Each replayed step either becomes a touch 0 phase on the GL view
 * (after conversion from design points to frame pixels), a text insertion into the IME dispatcher,
 * or a back key press and release. parse() resets the list and the cursor, and attach() is meant
 * to follow a successful load(). The cursor m_next only moves forward, so each step is dispatched
 * exactly once.
 */
#include "InputScript.h"

#include "kelno/core/Log.h"

#include <algorithm>
#include <fstream>
#include <sstream>

USING_NS_CC;

namespace {

const char* const SCHEDULE_KEY = "InputScript";
// The one touch of a script (the window's mouse is touch 0 as well).
constexpr intptr_t TOUCH_ID = 0;

// Fills frame and steps only for a line that reads completely. It returns false for a frame below
// 1, an unknown action, a missing value or any extra token after the expected ones.
bool readLine(const std::string& line, unsigned long& frame, std::vector<InputScript::Step>& steps) {
    std::istringstream in(line);
    long long number = 0;
    std::string action;
    if (!(in >> number >> action) || number < 1) {
        return false;
    }
    frame = static_cast<unsigned long>(number);
    std::string rest;
    if (action == "tap") {
        float x = 0;
        float y = 0;
        // A tap becomes BEGAN and ENDED at the same point and on the same frame.
        if (!(in >> x >> y) || (in >> rest)) {
            return false;
        }
        steps.push_back({frame, InputScript::Step::BEGAN, Vec2(x, y)});
        steps.push_back({frame, InputScript::Step::ENDED, Vec2(x, y)});
        return true;
    }
    if (action == "drag") {
        float x1 = 0;
        float y1 = 0;
        float x2 = 0;
        float y2 = 0;
        long long frames = 0;
        // For example, "10 drag 0 0 100 0 4" gives BEGAN (0,0) at frame 10, MOVED to 25, 50, 75
        // and 100 on frames 11 to 14, and ENDED at (100,0) on frame 14.
        if (!(in >> x1 >> y1 >> x2 >> y2 >> frames) || frames < 1 || (in >> rest)) {
            return false;
        }
        // Down at the first frame, one move per frame after it, up at the last point.
        const Vec2 from(x1, y1);
        const Vec2 to(x2, y2);
        steps.push_back({frame, InputScript::Step::BEGAN, from});
        for (long long i = 1; i <= frames; ++i) {
            const float t = static_cast<float>(i) / static_cast<float>(frames);
            steps.push_back({frame + static_cast<unsigned long>(i), InputScript::Step::MOVED, from.lerp(to, t)});
        }
        steps.push_back({frame + static_cast<unsigned long>(frames), InputScript::Step::ENDED, to});
        return true;
    }
    if (action == "type") {
        std::string text;
        // The text runs to the end of the line. Leading spaces and tabs are trimmed, and trailing
        // spaces, tabs and CR are trimmed. Inner spaces are kept, and text that is blank after
        // trimming rejects the line.
        std::getline(in, text);
        const std::size_t first = text.find_first_not_of(" \t");
        const std::size_t last = text.find_last_not_of(" \t\r");
        if (first == std::string::npos) {
            return false;
        }
        steps.push_back({frame, InputScript::Step::TEXT, Vec2::ZERO, text.substr(first, last - first + 1)});
        return true;
    }
    if (action == "key") {
        std::string key;
        // "back" is the only key name accepted.
        if (!(in >> key) || key != "back" || (in >> rest)) {
            return false;
        }
        steps.push_back({frame, InputScript::Step::BACK_KEY, Vec2::ZERO});
        return true;
    }
    return false;
}

} // namespace

bool InputScript::load(const std::string& path, std::string& error) {
    // Read in binary, so CR characters stay in the text and the line parsing trims them instead.
    // Lines that are skipped do not make load fail.
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        error = "cannot read the input file \"" + path + "\"";
        return false;
    }
    std::ostringstream text;
    text << file.rdbuf();
    parse(text.str());
    return true;
}

void InputScript::parse(const std::string& text) {
    m_steps.clear();
    m_next = 0;
    std::istringstream lines(text);
    std::string line;
    // Counts every line, blank and comment lines included, so the logged number matches the line
    // in the file.
    int number = 0;
    while (std::getline(lines, line)) {
        ++number;
        const std::size_t first = line.find_first_not_of(" \t\r");
        if (first == std::string::npos || line[first] == '#') {
            continue;
        }
        unsigned long frame = 0;
        std::vector<Step> steps;
        if (!readLine(line, frame, steps)) {
            kelno::logTag("InputScript",
                          "line %d is not \"FRAME tap X Y\", \"FRAME drag X1 Y1 X2 Y2 FRAMES\", "
                          "\"FRAME key back\" or \"FRAME type TEXT\"; it is skipped",
                          number);
            continue;
        }
        // A line's steps are added only when the whole line has read.
        m_steps.insert(m_steps.end(), steps.begin(), steps.end());
    }
    // In frame order; within a frame in the order written (a drag's end before a later tap).
    std::stable_sort(m_steps.begin(), m_steps.end(),
                     [](const Step& a, const Step& b) { return a.frame < b.frame; });
}

void InputScript::attach() {
    Director::getInstance()->getScheduler()->schedule(
        [this](float) {
            // Inside a frame's scheduler pass the Director has counted the frames before it.
            playFrame(Director::getInstance()->getTotalFrames() + 1);
        },
        this, 0, false, SCHEDULE_KEY);
}

void InputScript::detach() {
    Director::getInstance()->getScheduler()->unschedule(SCHEDULE_KEY, this);
}

void InputScript::playFrame(unsigned long frame) {
    // Every step due on or before the given frame fires. If attach() comes late, all the overdue
    // steps fire together in its first frame.
    while (m_next < m_steps.size() && m_steps[m_next].frame <= frame) {
        dispatch(m_steps[m_next]);
        ++m_next;
    }
}

// The y axis is flipped because design points start at the bottom left while frame pixels start at
// the top. With a window height of 640, scale 1 and a viewport origin at 0, the point (100,40)
// becomes (100,600).
Vec2 InputScript::toFramePixels(const Vec2& designPoint) {
    GLView* view = Director::getInstance()->getOpenGLView();
    if (view == nullptr) {
        return designPoint;
    }
    const Rect& viewport = view->getViewPortRect();
    const float winHeight = Director::getInstance()->getWinSize().height;
    return Vec2(designPoint.x * view->getScaleX() + viewport.origin.x,
                (winHeight - designPoint.y) * view->getScaleY() + viewport.origin.y);
}

void InputScript::dispatch(const Step& step) {
    GLView* view = Director::getInstance()->getOpenGLView();
    // With no view the step is dropped, and the cursor still moves past it.
    if (view == nullptr) {
        return;
    }
    if (step.kind == Step::TEXT) {
        IMEDispatcher::sharedDispatcher()->dispatchInsertText(step.text.c_str(), step.text.size());
        return;
    }
    if (step.kind == Step::BACK_KEY) {
        // Press and release are sent in the same frame, like one short press of the key.
        EventKeyboard pressed(EventKeyboard::KeyCode::KEY_BACK, true);
        Director::getInstance()->getEventDispatcher()->dispatchEvent(&pressed);
        EventKeyboard released(EventKeyboard::KeyCode::KEY_BACK, false);
        Director::getInstance()->getEventDispatcher()->dispatchEvent(&released);
        return;
    }
    Vec2 pixels = toFramePixels(step.point);
    intptr_t id = TOUCH_ID;
    switch (step.kind) {
    case Step::BEGAN:
        view->handleTouchesBegin(1, &id, &pixels.x, &pixels.y);
        break;
    case Step::MOVED:
        view->handleTouchesMove(1, &id, &pixels.x, &pixels.y);
        break;
    // Only ENDED reaches this branch, since TEXT and BACK_KEY have already returned.
    default:
        view->handleTouchesEnd(1, &id, &pixels.x, &pixels.y);
        break;
    }
}
