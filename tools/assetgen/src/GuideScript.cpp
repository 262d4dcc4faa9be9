#include "GuideScript.h"

#include "FileTree.h"
#include "Text.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <sstream>
#include <stdexcept>

namespace assetgen {

namespace {

const char* const kGuideSheet = "images/newbieGuide/newbieGuide.plist";
const char* const kTipSheet = "images/tip.plist";

struct Box {
    int width;
    int height;
    const char* color;
    const char* edge;
    const char* align;
    int size;
    int padX; // room kept clear at either end of the lines
};

// The size of every task text of the "how to play" frame, with or without its button: one size for
// one kind of text (a text too long for its box would be drawn smaller, and stand out).
constexpr int HINT_TEXT_SIZE = 20;

// Sizes of the boxes the tutorial layer puts a message into. The narrator's line starts on its bar at
// x 85, 10 right of the middle of the bar's "i" (44 wide at x 75): its words begin clear of the "i".
Box boxOf(TextBox box) {
    switch (box) {
    case TextBox::HintFrame: return {330, 96, "#5a3412", "#fff3d6", "left", HINT_TEXT_SIZE, 6};
    case TextBox::HintFrameAboveButton: return {330, 72, "#5a3412", "#fff3d6", "left", HINT_TEXT_SIZE, 6};
    case TextBox::TipBar: return {600, 34, "#ffe066", "#2b1d14", "center", 20, 6};
    case TextBox::SpeechBar: return {360, 118, "#3a2616", "#fff3d6", "left", 26, 6};
    case TextBox::NarratorBar: return {780, 70, "#ffffff", "#2b1d14", "left", 28, 28};
    case TextBox::None: break;
    }
    return {0, 0, "", "", "", 0, 0};
}

// espeak-ng voices for the five heroes: pitch and speed give each one its own voice.
struct Voice {
    int pitch;
    int speed;
    const char* variant;
};
Voice voiceOf(int hero) {
    switch (hero) {
    case 1: return {35, 150, "en-us"};
    case 2: return {70, 160, "en-us+f3"};
    case 3: return {55, 155, "en-us+m3"};
    case 4: return {20, 135, "en-us+m1"};
    case 5: return {60, 165, "en-us+f2"};
    default: return {50, 155, "en-us"};
    }
}

std::string number(double value) { return formatNumber(value); }

// A tip placed at "x,y" keeps its distance from the middle of the screen: its words stand whole on
// the screen at every width the game runs at, down to 960.
bool isTipOnScreen(const std::string& position) {
    const size_t comma = position.find(',');
    if (comma == std::string::npos)
        return false;
    const double x = toDouble(position.substr(0, comma), position), y = toDouble(position.substr(comma + 1), position);
    const Box words = boxOf(TextBox::TipBar);
    const double narrowest = 960, fromMiddle = std::abs(x - 568) + words.width / 2.0;
    return fromMiddle <= narrowest / 2 && y - words.height / 2.0 >= 0 && y + words.height / 2.0 <= 640;
}

} // namespace

TextBox textBoxOf(const GuideStep& step) {
    if (step.message.empty())
        return TextBox::None;
    if (step.story)
        return step.hero != 0 ? TextBox::SpeechBar : TextBox::NarratorBar;
    if (step.picId == 12)
        return TextBox::TipBar;
    if (!step.position.empty())
        return step.picId >= 9 && step.picId <= 11 ? TextBox::HintFrameAboveButton : TextBox::HintFrame;
    return TextBox::None;
}

std::vector<GuideStep> parseGuideScript(const std::string& text, const std::string& fileName) {
    std::vector<GuideStep> steps;
    std::set<int> ids;
    int lineNumber = 0;
    for (std::string line : split(text, '\n')) {
        ++lineNumber;
        const std::string where = fileName + ":" + std::to_string(lineNumber);
        size_t comment = line.find("//");
        if (comment != std::string::npos)
            line = line.substr(0, comment);
        GuideStep step;
        step.line = lineNumber;
        size_t say = line.find("::");
        if (say != std::string::npos) {
            step.text = trim(line.substr(say + 2));
            line = line.substr(0, say);
        }
        std::vector<std::string> w = splitWords(line);
        if (w.empty())
            continue;
        if ((w[0] != "story" && w[0] != "operate") || w.size() < 2)
            throw std::runtime_error(where + ": expected 'story ID' or 'operate ID'");
        step.story = w[0] == "story";
        step.id = toInt(w[1], where);
        if (!ids.insert(step.id).second)
            throw std::runtime_error(where + ": step " + w[1] + " given twice");
        for (size_t i = 2; i < w.size(); ++i) {
            size_t eq = w[i].find('=');
            if (eq == std::string::npos)
                throw std::runtime_error(where + ": expected name=value, got " + w[i]);
            const std::string key = w[i].substr(0, eq), value = w[i].substr(eq + 1);
            if (key == "hero" && step.story)
                step.hero = toInt(value, where);
            else if (key == "next")
                step.next = toInt(value, where);
            else if (key == "delay")
                step.delay = toDouble(value, where);
            else if (key == "force")
                step.force = toInt(value, where);
            else if (key == "message")
                step.message = value;
            else if (key == "at" && !step.story)
                step.position = value;
            else if (key == "pic" && !step.story)
                step.picId = toInt(value, where);
            else if (key == "anchor" && !step.story)
                step.anchor = toInt(value, where);
            else if (key == "points" && !step.story)
                step.points = value;
            else
                throw std::runtime_error(where + ": unknown setting " + key + " for a " + w[0] + " step");
        }
        if (!step.text.empty() && step.message.empty())
            step.message = "guide_" + std::to_string(step.id);
        if (!step.message.empty() && step.text.empty())
            throw std::runtime_error(where + ": a message needs its text after '::'");
        if (!step.message.empty() && textBoxOf(step) == TextBox::None)
            throw std::runtime_error(where + ": this step shows no text (a pointer without a hint frame or tip bar)");
        if (!step.story && !step.position.empty() && step.picId == 12 && !isTipOnScreen(step.position))
            throw std::runtime_error(where + ": a tip bar (pic 12) at " + step.position +
                                     " would reach off the screen; its words need " +
                                     std::to_string(boxOf(TextBox::TipBar).width) + " x " +
                                     std::to_string(boxOf(TextBox::TipBar).height) + " around its place");
        steps.push_back(step);
    }
    std::sort(steps.begin(), steps.end(), [](const GuideStep& a, const GuideStep& b) { return a.id < b.id; });
    for (const GuideStep& step : steps)
        if (step.next && !ids.count(step.id + 1))
            throw std::runtime_error(fileName + ":" + std::to_string(step.line) + ": step " + std::to_string(step.id) +
                                     " goes on to " + std::to_string(step.id + 1) + ", which does not exist");
    return steps;
}

std::vector<GuideStep> readGuideScript(const std::string& path) { return parseGuideScript(readTextFile(path), path); }

std::string guideXml(const std::vector<GuideStep>& steps) {
    std::ostringstream xml;
    xml << "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<guide>\n  <storyLines>\n";
    for (const GuideStep& s : steps)
        if (s.story)
            xml << "    <s id=\"" << s.id << "\" forceFlag=\"" << s.force << "\" heroId=\"" << s.hero << "\" message=\""
                << xmlEscape(s.message) << "\" nextGuide=\"" << s.next << "\" delayTime=\"" << number(s.delay)
                << "\"/>\n";
    xml << "  </storyLines>\n  <guideOperates>\n";
    // operateFlag stands before operatePos: the reader anchors the points with the flag read so far.
    // A step without a hint frame has no position at all: the reader anchors a written "0,0" to the
    // right edge, which on a screen narrower than 1136 is a point beside it and shows a frame there.
    for (const GuideStep& s : steps)
        if (!s.story)
            xml << "    <o id=\"" << s.id << "\" forceFlag=\"" << s.force << "\" operateFlag=\"" << s.anchor
                << (s.position.empty() ? "" : "\" position=\"" + s.position) << "\" picPath=\"\" message=\""
                << xmlEscape(s.message) << "\" picId=\"" << s.picId << "\" nextGuide=\"" << s.next
                << "\" operatePos=\"" << s.points << "\" delayTime=\"" << number(s.delay) << "\"/>\n";
    xml << "  </guideOperates>\n</guide>\n";
    return xml.str();
}

void addGuideResources(const std::vector<GuideStep>& steps, Manifest& manifest) {
    auto sheet = [&](const std::string& member) -> SheetSpec& {
        for (SheetSpec& s : manifest.sheets)
            if (s.member == member)
                return s;
        throw std::runtime_error("the manifest has no sheet " + member + " for the tutorial's text pictures");
    };
    for (const GuideStep& step : steps) {
        const TextBox kind = textBoxOf(step);
        if (kind == TextBox::None)
            continue;
        const Box box = boxOf(kind);
        FrameSpec frame{step.message + ".png", box.width, box.height, "caption", {}};
        std::string text = step.text;
        std::replace(text.begin(), text.end(), ' ', '_');
        frame.args = {{"text", text}, {"color", box.color}, {"edge", box.edge}, {"align", box.align},
                      {"size", std::to_string(box.size)}, {"padx", std::to_string(box.padX)}};
        sheet(kind == TextBox::TipBar ? kTipSheet : kGuideSheet).frames.push_back(frame);
        if (kind == TextBox::SpeechBar) {
            const Voice voice = voiceOf(step.hero);
            manifest.sounds.push_back({"sound/mp3/guide/" + step.message + ".mp3",
                                       "speech",
                                       {{"text", step.text},
                                        {"voice", voice.variant},
                                        {"pitch", std::to_string(voice.pitch)},
                                        {"speed", std::to_string(voice.speed)}}});
        }
    }
}

void writeGuide(const std::vector<GuideStep>& steps, FileTree& out) { out.write("Config/guide.xml", guideXml(steps)); }

} // namespace assetgen
