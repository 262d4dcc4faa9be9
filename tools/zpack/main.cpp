// zpack: the command-line tool over the zpack package library.
#include "Commands.h"
#include "OptionHelp.h"

#include "kelno/core/zpack/zpFormat.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// Printed after every command-line problem on standard error, while help() goes to standard output
// only on request; it lists each command's arguments and the options that command takes.
const char* const USAGE = "usage:\n"
                          "  zpack create PKG [--chunk-size N] [--entry-size N]\n"
                          "  zpack add PKG NAME FILE [--compress] [--chunk-size N]\n"
                          "  zpack pack DIR PKG [--compress] [--chunk-size N] [--beside FILE]...\n"
                          "  zpack list PKG\n"
                          "  zpack cat PKG NAME\n"
                          "  zpack extract PKG DIR\n"
                          "  zpack rm PKG NAME\n"
                          "  zpack defrag PKG\n"
                          "  zpack verify PKG\n"
                          "chunk sizes are 4096 to 16777216 (default 65536); entry sizes are 48 to 16777216\n"
                          "(default 48, 0 also means 48)\n"
                          "pack, add and rm keep the package's digest list, the member SHA256SUMS (the SHA-256\n"
                          "of every other member); verify checks every member against it\n"
                          "pack --beside records a FILE that ships beside the package (by its own name) in the\n"
                          "list as well; verify checks such a line against the file beside the package\n";

// Writes the problem, if there is one, and then the usage text, both to standard error, and
// answers exit status 2, which differs from the commands' own 0 and 1. An empty problem prints
// only the usage, as when no command is given at all.
int usage(const std::string& problem) {
    if (!problem.empty()) {
        std::fprintf(stderr, "zpack: %s\n", problem.c_str());
    }
    std::fputs(USAGE, stderr);
    return 2;
}

// Only plain decimal digits pass, so a sign, a space or a hex prefix fails the character check.
// Ten digits are the most UINT32_MAX needs, so strtoull stays well inside its 64-bit range, and a
// ten-digit value above the limit, such as 4294967296, is refused by the comparison. Leading zeros
// are accepted, and value is written only on success.
bool parseNumber(const std::string& text, std::uint32_t& value) {
    if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos || text.size() > 10) {
        return false;
    }
    const unsigned long long parsed = std::strtoull(text.c_str(), nullptr, 10);
    if (parsed > UINT32_MAX) {
        return false;
    }
    value = static_cast<std::uint32_t>(parsed);
    return true;
}

// One row per command: how many positional arguments it needs and which of the four valued or flag
// options it accepts. An option given to a command whose flag is false is reported as unknown for
// that command.
struct Command {
    const char* name;
    std::size_t arguments;
    bool compress;
    bool chunkSize;
    bool entrySize;
    bool beside;
    // Its arguments and its line of --help.
    const char* synopsis;
    const char* help;
};

// The rows also set the order of the commands in --help, and their names are all distinct, so at
// most one row matches a given name.
const Command COMMANDS[] = {
    {"create", 1, false, true, true, false, "PKG", "an empty package"},
    {"add", 3, true, true, false, false, "PKG NAME FILE", "add or replace one member (an empty NAME is refused)"},
    {"pack", 2, true, true, false, true, "DIR PKG", "a package of every file below DIR, with its digest list"},
    {"list", 1, false, false, false, false, "PKG", "one line per member: its name, size, stored size, flags and room"},
    {"cat", 2, false, false, false, false, "PKG NAME", "write one member to standard output"},
    {"extract", 2, false, false, false, false, "PKG DIR", "write every member into DIR"},
    {"rm", 2, false, false, false, false, "PKG NAME", "remove one member"},
    {"defrag", 1, false, false, false, false, "PKG", "close the gaps that removed and replaced members left"},
    {"verify", 1, false, false, false, false, "PKG", "check the layout and every member against the digest list"},
};

// Every option, with its line of --help: an option that is not here is unknown to every command.
const cli::OptionTable OPTIONS = {
    {"--compress", "", "add, pack: compress the members written"},
    {"--chunk-size", "N",
     "create, add, pack: the chunk size of the new package and the members written, 4096 "
     "to 16777216 (default 65536; add: the package's own)"},
    {"--entry-size", "N",
     "create: the size of an entry of the member table, 48 to 16777216 (default 48, 0 also means 48)"},
    {"--beside", "FILE",
     "pack: record FILE, which ships beside the package, in the digest list by its own name (again for more)"},
    {"--help", "", "print this help and exit (also -h and help)"},
};

