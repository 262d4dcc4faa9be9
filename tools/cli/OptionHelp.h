// The options of a command-line program, each with its line of help. A program's parser looks an
// option up in its table (one missing there is unknown), so that no option comes without its help,
// and --help prints the table: each option and its argument in one column, its help beside it.
#pragma once

#include <string>
#include <vector>

namespace cli {

struct Option {
    const char* name;     // "--bundle"
    const char* argument; // "DIR"; "" for a switch
    const char* help;     // a short phrase
};

using OptionTable = std::vector<Option>;

// The option of that name in the table; null when it has none.
const Option* findOption(const OptionTable& table, const std::string& name);

// A usage line wrapped to the help's width: it breaks only before an option or a bracket outside
// brackets, so that "--bundle DIR" and "[--server HOST[:PORT]]" stay whole, and each further line is
// indented under the first argument.
std::string wrapUsage(const std::string& usage);

// The table's lines: two spaces, the name and its argument, then the help in a column of its own,
// wrapped under that column; a name too long for the column has its help on the next line.
std::string optionLines(const OptionTable& table);

// Text wrapped at spaces to the help's width.
std::string wrapText(const std::string& text);

// A whole --help text: the usage wrapped, what the program does (wrapped, when not empty), then
// "options:" and the table's lines.
std::string helpText(const std::string& usage, const std::string& about, const OptionTable& table);

// Every line of the help texts is at most this wide.
constexpr std::size_t HELP_WIDTH = 79;

} // namespace cli
