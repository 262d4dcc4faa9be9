/*
 * Tests the engine's file layer: how search paths are stored, how names resolve through search
 * paths and resolution folders, the full-path cache, read statuses, sizes, writers, names relative
 * to a data file, property lists, and a subclass installed in place of the singleton. Each test
 * gets a fresh singleton whose default root is its own temporary folder, so cached paths and
 * settings from one test never reach the next. MemoryFileUtils serves names from a map and passes
 * every other name on to the disk.
 */
#include <gtest/gtest.h>

#include "TempFolder.h"
#include "cocos2d.h"

USING_NS_CC;
using namespace enginetest;

namespace {

/** The engine FileUtils with its default root in a temporary folder. */
class FileUtilsTest : public ::testing::Test {
protected:
    // Destroying first drops any earlier instance with its cache and settings; the root is set
    // before the search paths because setting search paths appends the default root.
    void SetUp() override {
        FileUtils::destroyInstance();
        fu = FileUtils::getInstance();
        fu->setDefaultResourceRootPath(root.path());
        fu->setSearchPaths({});
    }
    // Destroying again keeps this test's instance, or a delegate installed by the test, out of the
    // next test.
    void TearDown() override { FileUtils::destroyInstance(); }
    TempFolder root;
    FileUtils* fu = nullptr;
};

/** A file layer that serves some names from memory, the way a package does. */
class MemoryFileUtils : public FileUtils {
public:
    // Packaged names and their bytes; an empty value stands for a file that exists but has no
    // contents, so getContents gives NotExists while isFileExist is true.
    std::map<std::string, std::string> files;
    std::vector<std::string> searchPathsSeen;

    // Only names in the map are answered here; the buffer is resized before the copy so it holds
    // exactly the packaged bytes.
    Status getContents(const std::string& filename, ResizableBuffer* buffer) override {
        auto it = files.find(filename);
        if (it == files.end())
            return FileUtils::getContents(filename, buffer);
        if (it->second.empty())
            return Status::NotExists;
        buffer->resize(it->second.size());
        std::copy(it->second.begin(), it->second.end(), static_cast<char*>(buffer->buffer()));
        return Status::OK;
    }
    // Returning the name unchanged means later reads by that full path find the map entry again.
    std::string fullPathForFilename(const std::string& filename) const override {
        if (files.count(filename))
            return filename; // a packaged name is its own full path
        return FileUtils::fullPathForFilename(filename);
    }
    bool isFileExist(const std::string& filename) const override {
        return files.count(filename) > 0 || FileUtils::isFileExist(filename);
    }
    long getFileSize(const std::string& filename) override {
        auto it = files.find(filename);
        return it != files.end() ? static_cast<long>(it->second.size()) : FileUtils::getFileSize(filename);
    }
    // Recording the paths lets the test see that installing the delegate passed the earlier search
    // paths through this override.
    void setSearchPaths(const std::vector<std::string>& paths) override {
        searchPathsSeen = paths;
        FileUtils::setSearchPaths(paths);
    }
};

} // namespace

TEST_F(FileUtilsTest, SearchPathsArePrefixedSlashedAndEndWithTheDefaultRoot) {
    // "hd" becomes root + "hd/", the absolute path only gains a slash, and "" becomes the root
    // itself, so the root is not added a second time.
    fu->setSearchPaths({"hd", "/abs/dir", ""});
    EXPECT_EQ(fu->getSearchPaths(), (std::vector<std::string>{root.path() + "hd/", "/abs/dir/", root.path()}));
    fu->setSearchPaths({"sd"});
    EXPECT_EQ(fu->getSearchPaths(), (std::vector<std::string>{root.path() + "sd/", root.path()}));
    // The paths are kept as given, before prefixing and slashing.
    EXPECT_EQ(fu->getOriginalSearchPaths(), std::vector<std::string>{"sd"});
}

struct ResolveCase {
    const char* name;
    std::vector<std::string> searchPaths;
    std::vector<std::string> resolutions;
    std::string request;
    std::string expected; // below the root, "" = not found
};

class Resolve : public FileUtilsTest, public ::testing::WithParamInterface<ResolveCase> {};

TEST_P(Resolve, FirstMatchOfSearchPathThenResolutionOrder) {
    // SearchPathBeforeResolution traced: hd/img/ipad/b.png is missing, then hd/img/b.png is found,
    // so it wins over img/ipad/b.png under the root; every resolution of one search path is tried
    // before the next search path.
    for (const char* file : {"a.png", "hd/a.png", "hd/img/b.png", "img/b.png", "img/ipad/b.png", "ipad/c.png"})
        root.write(file, "x");
    const auto& c = GetParam();
    fu->setSearchPaths(c.searchPaths);
    fu->setSearchResolutionsOrder(c.resolutions);
    // An empty expectation stays empty; any other is made absolute under this test's root.
    std::string expected = c.expected.empty() ? "" : root.path() + c.expected;
    EXPECT_EQ(fu->fullPathForFilename(c.request), expected);
    EXPECT_EQ(fu->isFileExist(c.request), !c.expected.empty());
}

