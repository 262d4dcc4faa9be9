// The pack-aware file layer: packages first, then the disk through search paths and resolution
// orders, the full-path cache, and the file-system helpers.
#include "ServicesFixture.h"

#include "kelno/core/FileUtils.h"
#include "kelno/core/ZpFileCache.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace testsupport;

namespace {

class FileLayer : public ServicesFixture {
protected:
    // Every test reaches the one shared FileUtils instance through this accessor; bundle,
    // documents and the bundleFile, bundlePackage and writeFile helpers come from ServicesFixture.
    kelno::FileUtils* files() { return kelno::FileUtils::getInstance(); }

    // Fills a buffer of capacity zero bytes, then shrinks it to the count getData returns. A
    // 16-byte file read with capacity 64 gives 16 characters, and a read that yields nothing gives
    // an empty string.
    std::string readData(const std::string& name, std::size_t capacity) {
        std::string buffer(capacity, '\0');
        buffer.resize(files()->getData(name, reinterpret_cast<unsigned char*>(&buffer[0]), capacity));
        return buffer;
    }
};

} // namespace

// The package's entry shadows the bundle file of the same name, and its full path is the bare
// name. Names the package lacks still resolve through the search paths to bundle path + "/" +
// name.
TEST_F(FileLayer, PackagedNameIsReadFromThePackageAndIsItsOwnFullPath) {
    bundleFile("Config/Tower.csv", "from the bundle");
    bundleFile("only/on/disk.txt", "disk");
    bundlePackage("001.zpk", {{"Config/Tower.csv", "from the package", true}, {"empty.txt", "", false}});
    files()->setSearchPaths({bundle.path()});
    ZpFileCache::getInstance()->addPackage("001.zpk");

    EXPECT_EQ(files()->getStringFromFile("Config/Tower.csv"), "from the package");
    EXPECT_EQ(files()->fullPathForFilename("Config/Tower.csv"), "Config/Tower.csv");
    // 16 is the length of "from the package", the packaged text, not of the bundle's "from the
    // bundle".
    EXPECT_EQ(files()->getFileSize("Config/Tower.csv"), 16);
    EXPECT_EQ(readData("Config/Tower.csv", 64), "from the package");
    EXPECT_TRUE(files()->isFileExist("Config/Tower.csv"));

    EXPECT_EQ(files()->getStringFromFile("only/on/disk.txt"), "disk");
    EXPECT_EQ(files()->fullPathForFilename("only/on/disk.txt"), bundle.path() + "/only/on/disk.txt");
}

TEST_F(FileLayer, EmptyPackagedMemberExistsButHasNoContent) {
    bundleFile("hollow.txt", "disk copy");
    bundlePackage("001.zpk", {{"hollow.txt", "", false}});
    files()->setSearchPaths({bundle.path()});
    ZpFileCache::getInstance()->addPackage("001.zpk");
    EXPECT_TRUE(files()->isFileExist("hollow.txt"));
    // The package has nothing to give, so the disk is asked; but a packaged name is its own full
    // path, so the copy in the bundle stays hidden behind it.
    EXPECT_EQ(files()->fullPathForFilename("hollow.txt"), "hollow.txt");
    // The check allows both 0 and -1, so it pins neither size for an empty packaged member.
    EXPECT_LE(files()->getFileSize("hollow.txt"), 0);
    EXPECT_EQ(readData("hollow.txt", 64), "");
    EXPECT_EQ(files()->getStringFromFile("hollow.txt"), "");
}

// No search paths are set here, so the default list {""} from the next-but-one test is in force.
TEST_F(FileLayer, NamesNotFoundAreNotCachedSoLaterFilesAreFound) {
    EXPECT_EQ(files()->fullPathForFilename(""), "");
    EXPECT_EQ(files()->fullPathForFilename("late.txt"), "");
    EXPECT_FALSE(files()->isFileExist("late.txt"));
    // A relative name that is not found reports size 0, unlike the absolute missing path below,
    // which reports -1.
    EXPECT_EQ(files()->getFileSize("late.txt"), 0);
    EXPECT_EQ(files()->getStringFromFile("late.txt"), "");
    // The file appears only after the misses above, so finding it now shows that a miss left
    // nothing in the cache.
    bundleFile("late.txt", "here now");
    EXPECT_EQ(files()->fullPathForFilename("late.txt"), bundle.path() + "/late.txt");
    EXPECT_EQ(files()->getStringFromFile("late.txt"), "here now");
}

