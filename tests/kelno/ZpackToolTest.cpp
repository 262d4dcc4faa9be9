// The zpack command line on damaged and crafted packages: it refuses to write into them, says on
// standard error which package and member is wrong and how, and keeps standard output for data.
#include "TestSupport.h"

#include "kelno/core/zpack/zpack.h"

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <string>

using namespace testsupport;

namespace {

struct ToolRun {
    int status;
    std::string out;
    std::string err;
};

class ZpackTool : public ::testing::Test {
protected:
    // Runs the tool in the test's folder with the arguments (quoted by the caller where needed).
    ToolRun zpack(const std::string& arguments) {
        const std::string command =
            "cd '" + dir.path() + "' && '" + TDGAME_ZPACK_TOOL + "' " + arguments + " > stdout.txt 2> stderr.txt";
        const int status = std::system(command.c_str());
        return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, readFile(dir.file("stdout.txt")),
                readFile(dir.file("stderr.txt"))};
    }
    TempDir dir;
};

} // namespace

// A table out of offset order would have the new member written over a.txt.
TEST_F(ZpackTool, RefusesToAddToAPackageWhoseMembersAreOutOfOrder) {
    const std::string crafted = laidOutPackage({{"b.txt", 5128, 100, 'b'}, {"a.txt", 128, 5000, 'a'}});
    writeFile(dir.file("p.zpk"), crafted);
    writeFile(dir.file("new.txt"), "the new member's bytes");
    const ToolRun add = zpack("add p.zpk new.txt new.txt");
    EXPECT_EQ(add.status, 1);
    EXPECT_NE(add.err.find("p.zpk: member a.txt: its data at 128 starts before member b.txt ends"), std::string::npos)
        << add.err;
    EXPECT_EQ(add.err.find("zpack-tmp"), std::string::npos) << "the temporary copy is never named\n" << add.err;
    EXPECT_EQ(readFile(dir.file("p.zpk")), crafted);
    EXPECT_EQ(zpack("cat p.zpk a.txt").out, std::string(5000, 'a'));

    const ToolRun verify = zpack("verify p.zpk");
    EXPECT_EQ(verify.status, 1);
    EXPECT_NE(verify.err.find("member a.txt"), std::string::npos) << verify.err;
    EXPECT_NE(verify.err.find("out of offset order"), std::string::npos) << verify.err;
}

// A stored size of 0xFFFFFFF0 once let an add grow the package to 4 GiB.
TEST_F(ZpackTool, ACorruptMemberIsReportedAsCorruptAndNothingIsAdded) {
    const std::string crafted = laidOutPackage({{"a.txt", 128, 100, 'a'}, {"raw", 228, 0xFFFFFFF0u, 'r'}});
    writeFile(dir.file("p.zpk"), crafted);
    writeFile(dir.file("new.txt"), "new");
    EXPECT_EQ(zpack("add p.zpk new.txt new.txt").status, 1);
    EXPECT_EQ(readFile(dir.file("p.zpk")), crafted);

    const ToolRun cat = zpack("cat p.zpk raw");
    EXPECT_EQ(cat.status, 1);
    EXPECT_EQ(cat.out, "") << "nothing but member data goes to standard output";
    EXPECT_NE(cat.err.find("p.zpk: member raw: corrupt: its data"), std::string::npos) << cat.err;
    EXPECT_NE(cat.err.find("past the end of the package"), std::string::npos) << cat.err;
    EXPECT_EQ(cat.err.find("no member"), std::string::npos) << cat.err;

    const ToolRun absent = zpack("cat p.zpk nothing");
    EXPECT_EQ(absent.status, 1);
    EXPECT_NE(absent.err.find("p.zpk: no member nothing"), std::string::npos) << absent.err;
    EXPECT_EQ(zpack("cat p.zpk a.txt").out, std::string(100, 'a'));
}

TEST_F(ZpackTool, AWriteToAnotherVersionNamesThePackageAndTheVersion) {
    std::string bytes = laidOutPackage({{"a.txt", 128, 10, 'a'}});
    bytes.replace(4, 4, "0200");
    writeFile(dir.file("old.zpk"), bytes);
    writeFile(dir.file("new.txt"), "new");
    const ToolRun add = zpack("add old.zpk new.txt new.txt");
    EXPECT_EQ(add.status, 1);
    EXPECT_NE(add.err.find("old.zpk: version \"0200\" can be read but not written"), std::string::npos) << add.err;
    EXPECT_EQ(add.err.find("zpack-tmp"), std::string::npos) << add.err;
    EXPECT_EQ(zpack("cat old.zpk a.txt").out, std::string(10, 'a'));
}

// create makes only packages the library opens: sizes it would refuse are usage errors (exit 2);
// any entry size from 48 up is the format's.
TEST_F(ZpackTool, CreateRefusesSizesThePackagesCouldNotBeWrittenWith) {
    const struct {
        const char* options;
        int status;
    } cases[] = {
        {"--chunk-size 16777216", 0}, {"--chunk-size 16777217", 2}, {"--chunk-size 4095", 2},
        {"--entry-size 47", 2},       {"--entry-size 0", 0},        {"--entry-size 70000", 0},
        {"--entry-size 16777216", 0}, {"--entry-size 16777217", 2},
    };
    int n = 0;
    for (const auto& c : cases) {
        const std::string name = "c" + std::to_string(n++) + ".zpk";
        EXPECT_EQ(zpack("create " + name + " " + c.options).status, c.status) << c.options;
        EXPECT_EQ(fileExists(dir.file(name)), c.status == 0) << c.options;
    }
    writeFile(dir.file("m.txt"), text(3000));
    ASSERT_EQ(zpack("add c5.zpk m.txt m.txt --compress").status, 0);
    EXPECT_EQ(zpack("cat c5.zpk m.txt").out, text(3000));
    EXPECT_EQ(zpack("verify c5.zpk").status, 0);
    EXPECT_EQ(zpack("add c5.zpk n.txt m.txt --chunk-size 16777217").status, 2);
}
