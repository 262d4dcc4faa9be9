#pragma once
// Small text helpers shared by the source readers and the writers.
#include <string>
#include <vector>

namespace assetgen {

std::vector<std::string> split(const std::string& text, char separator);
std::vector<std::string> splitWords(const std::string& line);
std::string trim(const std::string& text);
std::string join(const std::vector<std::string>& parts, const std::string& separator);
bool startsWith(const std::string& text, const std::string& prefix);
int toInt(const std::string& text, const std::string& context);
double toDouble(const std::string& text, const std::string& context);
// Shortest decimal text for a table cell ("1", "0.5", "2.25"); never exponent notation.
std::string formatNumber(double value);
std::string xmlEscape(const std::string& text);
std::string base64(const std::string& bytes);
std::string zlibCompress(const std::string& bytes);

} // namespace assetgen
