// The resource set is reproducible: two runs of the generator give the same files, packing them gives
// the same package, and that package is the one the build put into bundle/.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace {

std::string readAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

int run(const std::string& command) { return std::system((command + " > /dev/null 2>&1").c_str()); }

} // namespace

TEST(DeterminismTest, TwoBuildsOfTheResourceSetAreByteIdentical) {
    const fs::path binary = TDGAME_BINARY_DIR;
    const fs::path assetgen = binary / "tools/assetgen/assetgen";
    const fs::path zpack = binary / "tools/zpack/zpack";
    ASSERT_TRUE(fs::exists(assetgen) && fs::exists(zpack)) << "build the assetgen and zpack targets";
    const fs::path work = fs::temp_directory_path() / ("assets-determinism-" + std::to_string(::getpid()));
    fs::remove_all(work);
    const std::string sources = std::string(TDGAME_SOURCE_DIR) + "/assets";
    ASSERT_EQ(run(assetgen.string() + " " + sources + " " + (work / "a").string()), 0);
    ASSERT_EQ(run(assetgen.string() + " " + sources + " " + (work / "b").string()), 0);

    size_t files = 0;
    for (const auto& entry : fs::recursive_directory_iterator(work / "a")) {
        if (!entry.is_regular_file())
            continue;
        const fs::path twin = work / "b" / fs::relative(entry.path(), work / "a");
        ASSERT_TRUE(fs::exists(twin)) << twin;
        EXPECT_TRUE(readAll(entry.path()) == readAll(twin)) << entry.path() << " differs between runs";
        ++files;
    }
    EXPECT_GT(files, 300u);

    // Packed as the build packs: the fee file that stays beside the package recorded in its list.
    for (const char* set : {"a", "b"}) {
        ASSERT_EQ(run(zpack.string() + " pack " + (work / set / "package").string() + " " +
                      (work / (std::string(set) + ".zpk")).string() + " --beside " +
                      (work / set / "beside/feedata_apple.xml").string()),
                  0);
    }
    const std::string first = readAll(work / "a.zpk");
    EXPECT_FALSE(first.empty());
    EXPECT_TRUE(first == readAll(work / "b.zpk")) << "packing the same files twice gave different packages";
    EXPECT_TRUE(first == readAll(fs::path(TDGAME_BUNDLE_DIR) / "001.zpk"))
        << "bundle/001.zpk is not what the sources give: rebuild the bundle target";
    fs::remove_all(work);
}
