// The lock of a player's folder: one holder at a time, whatever becomes of the files in the folder,
// released with its holder however it ends, never inherited by a program the holder starts, and a
// refused taker changes nothing; the holder's note never goes into a file that is there; a folder that
// cannot be written, or read, is not taken.
#include "TestSupport.h"

#include "kelno/core/FolderLock.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

using kelno::FolderLock;
using testsupport::fileExists;
using testsupport::readFile;
using testsupport::TempDir;
using testsupport::writeFile;

namespace {

// A child process that takes the folder's lock, says so through the pipe, then waits to be killed.
pid_t childHolding(const std::string& folder) {
    int ready[2];
    if (::pipe(ready) != 0) {
        return -1;
    }
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(ready[0]);
        FolderLock lock;
        std::string problem;
        const char answer = lock.take(folder, problem) == FolderLock::Result::Taken ? 'y' : 'n';
        if (::write(ready[1], &answer, 1) != 1) {
            ::_exit(1);
        }
        for (;;) {
            ::pause();
        }
    }
    ::close(ready[1]);
    char answer = 'n';
    const bool told = ::read(ready[0], &answer, 1) == 1;
    ::close(ready[0]);
    if (!told || answer != 'y') {
        ::kill(child, SIGKILL);
        ::waitpid(child, nullptr, 0);
        return -1;
    }
    return child;
}

FolderLock::Result tryTake(const std::string& folder, std::string* problem = nullptr) {
    FolderLock lock;
    std::string text;
    const FolderLock::Result result = lock.take(folder, text);
    if (problem != nullptr) {
        *problem = text;
    }
    return result;
}

} // namespace

TEST(FolderLock, OneHolderAtATimeUntilReleased) {
    TempDir folder;
    FolderLock first;
    std::string problem;
    ASSERT_EQ(first.take(folder.path(), problem), FolderLock::Result::Taken);
    EXPECT_TRUE(first.isHeld());
    // A second open of the lock file, even in the same process, is refused while the first holds.
    EXPECT_EQ(tryTake(folder.path(), &problem), FolderLock::Result::InUse);
    EXPECT_NE(problem.find("process " + std::to_string(::getpid())), std::string::npos) << problem;
    first.release();
    EXPECT_FALSE(first.isHeld());
    EXPECT_EQ(tryTake(folder.path()), FolderLock::Result::Taken);
}

TEST(FolderLock, ARefusedTakerChangesNothingInTheFolder) {
    TempDir folder;
    FolderLock first;
    std::string problem;
    ASSERT_EQ(first.take(folder.path(), problem), FolderLock::Result::Taken);
    const std::string held = testsupport::readFile(FolderLock::pathIn(folder.path()));
    EXPECT_EQ(held, std::to_string(::getpid()) + "\n");
    EXPECT_EQ(tryTake(folder.path()), FolderLock::Result::InUse);
    EXPECT_EQ(testsupport::readFile(FolderLock::pathIn(folder.path())), held);
}

TEST(FolderLock, AKilledHolderLeavesTheFolderFree) {
    TempDir folder;
    const pid_t holder = childHolding(folder.path());
    ASSERT_GT(holder, 0);
    std::string problem;
    EXPECT_EQ(tryTake(folder.path(), &problem), FolderLock::Result::InUse);
    EXPECT_NE(problem.find("process " + std::to_string(holder)), std::string::npos) << problem;
    ::kill(holder, SIGKILL);
    ::waitpid(holder, nullptr, 0);
    EXPECT_EQ(tryTake(folder.path()), FolderLock::Result::Taken);
}

