/*
 * Turns the game's command line into HostOptions and fills the defaults the command line leaves
 * open. Each argument is first looked up in HOST_OPTIONS, which also feeds the help text, and is
 * then handled by its branch in parseHostOptions. Values that other libraries read later (server,
 * store answer, ad settings, kill point) are checked here by those libraries' own parsers, and
 * only the raw text is kept. After the loop, folders are made absolute, and the server and store
 * answer get their defaults. A help request returns before any default is filled.
 */
#include "HostOptions.h"

#include "kelno/ad/networks/SimulatedAdNetwork.h"
#include "kelno/channel/ServerSettings.h"
#include "kelno/core/KillPoint.h"
#include "kelno/pay/SandboxStore.h"

#include <pwd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <utility>
#include <vector>

namespace {

// The error_code overload answers false for a missing or unreadable path instead of throwing.
bool isFolder(const std::string& path) {
    std::error_code ignored;
    return std::filesystem::is_directory(path, ignored);
}

// The folder beside the executable wins over ../bundle. The second is canonicalised, so
// /opt/g/bin/../bundle becomes /opt/g/bundle. When neither is a folder, the beside path is
// returned all the same.
std::string defaultBundleFolder(const std::string& exeDir) {
    const std::string beside = exeDir + "/bundle";
    if (isFolder(beside)) {
        return beside;
    }
    const std::string built = exeDir + "/../bundle";
    if (isFolder(built)) {
        return std::filesystem::weakly_canonical(built).string();
    }
    return beside;
}

// Despite its name, this also checks level ids, milliseconds and hold frames. It accepts a whole
// decimal above 0 with nothing after it. Overflow sets errno and is rejected. strtoul still skips
// leading blanks and takes a '+', so " 5" and "+5" pass.
bool parseFrameCount(const char* text, unsigned long& frames) {
    // A leading '-' is refused here because strtoul would negate "-1" into a huge unsigned value
    // rather than fail.
    if (text == nullptr || *text == '\0' || *text == '-') {
        return false;
    }
    // Cleared so that an errno left by an earlier call is not read as overflow.
    errno = 0;
    char* end = nullptr;
    const unsigned long value = std::strtoul(text, &end, 10);
    if (errno != 0 || *end != '\0' || value == 0) {
        return false;
    }
    frames = value;
    return true;
}

// The size check keeps a lone "/" as it is: "/a//" becomes "/a", and "/" stays "/".
std::string withoutTrailingSlash(std::string path) {
    while (path.size() > 1 && path.back() == '/') {
        path.pop_back();
    }
    return path;
}

// The path up to and including its last ".." component, and the rest; "" and the path when it has
// none.
std::pair<std::filesystem::path, std::filesystem::path> splitAtLastParent(const std::filesystem::path& path) {
    // Traced for "/x/a/../b/c": tail grows to "/x/a/.." and is moved into head at the "..". Tail
    // then collects "b/c", so the answer is {"/x/a/..", "b/c"}.
    std::filesystem::path head;
    std::filesystem::path tail;
    for (const std::filesystem::path& part : path) {
        tail /= part;
        if (part == "..") {
            head /= tail;
            tail.clear();
        }
    }
    return {head, tail};
}

// Folders are kept absolute: paths made from them (the sound copies the audio engine plays, most
// of all) must not depend on the working folder or be taken for names below the bundle. A ".." is
// resolved as the system resolves it, from the folder it follows (after a symbolic link, the
// link's target's parent), not by taking text away: the part of the path up to its last ".." is
// resolved on disk, and the rest, which holds no "..", is kept as it is written (a link there stays
// a link, so that the game notices it pointed elsewhere while it runs).
std::string absoluteFolder(const std::string& path) {
    std::error_code error;
    const std::filesystem::path absolute = std::filesystem::absolute(path, error);
    // When the working folder cannot be found, the path is kept as written, only without trailing
    // slashes.
    if (error) {
        return withoutTrailingSlash(path);
    }
    const auto [head, tail] = splitAtLastParent(absolute);
    // With no "..", only lexical clean-up is done ("." parts and doubled slashes). Symbolic links
    // are left as written.
    if (head.empty()) {
        return withoutTrailingSlash(absolute.lexically_normal().string());
    }
    // weakly_canonical resolves the existing prefix on disk, following links, and keeps any part
    // that does not exist yet as it stands.
    const std::filesystem::path resolved = std::filesystem::weakly_canonical(head, error);
    // A path that cannot be resolved here (a folder it passes cannot be read) is left to the system.
    return withoutTrailingSlash(error ? absolute.string() : (resolved / tail).lexically_normal().string());
}

// The home folder in the system's account entry of the real user; "" when there is none.
std::string accountHome() {
    // sysconf answers -1 when the system gives no size, so 16384 bytes is the starting buffer.
    long size = sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buffer(static_cast<std::size_t>(size > 0 ? size : 16384));
    passwd entry{};
    passwd* found = nullptr;
    // ERANGE means the entry did not fit: the buffer doubles, up to 1 MiB. Any other error, or no
    // entry for the uid, leaves found null and gives "".
    while (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == ERANGE && buffer.size() < (1u << 20)) {
        buffer.resize(buffer.size() * 2);
    }
    return found != nullptr && found->pw_dir != nullptr ? std::string(found->pw_dir) : std::string();
}

// Only text starting with '/' counts, so unset, empty or relative environment values are passed
// over.
bool isAbsolute(const char* path) {
    return path != nullptr && path[0] == '/';
}

// Every option of the command line, in the order of the usage line, with its line of --help: the
// parser knows no option that is not here.
const cli::OptionTable HOST_OPTIONS = {
    {"--bundle", "DIR",
     "the resource folder, checked at each start (default: bundle/ beside the executable, else ../bundle/)"},
    {"--writable", "DIR",
     "the player's saved data, locked while the game runs (default: $XDG_DATA_HOME/tdgame, "
     "else ~/.local/share/tdgame)"},
    {"--headless", "", "no window and no sound, same loop (paced like a window unless --frames is given)"},
    {"--frames", "N", "end after N frames of 1/60 s each (headless: as fast as they run)"},
    {"--ipad", "", "a tablet screen: 960 x 640, exact fit"},
    {"--screenshot", "FILE", "write the last frame to a PNG file before exit (needs a window)"},
    {"--server", "HOST[:PORT]",
     "the maker's servers (default: $TDGAME_SERVER, else none: no request leaves the machine)"},
    {"--store", "ANSWER",
     "how the sandbox store answers purchases: ask (default with a window), bought (default "
     "headless), cancelled, failed, no_product, request_error"},
    {"--ads", "SETTINGS", "the simulated ad networks: fill=N,delay=S,failure=N,video=S,close=S (any of them)"},
    {"--level", "ID", "open that level's battle instead of the logo screen"},
    {"--screen", "ID", "open that screen instead of the logo: 1 main menu, 2 chapter pictures, 3 level choice"},
    {"--chapter-intro", "", "switch the level choice's chapter unlock on (off in the game)"},
    {"--input", "FILE", "replay timed input: taps, drags, the back key, typed text"},
    {"--report", "", "print at exit the screen, its layers, the battle and every saved value"},
    {"--kill-at", "POINT[@N]", "a test hook: end with SIGKILL when the game passes POINT (its N-th passing)"},
    {"--exit-race", "MS", "a test hook: workers start MS ms late, the exit lingers MS ms (1 to 10000)"},
    {"--hold-at", "N", "a test hook: the main thread stops for good at frame N, as a stuck display driver would"},
    {"--help", "", "print this help and exit (also -h)"},
};

} // namespace

