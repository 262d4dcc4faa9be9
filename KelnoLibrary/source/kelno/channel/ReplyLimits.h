// Limits on the XML texts the online services read from the maker's servers and from the stored
// copies of earlier replies. The XML reader descends one level of the machine stack per element
// level, so a hostile reply of deeply nested elements would end the process; such texts, and
// texts larger than any configuration, are turned away before they are read.
#pragma once

#include <cstddef>
#include <string>

namespace kelno {

// A configuration reply is a few kilobytes; this leaves ample room.
constexpr std::size_t MAX_REPLY_BYTES = 1024 * 1024;
// The deepest configuration format nests four elements.
constexpr int MAX_REPLY_DEPTH = 32;

// The deepest element nesting of the text, counted without reading it as XML (comments, CDATA
// sections, declarations and quoted attribute values do not count; a text that is not XML gets
// the depth its tags suggest).
int xmlNestingDepth(const std::string& text);

// True when the text is within both limits; otherwise logs one line under the tag, naming what
// the text is, and answers false.
bool isReplyWithinLimits(const std::string& text, const char* tag, const char* what);

} // namespace kelno
