// The desktop host: its command line, the device answers and the push stand-in.
#include "DeviceHelpers.h"
#include "HostOptions.h"
#include "LinuxHost.h"
#include "PushService.h"
#include "TestSupport.h"

#include "kelno/stats/DataTJ.h"

#include <gtest/gtest.h>

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <initializer_list>

namespace {

// Builds an argv-style array for parseHostOptions: element 0 is the program name "tdgame", so the
// parser reads the given items from index 1 on. The pointers are borrowed, not copied, so every
// string must outlive the Arguments object.
class Arguments {
public:
    Arguments(std::initializer_list<const char*> items) {
        // The const_cast only matches the char** the parser takes. The strings are literals or
        // strings the caller keeps.
        m_items.push_back(const_cast<char*>("tdgame"));
        for (const char* item : items) {
            m_items.push_back(const_cast<char*>(item));
        }
    }
    // Includes the program name, so an empty list gives 1.
    int count() const { return static_cast<int>(m_items.size()); }
    // Points into m_items. It stays valid while this object lives and nothing more is pushed.
    char** values() { return m_items.data(); }

private:
    std::vector<char*> m_items;
};

// Runs the parser on the given items as one command line. exeDir stands for the executable's
// folder, which the bundle lookup starts from. Results come back through options and error.
ParseResult parse(std::initializer_list<const char*> items, HostOptions& options, std::string& error,
                  const std::string& exeDir = "/nowhere") {
    Arguments arguments(items);
    return parseHostOptions(arguments.count(), arguments.values(), exeDir, options, error);
}

// Reuses one HostOptions across several calls, checking after each call only the fields that call
// names. "/b/" comes back as "/b", because trailing slashes are dropped. "600" reads into an
// unsigned frame count.
TEST(HostOptions, EveryOption) {
    HostOptions options;
    std::string error;
    ASSERT_EQ(parse({"--bundle", "/b/", "--writable", "/w", "--headless", "--frames", "600", "--ipad", "--screenshot",
                     "/tmp/s.png", "--input", "walk.txt", "--report"},
                    options, error),
              ParseResult::Run);
    EXPECT_EQ(options.input, "walk.txt");
    EXPECT_TRUE(options.report);
    EXPECT_EQ(options.bundle, "/b");
    EXPECT_EQ(options.writable, "/w");
    EXPECT_TRUE(options.headless);
    EXPECT_EQ(options.frames, 600u);
    EXPECT_TRUE(options.ipad);
    EXPECT_EQ(options.screenshot, "/tmp/s.png");
    EXPECT_EQ(options.level, 0) << "the logo screen unless a level is named";
    ASSERT_EQ(parse({"--level", "207"}, options, error), ParseResult::Run);
    EXPECT_EQ(options.level, 207);
    EXPECT_EQ(options.screen, 0);
    EXPECT_FALSE(options.chapterIntro);
    ASSERT_EQ(parse({"--screen", "2", "--chapter-intro"}, options, error), ParseResult::Run);
    EXPECT_EQ(options.screen, 2);
    EXPECT_TRUE(options.chapterIntro);
    // The kill-at value has the form name@count.
    EXPECT_TRUE(options.killAt.empty());
    ASSERT_EQ(parse({"--kill-at", "store-bought@2"}, options, error), ParseResult::Run);
    EXPECT_EQ(options.killAt, "store-bought@2");
    EXPECT_EQ(options.exitRaceMillis, 0);
    ASSERT_EQ(parse({"--exit-race", "300"}, options, error), ParseResult::Run);
    EXPECT_EQ(options.exitRaceMillis, 300);
}

// Each list must be refused with a non-empty message. The lists cover a missing value, zero or
// negative counts, trailing junk ("12x", "1o1", "1s"), values outside a range, and unknown words.
// For example, screen 2 and exit-race 300 pass elsewhere, while screen 0, 4 and 22 and exit-race 0
// and 10001 fail here.
TEST(HostOptions, BadOptionsAreNamed) {
    const std::initializer_list<const char*> bad[] = {
        {"--frames"},
        {"--frames", "0"},
        {"--frames", "-3"},
        {"--frames", "12x"},
        {"--bundle"},
        {"--fast"},
        {"x"},
        {"--server", "host/path"},
        {"--server", "a:b"},
        {"--store", "maybe"},
        {"--store"},
        {"--level"},
        {"--level", "0"},
        {"--level", "-101"},
        {"--level", "1o1"},
        {"--level", "999999"},
        {"--screen"},
        {"--screen", "4"},
        {"--screen", "0"},
        {"--screen", "22"},
        {"--input"},
        {"--kill-at"},
        {"--kill-at", "@2"},
        {"--kill-at", "spin-paid@"},
        {"--kill-at", "spin-paid@0"},
        {"--kill-at", "spin-paid@2x"},
        {"--exit-race"},
        {"--exit-race", "0"},
        {"--exit-race", "10001"},
        {"--exit-race", "1s"},
    };
    for (const auto& items : bad) {
        HostOptions options;
        std::string error;
        // The first item names the failing case in the output.
        EXPECT_EQ(parse(items, options, error), ParseResult::Error) << *items.begin();
        EXPECT_FALSE(error.empty());
    }
    HostOptions options;
    std::string error;
    // "--help" gives Help even when other valid options come before it.
    EXPECT_EQ(parse({"--headless", "--help"}, options, error), ParseResult::Help);
    EXPECT_NE(std::string(hostUsage()).find("--screenshot FILE"), std::string::npos);
}

// The help is the parser's table: each option it lists is one the parser reads (given alone, it runs,
// asks for help or names what its value lacks, never "unknown").
TEST(HostOptions, EveryOptionOfTheHelpIsRead) {
    // Gives each option name from the parser's own table alone, with no value. The result is
    // ignored: a missing value may give Error, and that is fine. Only an "unknown option" message
    // would show the help and the parser disagree.
    for (const cli::Option& option : hostOptionTable()) {
        HostOptions options;
        std::string error;
        parse({option.name}, options, error);
        EXPECT_EQ(error.find("unknown option"), std::string::npos) << option.name << ": " << error;
    }
}

// TDGAME_SERVER is saved, changed for each case, and put back at the end. Without "--headless" the
// store defaults to "ask"; with it, to "bought". A "--server" option overrides the environment. A
// malformed environment value is dropped silently and parsing still gives Run.
TEST(HostOptions, TheOnlineSettingsAndTheirDefaults) {
    const char* saved = std::getenv("TDGAME_SERVER");
    // The value is copied because the pointer getenv returns may not survive the setenv and
    // unsetenv calls below.
    const std::string kept = saved != nullptr ? saved : "";
    unsetenv("TDGAME_SERVER");
    struct Case {
        std::initializer_list<const char*> items;
        const char* environment;
        std::string server;
        std::string store;
    };
    const Case cases[] = {
        {{}, nullptr, "", "ask"},
        {{"--headless"}, nullptr, "", "bought"},
        {{"--server", "127.0.0.1:8080", "--store", "cancelled"}, nullptr, "127.0.0.1:8080", "cancelled"},
        {{}, "kelno.example", "kelno.example", "ask"},
        {{"--server", "other.example"}, "kelno.example", "other.example", "ask"},
        // A setting of the wrong shape in the environment is not taken.
        {{}, "bad/host", "", "ask"},
    };
    for (const Case& c : cases) {
        // Each case sets or clears the variable itself, so no case inherits the previous one's
        // environment.
        if (c.environment != nullptr) {
            setenv("TDGAME_SERVER", c.environment, 1);
        } else {
            unsetenv("TDGAME_SERVER");
        }
        HostOptions options;
        std::string error;
        ASSERT_EQ(parse(c.items, options, error), ParseResult::Run) << error;
        EXPECT_EQ(options.server, c.server);
        EXPECT_EQ(options.store, c.store);
    }
    if (saved != nullptr) {
        setenv("TDGAME_SERVER", kept.c_str(), 1);
    } else {
        unsetenv("TDGAME_SERVER");
    }
}

// Relative folders are made absolute at once, from the folder the game was started in.
TEST(HostOptions, RelativeFoldersBecomeAbsolute) {
    // Expected paths are built from the current working folder. For example, "./a/../b/" becomes
    // here/b, with the "." and ".." steps and the trailing slash removed.
    const std::filesystem::path here = std::filesystem::current_path();
    struct Case {
        const char* given;
        std::filesystem::path expected;
    };
    const Case cases[] = {{"saves", here / "saves"}, {"./a/../b/", here / "b"}, {"/abs/dir/", "/abs/dir"}};
    for (const Case& c : cases) {
        HostOptions options;
        std::string error;
        ASSERT_EQ(parse({"--bundle", c.given, "--writable", c.given}, options, error), ParseResult::Run) << c.given;
        EXPECT_EQ(options.bundle, c.expected.string()) << c.given;
        EXPECT_EQ(options.writable, c.expected.string()) << c.given;
    }
}

// With exeDir at root/proj.linux and no bundle folder inside it, the bundle is root/bundle, the
// one beside the executable's folder. Once proj.linux/bundle exists, that one wins.
TEST(HostOptions, TheBundleIsBesideTheExecutableElseWhereTheBuildPutsIt) {
    const std::filesystem::path root = std::filesystem::temp_directory_path() / "host-test-bundle";
    // Clears any tree left by an earlier run. A leftover proj.linux/bundle would make the first
    // check find the second answer.
    std::filesystem::remove_all(root);
    std::filesystem::create_directories(root / "proj.linux");
    std::filesystem::create_directories(root / "bundle");
    HostOptions options;
    std::string error;
    ASSERT_EQ(parse({}, options, error, (root / "proj.linux").string()), ParseResult::Run);
    EXPECT_EQ(options.bundle, (root / "bundle").string());
    std::filesystem::create_directories(root / "proj.linux" / "bundle");
    HostOptions beside;
    ASSERT_EQ(parse({}, beside, error, (root / "proj.linux").string()), ParseResult::Run);
    EXPECT_EQ(beside.bundle, (root / "proj.linux" / "bundle").string());
    std::filesystem::remove_all(root);
}

// An environment variable set (or unset) for one scope, as it was afterwards.
class ScopedVariable {
public:
    // Records whether the variable was set, and to what, before setting it to value. A null value
    // unsets it.
    ScopedVariable(const char* name, const char* value) : m_name(name) {
        const char* before = std::getenv(name);
        m_had = before != nullptr;
        // Copied because a later setenv may invalidate getenv's pointer.
        m_before = m_had ? before : "";
        if (value != nullptr) {
            setenv(name, value, 1);
        } else {
            unsetenv(name);
        }
    }
    // Restores the earlier state: the old value if there was one, otherwise unset.
    ~ScopedVariable() {
        if (m_had) {
            setenv(m_name.c_str(), m_before.c_str(), 1);
        } else {
            unsetenv(m_name.c_str());
        }
    }
    // Not copyable, so each restore runs exactly once.
    ScopedVariable(const ScopedVariable&) = delete;
    ScopedVariable& operator=(const ScopedVariable&) = delete;

private:
    std::string m_name;
    bool m_had = false;
    std::string m_before;
};

// The desktop's base-directory rules: a data home that is not an absolute path is ignored (it would
// name another folder from each working folder), and without a usable HOME the account's home
// folder is taken; with no home at all there is no default (never a shared folder such as /tmp).
TEST(HostOptions, TheWritableFolderFollowsTheBaseDirectoryRules) {
    // writableFolderFrom takes the data-home variable, HOME, and a lookup for the account's home
    // folder. Tracing the cases: an absolute data home gives <datahome>/tdgame. A missing, empty
    // or relative data home falls back to HOME/.local/share/tdgame. A missing, empty or relative
    // HOME falls back to the account folder. HOME "/" gives "/.local/share/tdgame". If neither
    // HOME nor the account folder is absolute, the result is "".
    struct Case {
        const char* xdg;
        const char* home;
        const char* account; // the home folder in the account entry
        const char* expected;
    };
    const Case cases[] = {
        {"/data/", "/home/player", "/home/entry", "/data/tdgame"},
        {"/data", nullptr, "", "/data/tdgame"},
        {"", "/home/player", "/home/entry", "/home/player/.local/share/tdgame"},
        {nullptr, "/home/player/", "/home/entry", "/home/player/.local/share/tdgame"},
        {"data", "/home/player", "/home/entry", "/home/player/.local/share/tdgame"},
        {"./data", "/home/player", "/home/entry", "/home/player/.local/share/tdgame"},
        {"~/data", "/home/player", "/home/entry", "/home/player/.local/share/tdgame"},
        {nullptr, nullptr, "/home/entry", "/home/entry/.local/share/tdgame"},
        {"data", "", "/home/entry", "/home/entry/.local/share/tdgame"},
        {nullptr, "player", "/home/entry", "/home/entry/.local/share/tdgame"},
        {nullptr, "/", "/home/entry", "/.local/share/tdgame"},
        {nullptr, nullptr, "", ""},
        {nullptr, "", "entry", ""},
        {"data", nullptr, "", ""},
    };
    for (const Case& c : cases) {
        // The account lookup is passed in as a lambda, so each case supplies its own account entry
        // instead of the system's.
        const std::string folder = writableFolderFrom(c.xdg, c.home, [&c]() { return std::string(c.account); });
        EXPECT_EQ(folder, c.expected) << (c.xdg ? c.xdg : "(unset)") << " " << (c.home ? c.home : "(unset)") << " "
                                      << c.account;
    }
}

// Without HOME the game's default folder is below the home folder of the system's account entry,
// whichever folder it is started from; a relative data home changes nothing.
TEST(HostOptions, WithoutHomeTheAccountsHomeFolderIsTaken) {
    // Reads the real account entry for this user. The test is skipped when that entry has no
    // absolute home folder, since the expected path cannot be built.
    passwd* entry = getpwuid(getuid());
    if (entry == nullptr || entry->pw_dir == nullptr || entry->pw_dir[0] != '/') {
        GTEST_SKIP() << "this user has no home folder in the account entries";
    }
    // Normalized, so the comparison is with the form the parser keeps.
    const std::string expected = (std::filesystem::path(entry->pw_dir) / ".local/share/tdgame").lexically_normal();
    // HOME is unset and the data home made relative only for this test. The destructors restore
    // both.
    ScopedVariable home("HOME", nullptr);
    ScopedVariable xdg("XDG_DATA_HOME", "data");
    const std::filesystem::path here = std::filesystem::current_path();
    // Parses from two different working folders to show the result does not depend on where the
    // game starts.
    for (const std::filesystem::path& from : {here, std::filesystem::temp_directory_path()}) {
        std::filesystem::current_path(from);
        HostOptions options;
        std::string error;
        ASSERT_EQ(parse({}, options, error), ParseResult::Run) << error;
        EXPECT_EQ(options.writable, expected) << "started from " << from;
    }
    // Returns to the starting folder so later tests resolve relative paths as before.
    std::filesystem::current_path(here);
}

// A ".." is resolved as the system resolves it: after a symbolic link it leads to the parent of the
// link's target, so the game opens the folder the path names, whether it is there yet or not.
TEST(HostOptions, AParentAfterALinkIsTheLinkTargetsParent) {
    testsupport::TempDir temp;
    const std::filesystem::path root = temp.path();
    std::filesystem::create_directories(root / "deep" / "inside");
    std::filesystem::create_directories(root / "deep" / "kept");
    std::filesystem::create_directories(root / "kept");
    // P is a link to deep/inside, so the system reads P/.. as deep, not root. "P/../kept"
    // therefore names deep/kept, while a textual collapse would name root/kept.
    std::filesystem::create_symlink(root / "deep" / "inside", root / "P");
    const std::string cases[] = {"P/../kept",         "P/../w",           "P/../w2/", "P/./../w3",
                                 "kept/../P/../kept", "P/../inside/../w5"};
    for (const std::string& given : cases) {
        const std::string path = (root / given).string();
        HostOptions options;
        std::string error;
        ASSERT_EQ(parse({"--writable", path.c_str(), "--bundle", path.c_str()}, options, error), ParseResult::Run)
            << error;
        // Both folder options go through the same resolution.
        EXPECT_EQ(options.bundle, options.writable) << given;
        // The game makes its folder by the path it kept: the path as given must name that folder.
        std::filesystem::create_directories(options.writable);
        std::error_code failed;
        // equivalent resolves links as the kernel does and needs both paths to exist, which is why
        // the folder is made first. A result that collapsed P/.. by text would name a different
        // folder.
        EXPECT_TRUE(std::filesystem::equivalent(options.writable, path, failed))
            << given << " became " << options.writable << " " << failed.message();
    }
    // root/w would only appear if "P/../w" had been collapsed by text. Resolved through the link,
    // it is made as deep/w.
    EXPECT_FALSE(std::filesystem::exists(root / "w")) << "a folder that no path given names was made";
}

// The device model is global state. "Linux" is not an iPad; an "iPad" model is, and so is an empty
// model. The model is set back to "Linux" so later tests see the usual value.
TEST(DeviceHelpers, ATabletIsAnIPadAndSoIsADeviceWithoutAModel) {
    LinuxHost::setDeviceModel("Linux");
    EXPECT_FALSE(deviceIsIPad());
    LinuxHost::setDeviceModel("iPad7,3");
    EXPECT_TRUE(deviceIsIPad());
    LinuxHost::setDeviceModel("");
    EXPECT_TRUE(deviceIsIPad());
    LinuxHost::setDeviceModel("Linux");
}

TEST(PushService, ANotificationWithAFetchHandlerOnlyReportsTheClick) {
    std::vector<kelno::tj::Record> records;
    // Every statistics record is collected into records.
    kelno::tj::setSink([&](const kelno::tj::Record& record) { records.push_back(record); });
    PushService push;
    // Of the three calls, only the notification with a fetch handler should produce a record, so
    // exactly one is expected.
    push.onRemoteNotificationWithFetch();
    push.onRemoteNotification("{aps}");
    push.requestPermission();
    // The sink is cleared before the assertions, so a failing ASSERT cannot leave it pointing at
    // the local vector.
    kelno::tj::setSink(nullptr);
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].id, "push_click");
    EXPECT_EQ(records[0].label, "push");
}

} // namespace

namespace {

// Captures standard output around registration. The key's text must not appear, but the log must
// say a key was used. An empty key must log "without an api key" instead.
TEST(PushService, TheApiKeyNeverReachesTheLog) {
    PushService push;
    testing::internal::CaptureStdout();
    push.registerWithLaunchOptions("k3y-0f-the-push-account", "");
    const std::string withKey = testing::internal::GetCapturedStdout();
    EXPECT_EQ(withKey.find("k3y-0f-the-push-account"), std::string::npos);
    EXPECT_NE(withKey.find("push service registered"), std::string::npos);
    EXPECT_NE(withKey.find("with its api key"), std::string::npos);
    testing::internal::CaptureStdout();
    push.registerWithLaunchOptions("", "");
    EXPECT_NE(testing::internal::GetCapturedStdout().find("without an api key"), std::string::npos);
}

} // namespace