const cli::OptionTable& hostOptionTable() {
    return HOST_OPTIONS;
}

std::string hostHelp() {
    return cli::helpText(hostUsage(),
                         "A 2D tower-defence game. The README and docs/player-data.md say more of each option.",
                         HOST_OPTIONS);
}

const char* hostUsage() {
    return "usage: tdgame [--bundle DIR] [--writable DIR] [--headless] [--frames N] [--ipad] "
           "[--screenshot FILE] [--server HOST[:PORT]] [--store ANSWER] [--ads SETTINGS] [--level ID] [--screen ID] "
           "[--chapter-intro] [--input FILE] [--report] [--kill-at POINT[@N]] [--exit-race MS] [--hold-at N] "
           "[--help]";
}

// XDG_DATA_HOME is used when absolute. Otherwise HOME is used when absolute, and only then is
// homeOfAccount called. If none of them gives an absolute folder, the answer is "". For example,
// XDG_DATA_HOME="/d/" gives "/d/tdgame".
std::string writableFolderFrom(const char* xdgDataHome, const char* home,
                               const std::function<std::string()>& homeOfAccount) {
    if (isAbsolute(xdgDataHome)) {
        return withoutTrailingSlash(xdgDataHome) + "/tdgame";
    }
    std::string folder = isAbsolute(home) ? std::string(home) : homeOfAccount();
    if (!isAbsolute(folder.c_str())) {
        return std::string();
    }
    folder = withoutTrailingSlash(folder);
    // A home of "/" would otherwise give "//.local/share/tdgame"; it gives "/.local/share/tdgame"
    // instead.
    return (folder == "/" ? std::string() : folder) + "/.local/share/tdgame";
}