// setSearchPaths drops cached full paths: after switching to other, "a.txt" resolves anew, while
// before the switch the stale bundle path is still returned.
TEST_F(FileLayer, FoundPathsAreCachedUntilTheSearchPathsChange) {
    TempDir other;
    writeFile(other.file("a.txt"), "other");
    bundleFile("a.txt", "bundle");
    files()->setSearchPaths({bundle.path()});
    EXPECT_EQ(files()->getStringFromFile("a.txt"), "bundle");
    std::filesystem::remove(bundle.file("a.txt"));
    // The cached full path still answers, though the file is gone.
    EXPECT_EQ(files()->fullPathForFilename("a.txt"), bundle.path() + "/a.txt");
    files()->setSearchPaths({other.path()});
    EXPECT_EQ(files()->getStringFromFile("a.txt"), "other");
    files()->purgeCachedEntries();
    EXPECT_EQ(files()->fullPathForFilename("a.txt"), other.path() + "/a.txt");
}

// Each entry gains a trailing slash unless it has one, and "" is appended last. An empty list
// becomes just {""}. Passing true to addSearchResolutionsOrder puts the order in front.
TEST_F(FileLayer, SearchPathListsGetTheDefaultRootAndSlashes) {
    EXPECT_EQ(files()->getSearchPaths(), (std::vector<std::string>{""}));
    EXPECT_EQ(files()->getSearchResolutionsOrder(), (std::vector<std::string>{""}));
    files()->setSearchPaths({});
    EXPECT_EQ(files()->getSearchPaths(), (std::vector<std::string>{""}));
    files()->setSearchPaths({bundle.path(), "relative"});
    EXPECT_EQ(files()->getSearchPaths(), (std::vector<std::string>{bundle.path() + "/", "relative/", ""}));
    files()->setSearchResolutionsOrder({"hd", "sd/"});
    EXPECT_EQ(files()->getSearchResolutionsOrder(), (std::vector<std::string>{"hd/", "sd/", ""}));
    files()->addSearchResolutionsOrder("first", true);
    EXPECT_EQ(files()->getSearchResolutionsOrder().front(), "first/");
}

// A resolution order goes between the directory part of the name and its file name: bundle/ +
// images/ + hd/ + logo.png. Setting it drops the path cached by the read before it.
TEST_F(FileLayer, ResolutionOrdersAreTriedWithinEachSearchPath) {
    bundleFile("images/hd/logo.png", "hd logo");
    bundleFile("images/logo.png", "plain logo");
    files()->setSearchPaths({bundle.path()});
    EXPECT_EQ(files()->getStringFromFile("images/logo.png"), "plain logo");
    files()->setSearchResolutionsOrder({"hd"});
    EXPECT_EQ(files()->fullPathForFilename("images/logo.png"), bundle.path() + "/images/hd/logo.png");
    // The relative file's last component is replaced: "/x/y/a.plist" with "b.png" gives
    // "/x/y/b.png".
    EXPECT_EQ(files()->fullPathFromRelativeFile("b.png", "/x/y/a.plist"), "/x/y/b.png");
}

// A capacity of 99 for a 100-byte file returns 0 and leaves the buffer untouched, both on disk and
// in a package. A capacity of exactly 100 reads it all.
TEST_F(FileLayer, BufferSmallerThanTheFileReadsNothing) {
    bundleFile("data.bin", std::string(100, 'd'));
    bundlePackage("001.zpk", {{"packed.bin", std::string(100, 'p'), true}});
    ZpFileCache::getInstance()->addPackage("001.zpk");
    std::string buffer(99, '\0');
    for (const char* name : {"data.bin", "packed.bin"}) {
        EXPECT_EQ(files()->getData(name, reinterpret_cast<unsigned char*>(&buffer[0]), 99), 0u) << name;
        EXPECT_EQ(buffer, std::string(99, '\0')) << name;
        EXPECT_EQ(readData(name, 100).size(), 100u) << name;
    }
}

