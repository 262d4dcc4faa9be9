#pragma once
// Text kept in the project's own text files (the save store, the sandbox store's purchases): every
// byte outside printable ASCII, the blank, "%" and the XML-special bytes are written as %XX, so that
// any byte comes back exactly and the text is one word that needs no XML escaping.

#include <cstddef>
#include <string>

namespace cocos2d {

std::string percentEscape(const std::string& raw);
/** The bytes of an escaped text; false when a "%" is not followed by two hex digits. */
bool percentUnescape(const char* text, size_t length, std::string& out);
bool percentUnescape(const std::string& text, std::string& out);

} // namespace cocos2d
