/*
 * Builds the tutorial table from Config/guide.xml on the first getInstance call. load parses the
 * file with tinyxml2 and hands each "storyLines" or "guideOperates" section under the root to
 * loadSection, which turns every child element into a StoryLine or GuideOperate through readStep
 * and that kind's attribute applier; insert then files it by id. Positions go through parsePoint
 * and parsePointList, whose x is anchored by anchorX to the running window width. A missing or
 * malformed file is logged and leaves the table empty.
 */
#include "GuideData.h"

#include "GuideOperate.h"
#include "StoryLine.h"

#include "kelno/core/Log.h"

#include <tinyxml2.h>

#include <cctype>
#include <climits>
#include <cstdlib>
#include <cstring>

USING_NS_CC;

std::unique_ptr<GuideData> GuideData::s_instance;

namespace {

const char* skipSpace(const char* text) {
    while (*text != '\0' && std::isspace(static_cast<unsigned char>(*text))) {
        ++text;
    }
    return text;
}

// The leading decimal integer of the text (white space skipped, an optional sign, the digits);
// 0 when the text does not start with one. Values beyond an int are held at its bounds.
int leadingInt(const char* text) {
    // E.g. "  12abc" gives 12 and "x" gives 0; a long beyond an int's range is clamped.
    const long value = std::strtol(skipSpace(text), nullptr, 10);
    if (value > INT_MAX) {
        return INT_MAX;
    }
    return value < INT_MIN ? INT_MIN : static_cast<int>(value);
}

// The leading decimal number of the text: sign, digits, a fraction and an exponent; 0 when there is
// none. Only decimal writing counts ("0x10" reads 0, "inf" reads 0).
float leadingFloat(const char* text) {
    // Scans the longest decimal prefix by hand and passes only that to strtof, which on its own
    // would also accept hex, "inf" and "nan".
    const char* start = skipSpace(text);
    const char* p = start;
    if (*p == '+' || *p == '-') {
        ++p;
    }
    bool digits = false;
    while (std::isdigit(static_cast<unsigned char>(*p))) {
        ++p;
        digits = true;
    }
    if (*p == '.') {
        ++p;
        while (std::isdigit(static_cast<unsigned char>(*p))) {
            ++p;
            digits = true;
        }
    }
    // A lone sign or "." has no digits and reads 0; ".5" reads 0.5.
    if (!digits) {
        return 0;
    }
    // The exponent counts only with a digit after it: "1.5e" reads 1.5.
    if (*p == 'e' || *p == 'E') {
        const char* exponent = p + 1;
        if (*exponent == '+' || *exponent == '-') {
            ++exponent;
        }
        if (std::isdigit(static_cast<unsigned char>(*exponent))) {
            p = exponent;
            while (std::isdigit(static_cast<unsigned char>(*p))) {
                ++p;
            }
        }
    }
    return std::strtof(std::string(start, p).c_str(), nullptr);
}

// With W = 1280: right-anchored x = 1036 gives 1280 - 100 = 1180; centred x = 568 gives 640;
// scaled x = 284 gives 320, and the proportional form works out to the same x * W / 1136.
float anchorX(float x, int anchorType) {
    const float width = Director::getInstance()->getWinSize().width;
    const float authored = GuideData::AUTHORED_WIDTH;
    switch (anchorType) {
    case GuideData::ANCHOR_RIGHT:
        return width - (authored - x);
    case GuideData::ANCHOR_CENTRE:
        return width * 0.5f - (authored * 0.5f - x);
    case GuideData::ANCHOR_PROPORTIONAL:
        return ((x - authored * 0.5f) / authored + 0.5f) * width;
    default:
        return x * width / authored;
    }
}

// The attributes every step has; false for another name.
bool applyCommonAttribute(GuideBase& guide, const char* name, const char* value) {
    if (std::strcmp(name, "id") == 0) {
        guide.setId(leadingInt(value));
    } else if (std::strcmp(name, "forceFlag") == 0) {
        guide.setForceFlag(leadingInt(value));
    } else if (std::strcmp(name, "message") == 0) {
        guide.setMessage(value);
    } else if (std::strcmp(name, "nextGuide") == 0) {
        guide.setNextGuide(leadingInt(value));
    } else if (std::strcmp(name, "delayTime") == 0) {
        guide.setDelayTime(leadingFloat(value));
    } else {
        return false;
    }
    return true;
}

void applyStoryAttribute(StoryLine& line, const char* name, const char* value) {
    if (!applyCommonAttribute(line, name, value) && std::strcmp(name, "heroId") == 0) {
        line.setHeroId(leadingInt(value));
    }
}

// Attributes apply in document order: "operatePos" takes the "operateFlag" read before it.
void applyOperateAttribute(GuideOperate& step, const char* name, const char* value) {
    if (applyCommonAttribute(step, name, value)) {
        return;
    }
    if (std::strcmp(name, "operateFlag") == 0) {
        step.setOperateFlag(leadingInt(value));
    } else if (std::strcmp(name, "position") == 0) {
        // A step's position is right-anchored here, whatever operateFlag says.
        step.setPosition(GuideData::parsePoint(value, GuideData::ANCHOR_RIGHT));
    } else if (std::strcmp(name, "picPath") == 0) {
        step.setPicPath(value);
    } else if (std::strcmp(name, "picId") == 0) {
        step.setPicId(leadingInt(value));
    } else if (std::strcmp(name, "operatePos") == 0) {
        // The operateFlag value serves as the anchor type for every point of the list.
        step.setOperatePos(GuideData::parsePointList(value, step.getOperateFlag()));
    }
}

// A step of the element's kind with its attributes applied in document order.
template <typename Step>
std::unique_ptr<GuideBase> readStep(const tinyxml2::XMLElement& element,
                                    void (*apply)(Step&, const char*, const char*)) {
    // Every child element becomes a step, whatever its name; an attribute it lacks keeps the
    // step's constructed value.
    auto step = std::make_unique<Step>();
    for (const tinyxml2::XMLAttribute* a = element.FirstAttribute(); a != nullptr; a = a->Next()) {
        apply(*step, a->Name(), a->Value());
    }
    return step;
}

} // namespace