INSTANTIATE_TEST_SUITE_P(
    FileUtils, Resolve,
    ::testing::Values(ResolveCase{"DefaultRoot", {}, {}, "a.png", "a.png"},
                      ResolveCase{"EarlierSearchPathWins", {"hd"}, {}, "a.png", "hd/a.png"},
                      ResolveCase{"FallsBackToTheRoot", {"hd"}, {}, "ipad/c.png", "ipad/c.png"},
                      ResolveCase{"ResolutionInsideTheFilesFolder", {}, {"ipad"}, "img/b.png", "img/ipad/b.png"},
                      ResolveCase{"SearchPathBeforeResolution", {"hd", ""}, {"ipad"}, "img/b.png", "hd/img/b.png"},
                      ResolveCase{"Missing", {"hd"}, {"ipad"}, "none.png", ""},
                      ResolveCase{"EmptyName", {}, {}, "", ""}),
    [](const ::testing::TestParamInfo<ResolveCase>& info) { return std::string(info.param.name); });

TEST_F(FileUtilsTest, FullPathsAreCachedUntilTheSearchPathsChange) {
    root.write("a.png", "x");
    std::string full = fu->fullPathForFilename("a.png");
    // The file is deleted so that only the cache can still produce the old path.
    std::remove(full.c_str());
    EXPECT_EQ(fu->fullPathForFilename("a.png"), full); // answered from the cache
    EXPECT_EQ(fu->getFullPathCache().at("a.png"), full);
    // Setting search paths empties the cache, so the deleted file is now reported missing.
    fu->setSearchPaths({});
    EXPECT_EQ(fu->fullPathForFilename("a.png"), "");
    root.write("a.png", "x");
    // The lookup refills the cache before the file is deleted again, so that the clearing done by
    // purgeCachedEntries is what gets tested.
    fu->fullPathForFilename("a.png");
    std::remove(full.c_str());
    fu->purgeCachedEntries();
    EXPECT_EQ(fu->fullPathForFilename("a.png"), "");
}

TEST_F(FileUtilsTest, GetContentsStatuses) {
    root.write("text.txt", "hello");
    root.write("empty.txt", "");
    std::string s;
    EXPECT_EQ(fu->getContents("text.txt", &s), FileUtils::Status::OK);
    EXPECT_EQ(s, "hello");
    // The statuses are compared as numbers so that their values are pinned: a missing file and an
    // empty name both give 1.
    EXPECT_EQ(static_cast<int>(fu->getContents("missing.txt", &s)), 1);
    EXPECT_EQ(static_cast<int>(fu->getContents("", &s)), 1);
    std::vector<char> v;
    EXPECT_EQ(fu->getContents("empty.txt", &v), FileUtils::Status::OK);
    EXPECT_TRUE(v.empty());
    Data d;
    EXPECT_EQ(fu->getContents("text.txt", &d), FileUtils::Status::OK);
    EXPECT_EQ(d.getSize(), 5);
    EXPECT_EQ(static_cast<int>(FileUtils::Status::ReadFailed), 3);
    // A folder named by its full path opens but cannot be read.
    EXPECT_EQ(static_cast<int>(fu->getContents(root.path(), &s)), 3);
}

TEST_F(FileUtilsTest, ReadersStopTextAtAZeroByteButKeepData) {
    // The string reader ends at the zero byte and gives "ab", while the Data reader keeps all 5
    // bytes.
    root.write("z.bin", std::string("ab\0cd", 5));
    EXPECT_EQ(fu->getStringFromFile("z.bin"), "ab");
    EXPECT_EQ(fu->getDataFromFile("z.bin").getSize(), 5);
    EXPECT_EQ(fu->getStringFromFile("missing"), "");
    EXPECT_TRUE(fu->getDataFromFile("missing").isNull());
}

TEST_F(FileUtilsTest, SizesAndExistence) {
    root.write("five.txt", "12345");
    root.write("zero.txt", "");
    EXPECT_EQ(fu->getFileSize("five.txt"), 5);
    EXPECT_EQ(fu->getFileSize("zero.txt"), 0);
    EXPECT_TRUE(fu->isFileExist("zero.txt"));
    // A missing file reports -1, which keeps it apart from the empty file's 0.
    EXPECT_EQ(fu->getFileSize("missing.txt"), -1);
    EXPECT_TRUE(fu->isFileExist(root.path() + "five.txt"));
    EXPECT_FALSE(fu->isFileExist(root.path() + "missing.txt"));
}