// An absolute path skips the search paths and is returned unchanged when the file exists.
TEST_F(FileLayer, UnreadableStatusIsSizeMinusOneAndEmptyText) {
    EXPECT_EQ(files()->getFileSize("/no/such/file"), -1);
    EXPECT_EQ(files()->getStringFromFile("/no/such/file"), "");
    EXPECT_FALSE(files()->isFileExist("/no/such/file"));
    bundleFile("abs.txt", "absolute");
    EXPECT_TRUE(files()->isFileExist(bundle.file("abs.txt")));
    EXPECT_EQ(files()->fullPathForFilename(bundle.file("abs.txt")), bundle.file("abs.txt"));
    EXPECT_EQ(files()->getStringFromFile(bundle.file("abs.txt")), "absolute");
}

// The tail is taken from the last dot even inside a directory part, so "a.b/c" gives ".b/c". A
// name with no dot gives "".
TEST_F(FileLayer, FileExtensionIsTheLowerCasedTailFromTheLastDot) {
    EXPECT_EQ(files()->getFileExtension("a/b.PNG"), ".png");
    EXPECT_EQ(files()->getFileExtension("a.b/c"), ".b/c");
    EXPECT_EQ(files()->getFileExtension("abc"), "");
    EXPECT_TRUE(files()->isAbsolutePath("/x"));
    EXPECT_FALSE(files()->isAbsolutePath("x/y"));
}

// The default is the documents directory with a trailing slash; a value that is set is returned as
// given.
TEST_F(FileLayer, WritablePathIsDocumentsUnlessSet) {
    EXPECT_EQ(files()->getWritablePath(), documents.path() + "/");
    files()->setWritablePath("/elsewhere/");
    EXPECT_EQ(files()->getWritablePath(), "/elsewhere/");
}

// Each missing level is created, so x and x/y exist afterwards, and creating a directory that
// already exists still returns true.
TEST_F(FileLayer, DirectoriesAreCreatedPieceByPieceAndRemovedOnlyWithATrailingSlash) {
    const std::string root = documents.path() + "/x/y/z/";
    EXPECT_TRUE(files()->createDirectory(root));
    EXPECT_TRUE(files()->isDirectoryExist(documents.path() + "/x"));
    EXPECT_TRUE(files()->isDirectoryExist(documents.path() + "/x/y"));
    EXPECT_TRUE(files()->isDirectoryExist(root));
    EXPECT_TRUE(files()->createDirectory(root));
    EXPECT_FALSE(files()->createDirectory(""));
    EXPECT_FALSE(files()->isDirectoryExist(""));
    writeFile(root + "file.txt", "f");

    // Without a trailing slash nothing is removed and the call fails, even though the directory
    // exists. With the slash, the whole tree goes, files included.
    EXPECT_FALSE(files()->removeDirectory(documents.path() + "/x"));
    EXPECT_TRUE(fileExists(root + "file.txt"));
    EXPECT_TRUE(files()->removeDirectory(documents.path() + "/x/"));
    EXPECT_FALSE(fileExists(documents.path() + "/x"));

    bundleFile("folder/inside.txt", "i");
    // A relative directory name is looked up through the search paths, as files are.
    EXPECT_TRUE(files()->isDirectoryExist("folder"));
    EXPECT_FALSE(files()->isDirectoryExist("nofolder"));
}

// The writes fail for an empty path, for null data, and when the parent folder is missing, which
// is not created.
TEST_F(FileLayer, WritingRenamingAndRemovingFiles) {
    const std::string path = documents.file("out.txt");
    EXPECT_TRUE(files()->writeStringToFile("written", path));
    EXPECT_EQ(readFile(path), "written");
    EXPECT_FALSE(files()->writeStringToFile("x", ""));
    EXPECT_FALSE(files()->writeDataToFile(nullptr, 3, path));
    EXPECT_FALSE(files()->writeStringToFile("x", documents.path() + "/missing/folder/out.txt"));

    // In the three-argument form the directory is joined directly to each name, so it carries its
    // own trailing slash. Removing the same file twice fails the second time.
    EXPECT_TRUE(files()->renameFile(documents.path() + "/", "out.txt", "moved.txt"));
    EXPECT_EQ(readFile(documents.file("moved.txt")), "written");
    EXPECT_FALSE(files()->renameFile(documents.file("gone.txt"), documents.file("x.txt")));
    EXPECT_FALSE(files()->renameFile("", "a", "b"));
    EXPECT_TRUE(files()->removeFile(documents.file("moved.txt")));
    EXPECT_FALSE(files()->removeFile(documents.file("moved.txt")));
}
