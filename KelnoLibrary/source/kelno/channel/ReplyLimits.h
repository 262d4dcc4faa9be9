// Limits on the XML texts the online services read from the maker's servers and from the stored
// copies of earlier replies: a text larger than any configuration, or nested deeper than the
// readers can descend (each element level costs the reader a level of the machine stack), is
// turned away before it is read.
#pragma once

#include <cstddef>
#include <string>

namespace kelno {

// A configuration reply is a few kilobytes; this leaves ample room.
constexpr std::size_t MAX_REPLY_BYTES = 1024 * 1024;
// The deepest configuration format nests four elements.
constexpr int MAX_REPLY_DEPTH = 32;

// True when the text is within both limits; otherwise logs one line under the tag, naming what
// the text is, and answers false.
bool isReplyWithinLimits(const std::string& text, const char* tag, const char* what);

} // namespace kelno
