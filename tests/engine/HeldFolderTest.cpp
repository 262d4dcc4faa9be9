// The folder the process holds: its durable writes go into it while its path still leads there, and
// nowhere once the path leads to another folder (or to none), for the rest of the run, with one
// message for the player.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "TempFolder.h"
#include "platform/DurableFile.h"
#include "platform/HeldFolder.h"

using cocos2d::HeldFolder;
using enginetest::TempFolder;

namespace {

namespace fs = std::filesystem;

// A player's folder reached through a link, as --writable may name it: base/link -> base/one, held
// by this process.
class HeldLink {
public:
    HeldLink() {
        fs::create_directory(base.path() + "one");
        fs::create_directory_symlink("one", link());
        descriptor = ::open(link().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        HeldFolder::hold(link(), descriptor, [this](const std::string& message) { messages.push_back(message); });
    }
    ~HeldLink() {
        HeldFolder::forget();
        ::close(descriptor);
    }
    HeldLink(const HeldLink&) = delete;
    HeldLink& operator=(const HeldLink&) = delete;

    std::string link() const { return base.path() + "link"; }
    std::string inPath(const std::string& name) const { return link() + "/" + name; }
    // A file of the held folder, read through the lock's descriptor ("" when there is none).
    std::string held(const std::string& name) const {
        const int file = ::openat(descriptor, name.c_str(), O_RDONLY | O_CLOEXEC);
        if (file < 0) {
            return std::string();
        }
        char bytes[64] = {};
        const ssize_t got = ::read(file, bytes, sizeof bytes);
        ::close(file);
        return got > 0 ? std::string(bytes, static_cast<std::size_t>(got)) : std::string();
    }

    TempFolder base;
    int descriptor = -1;
    std::vector<std::string> messages;
};

} // namespace

TEST(HeldFolder, WritesStopOnceThePathLeadsToAnotherFolder) {
    struct Fate {
        const char* name;
        std::function<void(const std::string& base)> happen;
    };
    const std::vector<Fate> fates = {
        {"the link pointed elsewhere",
         [](const std::string& at) {
             fs::create_directory(at + "two");
             fs::remove(at + "link");
             fs::create_directory_symlink("two", at + "link");
         }},
        {"the folder renamed and a copy put in its place",
         [](const std::string& at) {
             fs::rename(at + "one", at + "one.old");
             fs::copy(at + "one.old", at + "one", fs::copy_options::recursive);
         }},
        {"the folder renamed and nothing in its place",
         [](const std::string& at) { fs::rename(at + "one", at + "gone"); }},
    };
    for (const Fate& fate : fates) {
        SCOPED_TRACE(fate.name);
        HeldLink folder;
        ASSERT_GE(folder.descriptor, 0);
        ASSERT_TRUE(cocos2d::replaceFileDurably(folder.inPath("UserDefault.xml"), "kept"));
        EXPECT_TRUE(HeldFolder::stillHeld());
        fate.happen(folder.base.path());
        const bool leads = fs::exists(folder.link());
        const std::string before = leads ? folder.base.read("link/UserDefault.xml") : "";

        errno = 0;
        EXPECT_FALSE(cocos2d::replaceFileDurably(folder.inPath("UserDefault.xml"), "lost"));
        EXPECT_EQ(errno, ESTALE);
        EXPECT_EQ(cocos2d::keepCopyAside(folder.inPath("UserDefault.xml"), "lost"), "");
        EXPECT_EQ(cocos2d::moveAside(folder.inPath("UserDefault.xml")), "");
        EXPECT_TRUE(HeldFolder::isLost());
        // Whatever the path leads to now is as it was: nothing written, nothing moved.
        if (leads) {
            EXPECT_EQ(folder.base.read("link/UserDefault.xml"), before);
            EXPECT_FALSE(fs::exists(folder.inPath("UserDefault.xml.tmp")));
            EXPECT_FALSE(fs::exists(folder.inPath("UserDefault.xml.bad")));
        }
        // The held folder has what was written while it was held.
        EXPECT_EQ(folder.held("UserDefault.xml"), "kept");

        ASSERT_EQ(folder.messages.size(), 1u);
        EXPECT_NE(folder.messages[0].find("the writable folder " + folder.link()), std::string::npos)
            << folder.messages[0];
        // The run writes nothing more, also once the path leads back: another game may have held the
        // folder meanwhile.
        fs::remove(folder.link());
        fs::create_directory_symlink("one", folder.link());
        EXPECT_FALSE(HeldFolder::stillHeld());
        EXPECT_EQ(folder.messages.size(), 1u);
    }
}

// The write a check lets through goes into the held folder itself: a link on the path pointed at
// another folder in the instant after the check (as a second game's start may find it) takes
// nothing, and the next check tells that the folder is lost.
TEST(HeldFolder, AWriteGoesIntoTheHeldFolderWhenThePathIsSwappedRightAfterItsCheck) {
    struct Writer {
        const char* name;
        std::function<bool(const std::string& path)> write;
        const char* written; // the name it leaves in the held folder
    };
    const std::vector<Writer> writers = {
        {"a replacement", [](const std::string& path) { return cocos2d::replaceFileDurably(path, "kept"); },
         "SandboxStore.txt"},
        {"a copy kept aside", [](const std::string& path) { return cocos2d::keepCopyAside(path, "kept") != ""; },
         "SandboxStore.txt.bad"},
        {"a move aside", [](const std::string& path) { return cocos2d::moveAside(path) != ""; },
         "SandboxStore.txt.bad"},
        {"a removal", [](const std::string& path) { return cocos2d::removeFileDurably(path); }, nullptr},
    };
    for (const Writer& writer : writers) {
        SCOPED_TRACE(writer.name);
        HeldLink folder;
        ASSERT_GE(folder.descriptor, 0);
        fs::create_directory(folder.base.path() + "two");
        folder.base.write("one/SandboxStore.txt", "kept");
        folder.base.write("two/SandboxStore.txt", "the other game's");
        const std::string at = folder.base.path();
        HeldFolder::setCheckedHook([&at]() {
            fs::remove(at + "link");
            fs::create_directory_symlink("two", at + "link");
        });
        const bool written = writer.write(folder.inPath("SandboxStore.txt"));
        HeldFolder::setCheckedHook(nullptr);

        EXPECT_TRUE(written);
        if (writer.written != nullptr) {
            EXPECT_EQ(folder.held(writer.written), "kept");
        } else {
            EXPECT_EQ(folder.held("SandboxStore.txt"), "");
        }
        // The other folder, which the path names now, is as it was.
        EXPECT_EQ(folder.base.read("two/SandboxStore.txt"), "the other game's");
        EXPECT_EQ(std::distance(fs::directory_iterator(at + "two"), {}), 1);
        EXPECT_FALSE(HeldFolder::stillHeld());
        EXPECT_EQ(folder.messages.size(), 1u);
    }
}