// load runs inside the first call; a table that came out empty stays empty until destroyInstance.
GuideData* GuideData::getInstance() {
    if (!s_instance) {
        s_instance.reset(new GuideData());
        s_instance->load();
    }
    return s_instance.get();
}

void GuideData::destroyInstance() {
    s_instance.reset();
}

const GuideBase* GuideData::getGuide(int id) const {
    auto found = m_guides.find(id);
    return found == m_guides.end() ? nullptr : found->second.get();
}

void GuideData::load() {
    const Data data = FileUtils::getInstance()->getDataFromFile(FILE_NAME);
    if (data.isNull()) {
        kelno::logTag("GuideData", "%s cannot be read; the tutorial has no steps", FILE_NAME);
        return;
    }
    tinyxml2::XMLDocument document(true, tinyxml2::PRESERVE_WHITESPACE);
    if (document.Parse(reinterpret_cast<const char*>(data.getBytes()), static_cast<size_t>(data.getSize())) !=
        tinyxml2::XML_SUCCESS) {
        kelno::logTag("GuideData", "%s is not XML (%s); the tutorial has no steps", FILE_NAME, document.ErrorStr());
        return;
    }
    // With no root element the table stays empty and nothing is logged.
    const tinyxml2::XMLElement* root = document.FirstChildElement();
    if (root == nullptr) {
        return;
    }
    // Sections of other names are skipped; repeated sections all load in document order, with
    // story lines and operate steps sharing one id space.
    for (const tinyxml2::XMLElement* section = root->FirstChildElement(); section != nullptr;
         section = section->NextSiblingElement()) {
        if (std::strcmp(section->Name(), "storyLines") == 0) {
            loadSection(*section, false);
        } else if (std::strcmp(section->Name(), "guideOperates") == 0) {
            loadSection(*section, true);
        }
    }
}

void GuideData::loadSection(const tinyxml2::XMLElement& section, bool operates) {
    for (const tinyxml2::XMLElement* element = section.FirstChildElement(); element != nullptr;
         element = element->NextSiblingElement()) {
        // The section, not the element's name, decides the step's kind.
        insert(operates ? readStep(*element, applyOperateAttribute) : readStep(*element, applyStoryAttribute));
    }
}

// The first record of an id stays; a later one of the same id is dropped.
void GuideData::insert(std::unique_ptr<GuideBase> guide) {
    const int id = guide->getId();
    // emplace leaves an existing entry untouched; the rejected step is freed when guide goes out
    // of scope.
    m_guides.emplace(id, std::move(guide));
}

Vec2 GuideData::parsePoint(const std::string& text, int anchorType) {
    if (text.empty()) {
        return Vec2::ZERO;
    }
    // Only the first comma splits: "1,2,3" gives y = 2.
    const std::size_t comma = text.find(',');
    float x = 0;
    float y = 0;
    if (comma == std::string::npos) {
        x = leadingFloat(text.c_str());
        // y is not anchored: "30", scaled with W = 1280, gives about (33.8, 30).
        y = x;
    } else {
        x = leadingFloat(text.substr(0, comma).c_str());
        y = leadingFloat(text.c_str() + comma + 1);
    }
    // E.g. "100,50", right-anchored with W = 1280, gives (1280 - 1036, 50) = (244, 50).
    return Vec2(anchorX(x, anchorType), y);
}

std::vector<Vec2> GuideData::parsePointList(const std::string& text, int anchorType) {
    std::vector<Vec2> points;
    // "12" gives no points; "1,2" is the shortest text that gives one.
    if (text.size() <= 2) {
        return points;
    }
    // A text that starts with the separator is read as one point.
    if (text[0] == '|') {
        // The whole text, bar included, goes to parsePoint, whose x then reads 0: "|10,20" gives
        // (anchored 0, 20).
        points.push_back(parsePoint(text, anchorType));
        return points;
    }
    std::size_t start = 0;
    // E.g. "10,20|30,40" gives two points; an empty segment, as in "1,2||3,4", gives an unanchored
    // (0, 0) from parsePoint's empty case.
    for (std::size_t bar = text.find('|'); bar != std::string::npos; bar = text.find('|', start)) {
        points.push_back(parsePoint(text.substr(start, bar - start), anchorType));
        start = bar + 1;
    }
    // A trailing bar adds nothing; the last segment is added only when text follows the final bar.
    if (start < text.size()) {
        points.push_back(parsePoint(text.substr(start), anchorType));
    }
    return points;
}