TEST(FolderLock, AProgramTheHolderStartsDoesNotKeepTheLock) {
    TempDir folder;
    auto lock = std::make_unique<FolderLock>();
    std::string problem;
    ASSERT_EQ(lock->take(folder.path(), problem), FolderLock::Result::Taken);
    // A started program (here one that outlives the holder's lock) inherits every descriptor that is
    // not closed on exec. The pipe, closed on exec too, tells when the program has started.
    int execed[2];
    ASSERT_EQ(::pipe2(execed, O_CLOEXEC), 0);
    const pid_t started = ::fork();
    if (started == 0) {
        ::execl("/bin/sleep", "sleep", "30", static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ASSERT_GT(started, 0);
    ::close(execed[1]);
    char unused = 0;
    EXPECT_EQ(::read(execed[0], &unused, 1), 0);
    ::close(execed[0]);
    lock.reset();
    const FolderLock::Result afterRelease = tryTake(folder.path());
    ::kill(started, SIGKILL);
    ::waitpid(started, nullptr, 0);
    EXPECT_EQ(afterRelease, FolderLock::Result::Taken);
}

TEST(FolderLock, AFolderThatIsNotThereFails) {
    TempDir folder;
    std::string problem;
    EXPECT_EQ(tryTake(folder.file("missing/deeper"), &problem), FolderLock::Result::Failed);
    EXPECT_NE(problem.find(folder.file("missing/deeper")), std::string::npos) << problem;
}

// The lock is the folder's own: the holder file removed, renamed or replaced while the holder runs
// (by a player tidying the folder, a backup tool) leaves the folder locked.
TEST(FolderLock, TheFolderStaysLockedWhateverBecomesOfTheHolderFile) {
    const std::vector<std::string> fates = {"removed", "renamed", "replaced by a folder"};
    for (const std::string& fate : fates) {
        TempDir folder;
        FolderLock first;
        std::string problem;
        ASSERT_EQ(first.take(folder.path(), problem), FolderLock::Result::Taken) << fate;
        const std::string holderFile = FolderLock::pathIn(folder.path());
        if (fate == "renamed") {
            std::filesystem::rename(holderFile, folder.file("renamed"));
        } else {
            std::filesystem::remove(holderFile);
            if (fate == "replaced by a folder") {
                std::filesystem::create_directory(holderFile);
            }
        }
        EXPECT_EQ(tryTake(folder.path(), &problem), FolderLock::Result::InUse) << fate << ": " << problem;
        EXPECT_EQ(fate == "replaced by a folder", std::filesystem::is_directory(holderFile)) << fate;
        EXPECT_EQ(fate == "renamed", fileExists(folder.file("renamed"))) << fate;
    }
}

// An earlier version of the game locked the holder file alone: while one runs on the folder, the
// folder is in use; the file it left behind (its process gone) keeps nobody out. The holder's id goes
// into a new file moved into place, never into the file found there, and both stay locked against an
// earlier version.
TEST(FolderLock, TheFileOfAnEarlierVersionsLock) {
    TempDir folder;
    const std::string holderFile = FolderLock::pathIn(folder.path());
    writeFile(holderFile, "4242\n");
    const int earlier = ::open(holderFile.c_str(), O_RDWR | O_CLOEXEC);
    ASSERT_GE(earlier, 0);
    ASSERT_EQ(::flock(earlier, LOCK_EX | LOCK_NB), 0);
    std::string problem;
    EXPECT_EQ(tryTake(folder.path(), &problem), FolderLock::Result::InUse);
    EXPECT_NE(problem.find("process 4242"), std::string::npos) << problem;
    EXPECT_EQ(readFile(holderFile), "4242\n");
    ASSERT_EQ(::flock(earlier, LOCK_UN), 0);

    FolderLock lock;
    EXPECT_EQ(lock.take(folder.path(), problem), FolderLock::Result::Taken);
    EXPECT_EQ(readFile(holderFile), std::to_string(::getpid()) + "\n");
    char found[16] = {};
    EXPECT_EQ(::pread(earlier, found, sizeof found - 1, 0), 5);
    EXPECT_STREQ(found, "4242\n");
    EXPECT_NE(::flock(earlier, LOCK_EX | LOCK_NB), 0);
    ::close(earlier);
    const int noted = ::open(holderFile.c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(noted, 0);
    EXPECT_NE(::flock(noted, LOCK_EX | LOCK_NB), 0);
    ::close(noted);
    // Nothing but the holder file is left beside it.
    const auto entries = std::distance(std::filesystem::directory_iterator(folder.path()), {});
    EXPECT_EQ(entries, 1);
}

// A holder file that is not a file (a folder, a link to the store's purchases) is neither followed nor
// written into: the start is refused, every file keeps its content, and a start after the name is put
// right takes the folder.
TEST(FolderLock, AHolderFileThatIsNotAFileIsLeftAlone) {
    const char* const kinds[] = {"folder", "link to the store's file"};
    const std::string store = "purchased 1765636652123-9f3a2c1b4e5d6a7f com.example.gems60 player\n";
    for (const std::string kind : kinds) {
        TempDir folder;
        const std::string holderFile = FolderLock::pathIn(folder.path());
        writeFile(folder.file("SandboxStore.txt"), store);
        if (kind == "folder") {
            std::filesystem::create_directory(holderFile);
        } else {
            std::filesystem::create_symlink("SandboxStore.txt", holderFile);
        }
        std::string problem;
        EXPECT_EQ(tryTake(folder.path(), &problem), FolderLock::Result::Failed) << kind;
        EXPECT_NE(problem.find(holderFile), std::string::npos) << kind << ": " << problem;
        EXPECT_EQ(readFile(folder.file("SandboxStore.txt")), store) << kind;
        std::filesystem::remove(holderFile);
        EXPECT_EQ(tryTake(folder.path()), FolderLock::Result::Taken) << kind;
        EXPECT_EQ(readFile(folder.file("SandboxStore.txt")), store) << kind;
    }
}

// A holder file that is a second name of another file (of the store's purchases; of a backup's file,
// the folder copied with cp -al) does not keep the game out: the holder's note takes the name from it,
// and the file keeps its content under its other names. The backup's file is not kept locked, so a
// game on the backup's folder is not kept out either.
TEST(FolderLock, AHolderFileOfOtherNamesIsTakenAndKeepsItsContent) {
    const char* const kinds[] = {"second name of the store's file", "second name of a backup's file"};
    const std::string store = "purchased 1765636652123-9f3a2c1b4e5d6a7f com.example.gems60 player\n";
    for (const std::string kind : kinds) {
        TempDir folder;
        TempDir backup;
        const std::string holderFile = FolderLock::pathIn(folder.path());
        writeFile(folder.file("SandboxStore.txt"), store);
        writeFile(backup.file(".folder-lock"), "4242\n");
        const std::string other =
            kind == "second name of the store's file" ? folder.file("SandboxStore.txt") : backup.file(".folder-lock");
        const std::string before = readFile(other);
        std::filesystem::create_hard_link(other, holderFile);

        FolderLock lock;
        std::string problem;
        ASSERT_EQ(lock.take(folder.path(), problem), FolderLock::Result::Taken) << kind << ": " << problem;
        EXPECT_EQ(readFile(holderFile), std::to_string(::getpid()) + "\n") << kind;
        EXPECT_EQ(readFile(other), before) << kind;
        EXPECT_EQ(std::filesystem::hard_link_count(other), 1u) << kind;
        EXPECT_EQ(tryTake(backup.path()), FolderLock::Result::Taken) << kind;
    }
}

// A backup of a running game's folder made with cp -al shares the game's holder file, which that game
// keeps locked: a start on the backup takes the backup's folder all the same, and the running game's
// folder stays its own, its holder file as it wrote it.
TEST(FolderLock, ABackupOfARunningGamesFolderIsTakenWhileThatGameRuns) {
    TempDir folder;
    TempDir backup;
    const pid_t running = childHolding(folder.path());
    ASSERT_GT(running, 0);
    const std::string runningHolder = FolderLock::pathIn(folder.path());
    ASSERT_EQ(::link(runningHolder.c_str(), FolderLock::pathIn(backup.path()).c_str()), 0);

    FolderLock lock;
    std::string problem;
    const FolderLock::Result onBackup = lock.take(backup.path(), problem);
    std::string onFolderProblem;
    const FolderLock::Result onFolder = tryTake(folder.path(), &onFolderProblem);
    ::kill(running, SIGKILL);
    ::waitpid(running, nullptr, 0);

    EXPECT_EQ(onBackup, FolderLock::Result::Taken) << problem;
    EXPECT_EQ(readFile(FolderLock::pathIn(backup.path())), std::to_string(::getpid()) + "\n");
    EXPECT_EQ(readFile(runningHolder), std::to_string(running) + "\n");
    EXPECT_EQ(std::filesystem::hard_link_count(runningHolder), 1u);
    EXPECT_EQ(onFolder, FolderLock::Result::InUse);
    EXPECT_NE(onFolderProblem.find("process " + std::to_string(running)), std::string::npos) << onFolderProblem;
}

// A start killed after it wrote its note and before it moved it into place leaves the note behind:
// the next holder removes every such note (by its name: a link is not followed, a second name's file
// keeps its content), and nothing else.
TEST(FolderLock, NotesOfStartsThatDidNotEndAreRemovedByTheNextHolder) {
    TempDir folder;
    TempDir elsewhere;
    writeFile(elsewhere.file("notes.txt"), "the player's notes");
    writeFile(folder.file(".folder-lock.4242"), "4242\n");
    writeFile(folder.file(".folder-lock.99999999"), "");
    std::filesystem::create_symlink(elsewhere.file("notes.txt"), folder.file(".folder-lock.17"));
    std::filesystem::create_hard_link(elsewhere.file("notes.txt"), folder.file(".folder-lock.18"));
    const std::vector<std::string> kept = {".folder-lock.old", ".folder-lock.12x", ".folder-lock.", "SandboxStore.txt"};
    for (const std::string& name : kept) {
        writeFile(folder.file(name), name);
    }
    std::filesystem::create_directory(folder.file(".folder-lock.19"));

    FolderLock lock;
    std::string problem;
    ASSERT_EQ(lock.take(folder.path(), problem), FolderLock::Result::Taken) << problem;
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder.path())) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{".folder-lock", ".folder-lock.", ".folder-lock.12x", ".folder-lock.19",
                                               ".folder-lock.old", "SandboxStore.txt"}));
    for (const std::string& name : kept) {
        EXPECT_EQ(readFile(folder.file(name)), name);
    }
    EXPECT_EQ(readFile(elsewhere.file("notes.txt")), "the player's notes");
}

