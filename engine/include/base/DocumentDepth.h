#pragma once
// Nesting bounds for XML and JSON texts read from outside (files, packages, stored server replies).
//
// The parsers the engine and the services use recurse once per nesting level while parsing and
// while freeing what they built, so a text nested tens of thousands of levels deep overflows the
// stack. Every such text is measured first with a linear scan that keeps no stack of its own, and
// one deeper than MAX_DOCUMENT_DEPTH is refused as malformed before any parser sees it. The bound
// is far above what any document of the game nests (about a dozen levels) and equals tinyxml2's
// own element limit, so all readers agree on what is too deep.

#include <cstddef>
#include <string>

namespace cocos2d {

constexpr int MAX_DOCUMENT_DEPTH = 100;

/** True when no element of the XML text lies more than maxDepth elements deep. Comments, CDATA
 *  sections, processing instructions, declarations and quoted attribute values do not count. */
bool isXmlDepthWithin(const char* text, std::size_t length, int maxDepth = MAX_DOCUMENT_DEPTH);
/** True when no array or object of the JSON text lies more than maxDepth containers deep.
 *  Brackets inside strings do not count. */
bool isJsonDepthWithin(const char* text, std::size_t length, int maxDepth = MAX_DOCUMENT_DEPTH);

/** The checks above for readers: false, with one log line naming the source, for a text that is
 *  nested too deep to be read. */
bool checkXmlDepth(const char* text, std::size_t length, const std::string& source);
bool checkJsonDepth(const char* text, std::size_t length, const std::string& source);

} // namespace cocos2d
