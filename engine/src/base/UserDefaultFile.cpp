/*
 * Converts the settings map to and from the text of the store file. write emits one line per entry
 * between a fixed XML declaration and root element, with keys and values percent-escaped. read
 * first tries the file as a whole XML document; when that fails, it salvages the file line by line
 * and keeps every entry line that still matches the writer's exact form. Both paths go through
 * take, which counts entries and sets aside over-long ones. The Reading result carries the values
 * together with the skipped and dropped descriptions and the parse problem.
 */
#include "base/UserDefaultFile.h"

#include <tinyxml2.h>

#include <cstdio>
#include <cstring>

#include "base/DocumentDepth.h"
#include "base/PercentEscape.h"

namespace cocos2d {

namespace {

const char* kRootName = "userDefaultRoot";
const char* kEntryStart = "<entry key=\"";
const char* kEntryEnd = "</entry>";

// An attribute or element text of the document (null when there is none).
bool unescape(const char* text, std::string& out) {
    // A missing attribute or text decodes as an empty string, so an entry with no text has the
    // empty value.
    return percentUnescape(text ? text : "", text ? std::strlen(text) : 0, out);
}

// Takes one decoded entry, or names it among the dropped when it is over-long.
void take(const std::string& key, const std::string& value, const std::string& where,
          UserDefaultFile::Reading& reading) {
    // Counts every decoded entry, over-long ones included. A later entry with the same key
    // overwrites an earlier one in values.
    ++reading.entriesFound;
    if (!UserDefaultFile::fits(key, value)) {
        reading.dropped.push_back(where + " (key \"" + UserDefaultFile::excerpt(key) + "\", " +
                                  std::to_string(key.size()) + " + " + std::to_string(value.size()) + " bytes)");
        return;
    }
    reading.values[key] = value;
}

/** Reads the file as one XML document; false when it is not one. Entries that do not decode are
 *  skipped and named in skipped. */
bool readDocument(const std::string& content, UserDefaultFile::Reading& reading) {
    // Depth is checked first so that a deeply nested file is rejected without being handed to the
    // parser.
    if (!isXmlDepthWithin(content.data(), content.size())) {
        reading.problem = "nested too deep";
        return false;
    }
    tinyxml2::XMLDocument doc;
    if (doc.Parse(content.data(), content.size()) != tinyxml2::XML_SUCCESS) {
        reading.problem = doc.ErrorStr() ? doc.ErrorStr() : "not XML";
        return false;
    }
    const tinyxml2::XMLElement* root = doc.RootElement();
    if (!root || std::strcmp(root->Name(), kRootName) != 0) {
        reading.problem = "unexpected root element";
        return false;
    }
    for (auto* entry = root->FirstChildElement("entry"); entry; entry = entry->NextSiblingElement("entry")) {
        std::string key, value;
        const std::string where = "entry on line " + std::to_string(entry->GetLineNum());
        // An entry with no key attribute, or with a key or text that does not percent-decode, is
        // skipped while the rest of the document is still read.
        if (!entry->Attribute("key") || !unescape(entry->Attribute("key"), key) || !unescape(entry->GetText(), value)) {
            const char* rawKey = entry->Attribute("key");
            reading.skipped.push_back(
                where + (rawKey ? " (key \"" + UserDefaultFile::excerpt(rawKey) + "\")" : std::string(" (no key)")));
            continue;
        }
        take(key, value, where, reading);
    }
    return true;
}

/** One entry line as the store writes it: <entry key="KEY">VALUE</entry>, both escaped. */
bool readEntryLine(const std::string& line, std::string& key, std::string& value) {
    const size_t startLength = std::strlen(kEntryStart);
    const size_t endLength = std::strlen(kEntryEnd);
    if (line.compare(0, startLength, kEntryStart) != 0 || line.size() < startLength + 2 + endLength ||
        line.compare(line.size() - endLength, endLength, kEntryEnd) != 0)
        return false;
    // The key ends at the first quote followed by '>', because an escaped key never holds a raw
    // quote. For <entry key="a">b</entry>, the key is a and the value is b.
    const size_t keyEnd = line.find("\">", startLength);
    // The bound keeps the value range from running into the closing tag.
    if (keyEnd == std::string::npos || keyEnd + 2 > line.size() - endLength)
        return false;
    const std::string rawKey = line.substr(startLength, keyEnd - startLength);
    const std::string rawValue = line.substr(keyEnd + 2, line.size() - endLength - keyEnd - 2);
    // The writer escapes these bytes: met raw inside an entry, they mark a damaged line.
    const char* neverRaw = "<>\"";
    if (rawKey.find_first_of(neverRaw) != std::string::npos || rawValue.find_first_of(neverRaw) != std::string::npos)
        return false;
    return percentUnescape(rawKey, key) && percentUnescape(rawValue, value);
}

bool isFrameLine(const std::string& line) {
    const std::string open = std::string("<") + kRootName + ">";
    const std::string close = std::string("</") + kRootName + ">";
    // Blank lines, the root's opening and closing tags and the XML declaration are the frame the
    // writer adds around entries, so they are neither kept nor reported.
    return line.empty() || line == open || line == close || (line.compare(0, 5, "<?xml") == 0 && line.back() == '>');
}

/** Line by line, for a file that is not a whole document (cut short, a damaged byte): every
 *  intact entry line is kept, every other line that is not part of the frame is skipped. */
void salvageLines(const std::string& content, UserDefaultFile::Reading& reading) {
    size_t start = 0;
    int lineNumber = 0;
    while (start < content.size()) {
        size_t end = content.find('\n', start);
        if (end == std::string::npos)
            end = content.size();
        ++lineNumber;
        std::string line = content.substr(start, end - start);
        const size_t first = line.find_first_not_of(" \t\r");
        const size_t last = line.find_last_not_of(" \t\r");
        // Surrounding spaces, tabs and carriage returns are trimmed so that indented lines and
        // CRLF files still match.
        line = first == std::string::npos ? std::string() : line.substr(first, last - first + 1);
        std::string key, value;
        if (readEntryLine(line, key, value))
            take(key, value, "line " + std::to_string(lineNumber), reading);
        else if (!isFrameLine(line))
            reading.skipped.push_back("line " + std::to_string(lineNumber) + ": " + UserDefaultFile::excerpt(line));
        start = end + 1;
    }
}

} // namespace

UserDefaultFile::Reading UserDefaultFile::read(const std::string& content) {
    Reading reading;
    if (!readDocument(content, reading)) {
        // A failed document read may already have taken some entries. The result is reset so they
        // are not counted twice, and only the problem text is kept.
        const std::string problem = reading.problem;
        reading = Reading();
        reading.problem = problem;
        salvageLines(content, reading);
    }
    // Above kMaxEntries the values are discarded entirely, and only the flag tells the caller why.
    if (reading.values.size() > kMaxEntries) {
        reading.tooManyEntries = true;
        reading.values.clear();
    }
    return reading;
}

std::string UserDefaultFile::write(const std::map<std::string, std::string>& values) {
    std::string text = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<";
    text += kRootName;
    text += ">\n";
    for (const auto& item : values) {
        text += kEntryStart + percentEscape(item.first) + "\">" + percentEscape(item.second) + kEntryEnd + "\n";
    }
    text += "</";
    text += kRootName;
    text += ">\n";
    return text;
}

bool UserDefaultFile::fits(const std::string& key, const std::string& value) {
    return key.size() <= kMaxKeyBytes && value.size() <= kMaxValueBytes;
}

std::string UserDefaultFile::excerpt(const std::string& text) {
    std::string out;
    for (unsigned char c : text) {
        // Stops once the excerpt reaches 60 characters and adds "...". Bytes outside printable
        // ASCII show as \xNN, so a tab becomes \x09.
        if (out.size() >= 60) {
            out += "...";
            break;
        }
        if (c >= 0x20 && c < 0x7F) {
            out += static_cast<char>(c);
        } else {
            char hex[8];
            std::snprintf(hex, sizeof(hex), "\\x%02X", c);
            out += hex;
        }
    }
    return out;
}

} // namespace cocos2d