// Starts racing for one folder within the same moment: exactly one takes it.
TEST(FolderLock, OfStartsRacingForAFolderOneTakesIt) {
    TempDir folder;
    const int racers = 8;
    // go: closed by the parent to start the race; answers: each racer's result; done: closed by the
    // parent once every racer has answered, so that the winner holds the lock until then.
    int go[2];
    int answers[2];
    int done[2];
    ASSERT_EQ(::pipe(go), 0);
    ASSERT_EQ(::pipe(answers), 0);
    ASSERT_EQ(::pipe(done), 0);
    std::vector<pid_t> children;
    for (int i = 0; i < racers; ++i) {
        const pid_t child = ::fork();
        if (child == 0) {
            ::close(go[1]);
            ::close(answers[0]);
            ::close(done[1]);
            char byte = 0;
            if (::read(go[0], &byte, 1) != 0) {
                ::_exit(1);
            }
            FolderLock lock;
            std::string problem;
            const FolderLock::Result result = lock.take(folder.path(), problem);
            const char answer = result == FolderLock::Result::Taken   ? 't'
                                : result == FolderLock::Result::InUse ? 'u'
                                                                      : 'f';
            if (::write(answers[1], &answer, 1) != 1 || ::read(done[0], &byte, 1) != 0) {
                ::_exit(1);
            }
            ::_exit(0);
        }
        ASSERT_GT(child, 0);
        children.push_back(child);
    }
    ::close(go[0]);
    ::close(answers[1]);
    ::close(done[0]);
    // Closing the write end wakes every racer at once.
    ::close(go[1]);
    std::string told;
    char answer = 0;
    while (told.size() < static_cast<std::size_t>(racers) && ::read(answers[0], &answer, 1) == 1) {
        told += answer;
    }
    ::close(answers[0]);
    ::close(done[1]);
    for (const pid_t child : children) {
        ::waitpid(child, nullptr, 0);
    }
    EXPECT_EQ(std::count(told.begin(), told.end(), 't'), 1) << told;
    EXPECT_EQ(std::count(told.begin(), told.end(), 'u'), racers - 1) << told;
}

