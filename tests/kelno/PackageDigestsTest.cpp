// The digest list a package carries: its text as sha256sum writes it, lines found however a
// member's name is spelt, lines that do not read refused, and the list recorded from and stored
// into a package.
#include "TestSupport.h"

#include "kelno/core/PackageDigests.h"
#include "kelno/core/Sha256.h"

#include <gtest/gtest.h>

using kelno::PackageDigests;
using namespace testsupport;

namespace {

const std::string DIGEST_A(64, 'a');
const std::string DIGEST_B(64, 'b');

TEST(PackageDigests, ReadsAndWritesTheTextSha256sumPrints) {
    PackageDigests digests;
    std::string problem;
    ASSERT_TRUE(digests.parse(DIGEST_B + " *sound/Win.mp3\n" + DIGEST_A + "  Config/Tower.csv\n", problem)) << problem;
    EXPECT_EQ(digests.find("Config/Tower.csv"), DIGEST_A);
    EXPECT_EQ(digests.find("sound/Win.mp3"), DIGEST_B);
    EXPECT_EQ(digests.find("absent"), "");
    // Names in byte order, each with two blanks, whatever the text they came from.
    EXPECT_EQ(digests.text(), DIGEST_A + "  Config/Tower.csv\n" + DIGEST_B + "  sound/Win.mp3\n");
    EXPECT_EQ(digests.names(), (std::vector<std::string>{"Config/Tower.csv", "sound/Win.mp3"}));
    ASSERT_TRUE(digests.parse("", problem));
    EXPECT_TRUE(digests.names().empty());
}

// A name is found, set and erased as the package finds members: by its hash, which folds the case
// of A to Z and "\" against "/"; a member has one line whatever spelling set it last.
TEST(PackageDigests, OneLineAMemberHoweverItsNameIsSpelt) {
    PackageDigests digests;
    digests.set("Config/Tower.csv", DIGEST_A);
    EXPECT_EQ(digests.find("config\\TOWER.csv"), DIGEST_A);
    digests.set("config/tower.csv", DIGEST_B);
    EXPECT_EQ(digests.names(), std::vector<std::string>{"config/tower.csv"});
    EXPECT_EQ(digests.find("Config/Tower.csv"), DIGEST_B);
    digests.erase("CONFIG/TOWER.CSV");
    EXPECT_TRUE(digests.names().empty());
    EXPECT_TRUE(PackageDigests::isListName("sha256sums"));
    EXPECT_FALSE(PackageDigests::isListName("Config/SHA256SUMS"));
}

TEST(PackageDigests, ALineThatIsNotADigestAndANameDoesNotRead) {
    const struct {
        std::string text;
        const char* line;
    } cases[] = {
        {"not a digest\n", "line 1"},
        {DIGEST_A + "  a\n" + std::string(63, 'a') + "  b\n", "line 2"}, // one digit short
        {DIGEST_A + "  a\n" + std::string(64, 'A') + "  b\n", "line 2"}, // upper case
        {DIGEST_A + "  a\n" + std::string(64, 'g') + "  b\n", "line 2"}, // not hex
        {DIGEST_A + "\n", "line 1"},                                     // no name
        {DIGEST_A + " a\n", "line 1"},                                   // one blank
        {DIGEST_A + "  a\n\n" + DIGEST_B + "  b\n", "line 2"},           // a blank line
        // Two lines for one member: the later one would replace the first unseen.
        {DIGEST_A + "  Config/Tower.csv\n" + DIGEST_B + "  config\\TOWER.csv\n", "line 2"},
        // A name with the same hash as an earlier one is the same member to the package.
        {DIGEST_A + "  Config/GameConfig_ios.csv\n" + DIGEST_B + "  d\xECnfig/GameConfig_ios.csv\n", "line 2"},
    };
    for (const auto& c : cases) {
        PackageDigests digests;
        digests.set("kept", DIGEST_A);
        std::string problem;
        EXPECT_FALSE(digests.parse(c.text, problem)) << c.text;
        EXPECT_NE(problem.find(std::string("SHA256SUMS ") + c.line), std::string::npos) << problem;
        EXPECT_TRUE(digests.names().empty()) << "a list that does not read holds nothing: " << c.text;
    }
}

class PackageDigestsInAPackage : public ::testing::Test {
protected:
    void SetUp() override {
        path = dir.file("p.zpk");
        buildPackage(path, {{"Config/Tower.csv", text(20000), true},
                            {"gone.txt", "removed before the digests", false},
                            {"sound/Win.mp3", noise(9000), true},
                            {"empty.txt", "", false}});
        package = zp::openPackage(path.c_str());
        ASSERT_TRUE(package);
        ASSERT_TRUE(package->removeFile("gone.txt"));
    }
    TempDir dir;
    std::string path;
    std::shared_ptr<zp::IPackage> package;
};

// Every live member is recorded with the digest of its content (compressed members inflated), the
// list itself and deleted members not; stored, the list reads back from the package reopened.
TEST_F(PackageDigestsInAPackage, RecordsEveryLiveMemberAndReadsBackWhatItStored) {
    PackageDigests digests;
    std::string problem;
    EXPECT_EQ(digests.load(*package, problem), PackageDigests::Load::Absent);
    ASSERT_TRUE(digests.recordAll(*package, problem)) << problem;
    EXPECT_EQ(digests.names(), (std::vector<std::string>{"Config/Tower.csv", "empty.txt", "sound/Win.mp3"}));
    EXPECT_EQ(digests.find("Config/Tower.csv"), kelno::Sha256::hexOf(text(20000)));
    EXPECT_EQ(digests.find("sound/Win.mp3"), kelno::Sha256::hexOf(noise(9000)));
    EXPECT_EQ(digests.find("empty.txt"), kelno::Sha256::hexOf(""));
    ASSERT_TRUE(digests.store(*package));
    // Recorded again with the list present, the list does not record itself.
    ASSERT_TRUE(digests.recordAll(*package, problem)) << problem;
    EXPECT_EQ(digests.names().size(), 3u);
    ASSERT_TRUE(digests.store(*package));
    package.reset();

    package = zp::openPackage(path.c_str(), zp::OPEN_READONLY);
    ASSERT_TRUE(package);
    PackageDigests loaded;
    ASSERT_EQ(loaded.load(*package, problem), PackageDigests::Load::Read) << problem;
    EXPECT_EQ(loaded.text(), digests.text());
    EXPECT_EQ(readMember(*package, PackageDigests::MEMBER_NAME), digests.text());
}

TEST_F(PackageDigestsInAPackage, AMemberThatDoesNotReadWholeIsNamed) {
    // A table whose stored bytes no longer inflate.
    const std::string bytes = readFile(path);
    package.reset();
    const ParsedPackage parsed = parsePackage(path);
    std::string damaged = bytes;
    for (const zp::FileEntry& entry : parsed.entries) {
        if (entry.nameHash == zp::stringHash("Config/Tower.csv")) {
            damaged.replace(entry.dataOffset + entry.storedSize / 2, 32, std::string(32, '\xff'));
        }
    }
    writeFile(path, damaged);
    package = zp::openPackage(path.c_str());
    ASSERT_TRUE(package);
    PackageDigests digests;
    std::string problem;
    EXPECT_FALSE(digests.recordAll(*package, problem));
    EXPECT_NE(problem.find("member Config/Tower.csv does not read whole"), std::string::npos) << problem;
    std::string digest;
    EXPECT_FALSE(PackageDigests::digestOf(*package, "Config/Tower.csv", digest));
    EXPECT_FALSE(PackageDigests::digestOf(*package, "absent", digest));
}

} // namespace