std::string defaultWritableFolder() {
    return writableFolderFrom(std::getenv("XDG_DATA_HOME"), std::getenv("HOME"), accountHome);
}

ParseResult parseHostOptions(int argc, char** argv, const std::string& exeDir, HostOptions& options,
                             std::string& error) {
    // Arguments are handled in order. A repeated value option keeps its last value, and a repeated
    // flag stays set.
    for (int i = 1; i < argc; ++i) {
        const std::string option = argv[i];
        // "-h" is looked up as "--help". The table lookup rejects unknown options before any value
        // is read. The final else catches an option that is in the table but has no branch here.
        if (cli::findOption(HOST_OPTIONS, option == "-h" ? "--help" : option) == nullptr) {
            error = "unknown option \"" + option + "\"";
            return ParseResult::Error;
        }
        // Consumes the next argument and advances i past it, so the value is not read as an
        // option. An empty value is refused, but a value such as "--headless" is taken as it is:
        // "--bundle --headless" sets bundle to "--headless".
        auto value = [&](std::string& out) {
            if (i + 1 >= argc || argv[i + 1][0] == '\0') {
                error = option + " needs a value";
                return false;
            }
            out = argv[++i];
            return true;
        };
        if (option == "--help" || option == "-h") {
            options.help = true;
        } else if (option == "--headless") {
            options.headless = true;
        } else if (option == "--ipad") {
            options.ipad = true;
        } else if (option == "--bundle") {
            if (!value(options.bundle)) {
                return ParseResult::Error;
            }
        } else if (option == "--writable") {
            if (!value(options.writable)) {
                return ParseResult::Error;
            }
        } else if (option == "--report") {
            options.report = true;
        } else if (option == "--input") {
            if (!value(options.input)) {
                return ParseResult::Error;
            }
        } else if (option == "--screenshot") {
            if (!value(options.screenshot)) {
                return ParseResult::Error;
            }
        } else if (option == "--server") {
            if (!value(options.server)) {
                return ParseResult::Error;
            }
            // Only the text is kept. It is checked now so that a bad server ends the parse with a
            // message.
            if (!kelno::ServerSettings::isValidServer(options.server)) {
                error = "--server needs HOST or HOST:PORT, not \"" + options.server + "\"";
                return ParseResult::Error;
            }
        } else if (option == "--store") {
            // The parsed answer is only a check; options.store keeps the text.
            kelno::pay::SandboxStore::Answer answer;
            if (!value(options.store)) {
                return ParseResult::Error;
            }
            if (!kelno::pay::SandboxStore::parseAnswer(options.store, answer)) {
                error = "--store needs ask, bought, cancelled, failed, no_product or request_error, not \"" +
                        options.store + "\"";
                return ParseResult::Error;
            }
        } else if (option == "--level") {
            std::string id;
            if (!value(id)) {
                return ParseResult::Error;
            }
            unsigned long level = 0;
            // A level id must be a whole number from 1 to 100000, which fits in the int it is
            // stored as.
            if (!parseFrameCount(id.c_str(), level) || level > 100000) {
                error = "--level needs a level id such as 101, not \"" + id + "\"";
                return ParseResult::Error;
            }
            options.level = static_cast<int>(level);
        } else if (option == "--screen") {
            std::string id;
            if (!value(id)) {
                return ParseResult::Error;
            }
            if (id != "1" && id != "2" && id != "3") {
                error = "--screen needs 1 (main menu), 2 (chapter pictures) or 3 (level choice), not \"" + id + "\"";
                return ParseResult::Error;
            }
            // The three accepted ids are single digits, so this gives 1, 2 or 3.
            options.screen = id[0] - '0';
        } else if (option == "--kill-at") {
            if (!value(options.killAt)) {
                return ParseResult::Error;
            }
            std::string point;
            long passing = 1;
            // Point and passing are parsed only to check the text and are then dropped.
            if (!kelno::parseKillPoint(options.killAt, point, passing)) {
                error = "--kill-at needs POINT or POINT@N (N from 1), not \"" + options.killAt + "\"";
                return ParseResult::Error;
            }
        } else if (option == "--exit-race") {
            std::string millis;
            if (!value(millis)) {
                return ParseResult::Error;
            }
            unsigned long parsed = 0;
            // parseFrameCount already refuses 0, so the accepted range is 1 to 10000 ms.
            if (!parseFrameCount(millis.c_str(), parsed) || parsed > 10000) {
                error = "--exit-race needs milliseconds from 1 to 10000, not \"" + millis + "\"";
                return ParseResult::Error;
            }
            options.exitRaceMillis = static_cast<long>(parsed);
        } else if (option == "--hold-at") {
            std::string frame;
            if (!value(frame)) {
                return ParseResult::Error;
            }
            if (!parseFrameCount(frame.c_str(), options.holdAtFrame) || options.holdAtFrame == 0) {
                error = "--hold-at needs a frame number from 1, not \"" + frame + "\"";
                return ParseResult::Error;
            }
        } else if (option == "--chapter-intro") {
            options.chapterIntro = true;
        } else if (option == "--ads") {
            // The settings are parsed only to check them; the raw string is what options.ads
            // keeps.
            kelno::ad::NetworkSettings settings;
            if (!value(options.ads)) {
                return ParseResult::Error;
            }
            if (!kelno::ad::NetworkSettings::parse(options.ads, settings)) {
                error =
                    "--ads needs fill=N,delay=S,failure=N,video=S,close=S (any of them), not \"" + options.ads + "\"";
                return ParseResult::Error;
            }
        } else if (option == "--frames") {
            std::string count;
            if (!value(count)) {
                return ParseResult::Error;
            }
            if (!parseFrameCount(count.c_str(), options.frames)) {
                error = "--frames needs a whole number above 0, not \"" + count + "\"";
                return ParseResult::Error;
            }
        } else {
            error = "unknown option \"" + option + "\"";
            return ParseResult::Error;
        }
    }
    // Help returns before defaults: the bundle and writable folders stay as given, and no
    // environment variable is read.
    if (options.help) {
        return ParseResult::Help;
    }
    // The bundle is always made absolute, whether given or defaulted.
    options.bundle = absoluteFolder(options.bundle.empty() ? defaultBundleFolder(exeDir) : options.bundle);
    if (options.writable.empty()) {
        options.writable = defaultWritableFolder();
    }
    // writable stays "" when no absolute home folder could be found, and is then left untouched.
    if (!options.writable.empty()) {
        options.writable = absoluteFolder(options.writable);
    }
    if (options.server.empty()) {
        // TDGAME_SERVER is read only when --server was not given. A value that is not a valid
        // server is ignored without an error, which leaves server empty.
        const char* fromEnvironment = std::getenv("TDGAME_SERVER");
        if (fromEnvironment != nullptr && kelno::ServerSettings::isValidServer(fromEnvironment)) {
            options.server = fromEnvironment;
        }
    }
    if (options.store.empty()) {
        // A headless run cannot answer a prompt, so its default answer is bought, as the option's
        // help line says.
        options.store = options.headless ? "bought" : "ask";
    }
    return ParseResult::Run;
}