// A folder the player cannot write would lose every save of the run: it is not taken, and nothing is
// written in it. One that can be written but not read (mode 0333: the lock opens it for reading, as
// each save's sync does) is not taken either, and the answer says so, not that it cannot be written.
TEST(FolderLock, AFolderThatCannotBeWrittenOrReadIsNotTaken) {
    struct Case {
        mode_t mode;
        FolderLock::Result result;
    };
    const Case cases[] = {{0555, FolderLock::Result::Unwritable}, {0333, FolderLock::Result::Unreadable}};
    for (const Case& c : cases) {
        TempDir parent;
        const std::string folder = parent.file("saves");
        std::filesystem::create_directory(folder);
        ::chmod(parent.path().c_str(), 0755);
        ::chmod(folder.c_str(), c.mode);
        GTEST_FLAG_SET(death_test_style, "threadsafe");
        // Permissions do not hold for the super-user: the check takes another user's identity.
        EXPECT_EXIT(
            {
                if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) {
                    std::exit(2);
                }
                FolderLock lock;
                std::string problem;
                const bool refused = lock.take(folder, problem) == c.result && !lock.isHeld();
                const bool named = problem.find("Permission denied") != std::string::npos;
                std::exit(refused && named ? 0 : 1);
            },
            ::testing::ExitedWithCode(0), "")
            << std::oct << c.mode;
        ::chmod(folder.c_str(), 0755);
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder), {}), 0) << std::oct << c.mode;
        EXPECT_EQ(tryTake(folder), FolderLock::Result::Taken);
    }
}