TEST_F(FileUtilsTest, WritersAndWritablePath) {
    TempFolder writable;
    // The path is given without its trailing slash; the getter returns it with one.
    fu->setWritablePath(writable.path().substr(0, writable.path().size() - 1));
    EXPECT_EQ(fu->getWritablePath(), writable.path());
    std::string bytes("a\0b", 3);
    EXPECT_TRUE(fu->writeStringToFile(bytes, fu->getWritablePath() + "s.bin"));
    EXPECT_EQ(writable.read("s.bin"), bytes);
    Data data;
    data.copy(reinterpret_cast<const unsigned char*>("xyz"), 3);
    EXPECT_TRUE(fu->writeDataToFile(data, fu->getWritablePath() + "d.bin"));
    EXPECT_EQ(writable.read("d.bin"), "xyz");
    // Missing folders are not created, so the write fails.
    EXPECT_FALSE(fu->writeStringToFile("x", writable.path() + "no/such/dir/f"));
}

TEST_F(FileUtilsTest, NamesInsideDataFilesResolveAgainstTheNamingFilesFolder) {
    // The name is joined to the folder of the naming file; a naming file with no folder leaves the
    // name unchanged.
    EXPECT_EQ(fu->fullPathFromRelativeFile("Items02-hd.png", "images/themes/items/Items02-hd.plist"),
              "images/themes/items/Items02-hd.png");
    EXPECT_EQ(fu->fullPathFromRelativeFile("tiles.png", "map.tmx"), "tiles.png");
}

TEST_F(FileUtilsTest, PropertyListsRoundTrip) {
    ValueMap dict;
    // Non-ASCII text and XML special characters check that writing escapes them and reading
    // restores them.
    dict["name"] = Value("黑体 <&>");
    dict["count"] = Value(3);
    dict["ratio"] = Value(0.5);
    dict["on"] = Value(true);
    ValueVector list{Value(1), Value("two")};
    dict["list"] = Value(list);
    std::string path = root.path() + "strings.plist";
    ASSERT_TRUE(fu->writeValueMapToFile(dict, path));
    ValueMap back = fu->getValueMapFromFile("strings.plist");
    EXPECT_EQ(back["name"].asString(), "黑体 <&>");
    EXPECT_EQ(back["count"].asInt(), 3);
    EXPECT_FLOAT_EQ(back["ratio"].asFloat(), 0.5f);
    EXPECT_TRUE(back["on"].asBool());
    EXPECT_EQ(back["list"].asValueVector().at(1).asString(), "two");
    // A truncated plist yields an empty map, not a partial one.
    root.write("broken.plist", "<plist><dict><key>a</key>");
    EXPECT_TRUE(fu->getValueMapFromFile("broken.plist").empty());
}

TEST_F(FileUtilsTest, AnInstalledSubclassAnswersEveryEngineRead) {
    // Settings are made on the engine instance before the delegate is installed, to check that
    // they carry over.
    fu->setSearchPaths({"hd"});
    TempFolder writable;
    fu->setWritablePath(writable.path());
    auto* memory = new MemoryFileUtils();
    memory->files["strings/string.xml"] = "<plist><dict><key>hello</key><string>你好</string></dict></plist>";
    memory->files["empty.txt"] = "";
    FileUtils::setDelegate(memory);
    ASSERT_EQ(FileUtils::getInstance(), memory);

    // The previous configuration came along, through the subclass's own setter.
    EXPECT_EQ(memory->searchPathsSeen, std::vector<std::string>{"hd"});
    EXPECT_EQ(memory->getWritablePath(), writable.path());

    // From here on, reads through the singleton reach the subclass overrides.
    auto* engine = FileUtils::getInstance();
    EXPECT_EQ(engine->getValueMapFromFile("strings/string.xml")["hello"].asString(), "你好");
    EXPECT_EQ(engine->fullPathForFilename("strings/string.xml"), "strings/string.xml");
    // createWithContentsOfFile also reads through the override, and its length matches the stored
    // byte count.
    EXPECT_EQ(__String::createWithContentsOfFile("strings/string.xml")->length(),
              static_cast<int>(memory->files["strings/string.xml"].size()));
    // A packaged file of length 0 exists but has no contents.
    EXPECT_TRUE(engine->isFileExist("empty.txt"));
    std::string s;
    // The override maps an empty packaged entry to NotExists, even though isFileExist reports the
    // name as present.
    EXPECT_EQ(engine->getContents("empty.txt", &s), FileUtils::Status::NotExists);
}
