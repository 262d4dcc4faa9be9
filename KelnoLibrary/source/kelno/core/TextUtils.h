// Small text helpers of the services: Base64 of request parameters, UTF-8 length and substring,
// today's date, and the notice-page address of the current channel configuration.
#pragma once

#include <ctime>
#include <string>

namespace kelno {

// The text without the blanks (space, tab, line ends, form feed, vertical tab) at either end.
std::string trimBlanks(const std::string& text);
// The text with its ASCII letters in lower case (names and addresses compared without regard to case).
std::string asciiLower(std::string text);

// RFC 4648 Base64 with "=" padding and no line breaks.
std::string base64Encode(const std::string& bytes);

// Characters of a zero-terminated UTF-8 text (lead bytes decide each character's length).
int utf8Length(const char* text);
// The characters with indexes from start up to but not including min(end, length).
std::string utf8Substr(const char* text, int start, int end);

// The local date of the system clock as "%04d%02d%02d".
std::string getTodayString();
// The same for a given moment, so that dates can be checked without waiting for them.
std::string formatLocalDate(std::time_t moment);

// The "headline" address of the current channel configuration; empty when there is none.
std::string getNoticeUrl();

} // namespace kelno