// Builds the --help text from the same two tables that main checks against, so a new row in either
// table appears in the help with no other edit.
std::string help() {
    cli::OptionTable commands;
    for (const Command& command : COMMANDS) {
        commands.push_back({command.name, command.synopsis, command.help});
    }
    return "usage: zpack COMMAND ARGUMENT... [OPTION]...\n\n" +
           cli::wrapText("Makes, reads and checks zpack packages. pack, add and rm keep the package's digest list, "
                         "the member SHA256SUMS (the SHA-256 of every other member); verify checks every member "
                         "against it.") +
           "\n\ncommands:\n" + cli::optionLines(commands) + "\noptions:\n" + cli::optionLines(OPTIONS);
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        return usage("");
    }
    const std::string name = argv[1];
    // Help is recognised only as the first argument; after a command, -h is an ordinary positional
    // argument and --help is refused as an option that command does not take.
    if (name == "--help" || name == "-h" || name == "help") {
        std::fputs(help().c_str(), stdout);
        return 0;
    }
    const Command* command = nullptr;
    for (const Command& candidate : COMMANDS) {
        if (name == candidate.name) {
            command = &candidate;
        }
    }
    if (command == nullptr) {
        return usage("unknown command " + name);
    }

    // Set up only once a known command is found, before its options are read.
    zpacktool::takeLibraryReports();
    zpacktool::Options options;
    std::vector<std::string> arguments;
    for (int i = 2; i < argc; ++i) {
        const std::string arg = argv[i];
        // An option absent from OPTIONS is refused here; a listed option the command does not
        // accept falls through to the later branch, which gives the same message.
        if (arg.size() > 1 && arg.compare(0, 2, "--") == 0 && cli::findOption(OPTIONS, arg) == nullptr) {
            return usage("unknown option " + arg + " for " + name);
        }
        if (arg == "--compress" && command->compress) {
            options.compress = true;
        } else if (arg == "--beside" && command->beside) {
            // The next argument is taken as the file even when it begins with --; only an absent
            // or empty one is refused. Each repeat appends another file to options.beside, in
            // order.
            if (i + 1 >= argc || std::string(argv[i + 1]).empty()) {
                return usage("--beside needs a file");
            }
            options.beside.emplace_back(argv[++i]);
        } else if ((arg == "--chunk-size" && command->chunkSize) || (arg == "--entry-size" && command->entrySize)) {
            std::uint32_t value = 0;
            if (i + 1 >= argc || !parseNumber(argv[i + 1], value)) {
                return usage(arg + " needs a number");
            }
            // Skips the value just read, so it is not taken as a positional argument.
            ++i;
            // Sizes the package library would refuse to open or to write with are refused here.
            if (arg == "--chunk-size") {
                // The message states the range these limits are meant to enforce.
                if (value < zp::MIN_CHUNK_SIZE || value > zp::MAX_WRITE_CHUNK_SIZE) {
                    return usage("--chunk-size must be from 4096 to 16777216");
                }
                options.chunkSize = value;
            } else {
                // A value of 0 passes this check and is stored as 0, not as 48.
                if ((value != 0 && value < zp::FIXED_ENTRY_SIZE) || value > zp::MAX_WRITE_ENTRY_SIZE) {
                    return usage("--entry-size must be 0 or from 48 to 16777216");
                }
                options.entrySize = value;
            }
        } else if (arg.size() > 1 && arg.compare(0, 2, "--") == 0) {
            return usage("unknown option " + arg + " for " + name);
        } else {
            // Everything else keeps its order, including single-dash words and a lone dash.
            arguments.push_back(arg);
        }
    }
    // Arguments are counted only after the options are removed, so options may come before,
    // between or after them.
    if (arguments.size() != command->arguments) {
        return usage("wrong number of arguments for " + name);
    }

    const std::vector<std::string>& a = arguments;
    if (name == "create") {
        return zpacktool::createPackage(a[0], options);
    }
    if (name == "add") {
        return zpacktool::addMember(a[0], a[1], a[2], options);
    }
    if (name == "pack") {
        return zpacktool::packFolder(a[0], a[1], options);
    }
    if (name == "list") {
        return zpacktool::listMembers(a[0]);
    }
    if (name == "cat") {
        return zpacktool::catMember(a[0], a[1]);
    }
    if (name == "extract") {
        return zpacktool::extractAll(a[0], a[1]);
    }
    if (name == "rm") {
        return zpacktool::removeMember(a[0], a[1]);
    }
    if (name == "defrag") {
        return zpacktool::defragPackage(a[0]);
    }
    // Every other table name has been handled above, so the only command left here is verify.
    return zpacktool::verifyPackage(a[0]);
}
