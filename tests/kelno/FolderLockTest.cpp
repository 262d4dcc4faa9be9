// The lock of a player's folder: one holder at a time, released with its holder however it ends,
// never inherited by a program the holder starts, and a refused taker changes nothing.
#include "TestSupport.h"

#include "kelno/core/FolderLock.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <memory>
#include <string>

using kelno::FolderLock;
using testsupport::TempDir;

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

TEST(FolderLock, AFolderThatCannotHoldTheLockFileFails) {
    TempDir folder;
    std::string problem;
    EXPECT_EQ(tryTake(folder.file("missing/deeper"), &problem), FolderLock::Result::Failed);
    EXPECT_NE(problem.find(FolderLock::FILE_NAME), std::string::npos) << problem;
}
