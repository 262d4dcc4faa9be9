#include "OptionHelp.h"

#include <algorithm>

namespace cli {

namespace {

// A name and argument wider than this put their help on the next line rather than push the help
// column of every option to the right.
constexpr std::size_t NAME_COLUMN_LIMIT = 24;

// The pieces joined by spaces, a piece that would pass HELP_WIDTH going to a new line indented by
// indent; the first piece starts at column (what comes before it on its line is the caller's).
std::string joinWrapped(const std::vector<std::string>& pieces, std::size_t indent, std::size_t column) {
    std::string out;
    std::size_t at = column;
    bool lineStart = true;
    for (const std::string& piece : pieces) {
        if (!lineStart && at + 1 + piece.size() > HELP_WIDTH) {
            out += '\n' + std::string(indent, ' ');
            at = indent;
            lineStart = true;
        }
        if (!lineStart) {
            out += ' ';
            ++at;
        }
        out += piece;
        at += piece.size();
        lineStart = false;
    }
    return out;
}

std::vector<std::string> words(const std::string& text) {
    std::vector<std::string> found;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t space = text.find(' ', start);
        const std::size_t end = space == std::string::npos ? text.size() : space;
        if (end > start) {
            found.push_back(text.substr(start, end - start));
        }
        start = end + 1;
    }
    return found;
}

std::string label(const Option& option) {
    return *option.argument == '\0' ? std::string(option.name) : std::string(option.name) + " " + option.argument;
}

} // namespace

const Option* findOption(const OptionTable& table, const std::string& name) {
    const auto found =
        std::find_if(table.begin(), table.end(), [&name](const Option& option) { return name == option.name; });
    return found == table.end() ? nullptr : &*found;
}

std::string wrapUsage(const std::string& usage) {
    // Pieces split at spaces outside brackets; a word that is neither an option nor a bracket (an
    // option's argument, the program's name) stays with the piece before it.
    std::vector<std::string> pieces;
    int depth = 0;
    std::string current;
    auto startsPiece = [](const std::string& rest) {
        return !rest.empty() && (rest[0] == '[' || rest.compare(0, 2, "--") == 0);
    };
    for (std::size_t i = 0; i < usage.size(); ++i) {
        const char c = usage[i];
        depth += c == '[' ? 1 : c == ']' ? -1 : 0;
        if (c == ' ' && depth == 0 && !current.empty() && startsPiece(usage.substr(i + 1, 2))) {
            pieces.push_back(current);
            current.clear();
            continue;
        }
        current += c;
    }
    if (!current.empty()) {
        pieces.push_back(current);
    }
    const std::size_t indent = pieces.empty() ? 0 : pieces.front().size() + 1;
    return joinWrapped(pieces, indent, 0);
}

std::string wrapText(const std::string& text) {
    return joinWrapped(words(text), 0, 0);
}

std::string optionLines(const OptionTable& table) {
    std::size_t width = 0;
    for (const Option& option : table) {
        const std::size_t size = label(option).size();
        if (size <= NAME_COLUMN_LIMIT) {
            width = std::max(width, size);
        }
    }
    const std::size_t column = 2 + width + 2;
    std::string out;
    for (const Option& option : table) {
        const std::string name = "  " + label(option);
        out += name;
        if (name.size() + 2 > column) {
            out += '\n' + std::string(column, ' ');
        } else {
            out += std::string(column - name.size(), ' ');
        }
        out += joinWrapped(words(option.help), column, column) + '\n';
    }
    return out;
}

std::string helpText(const std::string& usage, const std::string& about, const OptionTable& table) {
    std::string out = wrapUsage(usage) + "\n";
    if (!about.empty()) {
        out += "\n" + wrapText(about) + "\n";
    }
    return out + "\noptions:\n" + optionLines(table);
}

} // namespace cli
