// The resource package's check before a start: a package that is missing, cut short, overwritten,
// whose tables do not read whole or differ from the ones its digest list records, or that has no
// digest list, is refused with words that name the file; a sound one passes.
#include "ResourcePackageCheck.h"

#include "TestSupport.h"

#include "kelno/core/PackageDigests.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

using namespace testsupport;

namespace {

const std::vector<Member> MEMBERS = {{"Config/Tower.csv", text(20000), true},
                                     {"Config/LoginAward.csv", "day,type,amount\n1,1,10\n", false},
                                     {"sound/mp3/battle/Win.mp3", noise(9000), true}};

// The package as the build packs it: its members, then the digest list of them all.
void buildPacked(const std::string& path, const std::vector<Member>& members) {
    buildPackage(path, members);
    std::shared_ptr<zp::IPackage> package = zp::openPackage(path.c_str());
    ASSERT_TRUE(package) << path;
    kelno::PackageDigests digests;
    std::string problem;
    ASSERT_TRUE(digests.recordAll(*package, problem)) << problem;
    ASSERT_TRUE(digests.store(*package));
}

// A member changed in place after packing, its stored bytes as long as before: it still reads
// whole, as a table edited by hand or a flipped bit on a disk would.
void changeInPlace(const std::string& path, const std::string& from, const std::string& to) {
    std::string bytes = readFile(path);
    const std::size_t at = bytes.find(from);
    ASSERT_NE(at, std::string::npos) << from;
    bytes.replace(at, from.size(), to);
    writeFile(path, bytes);
}

// Changes made through the package library, as a tool that knows nothing of the digest list would.
void changeMembers(const std::string& path, const std::function<void(zp::IPackage&)>& change) {
    std::shared_ptr<zp::IPackage> package = zp::openPackage(path.c_str());
    ASSERT_TRUE(package) << path;
    change(*package);
}

void addMember(zp::IPackage& package, const std::string& name, const std::string& content) {
    const std::string source = std::string(package.packageFilename()) + ".member";
    writeFile(source, content);
    ASSERT_TRUE(package.addFile(name.c_str(), source.c_str(), static_cast<zp::u32>(content.size()), 0)) << name;
}

// The stored bytes of a member overwritten in their middle: a damaged disk or a half-finished copy.
void damageMember(const std::string& path, const std::string& name) {
    const ParsedPackage parsed = parsePackage(path);
    std::string bytes = readFile(path);
    for (const zp::FileEntry& entry : parsed.entries) {
        if (entry.nameHash == zp::stringHash(name)) {
            bytes.replace(entry.dataOffset + entry.storedSize / 2, 64, std::string(64, '\xff'));
        }
    }
    writeFile(path, bytes);
}

struct DamageCase {
    const char* what;
    std::function<void(const std::string& path)> damage;
    const char* expected; // "" for a package that passes
};

const DamageCase CASES[] = {
    {"sound", [](const std::string&) {}, ""},
    {"missing", [](const std::string& path) { std::filesystem::remove(path); }, "is not found"},
    {"empty file", [](const std::string& path) { writeFile(path, ""); }, "cannot be opened"},
    {"cut in half",
     [](const std::string& path) {
         const std::string bytes = readFile(path);
         writeFile(path, bytes.substr(0, bytes.size() / 2));
     },
     "cannot be opened"},
    {"not a package", [](const std::string& path) { writeFile(path, std::string(4096, 'x')); }, "cannot be opened"},
    {"a member past the end",
     [](const std::string& path) {
         writeFile(path, laidOutPackage({{"Config/Tower.csv", 128, 1u << 25, 'a'}}));
     },
     "cannot be opened"},
    {"a table damaged", [](const std::string& path) { damageMember(path, "Config/Tower.csv"); },
     "Config/Tower.csv does not read whole"},
    {"a number changed in a table that still reads whole",
     [](const std::string& path) { changeInPlace(path, "1,1,10\n", "1,1,90\n"); },
     "Config/LoginAward.csv does not match its digest list"},
    {"a table replaced without its digest",
     [](const std::string& path) {
         changeMembers(path,
                       [](zp::IPackage& p) { addMember(p, "Config/LoginAward.csv", "day,type,amount\n1,1,99\n"); });
     },
     "Config/LoginAward.csv does not match its digest list"},
    {"a table added after packing",
     [](const std::string& path) {
         changeMembers(path, [](zp::IPackage& p) { addMember(p, "config/Lottery.csv", "id,p\n1,1\n"); });
     },
     "config/Lottery.csv is not in its digest list"},
    {"a recorded table removed",
     [](const std::string& path) {
         changeMembers(path, [](zp::IPackage& p) { ASSERT_TRUE(p.removeFile("Config/LoginAward.csv")); });
     },
     "Config/LoginAward.csv, named in its digest list, is missing"},
    {"no digest list",
     [](const std::string& path) {
         changeMembers(path, [](zp::IPackage& p) { ASSERT_TRUE(p.removeFile(kelno::PackageDigests::MEMBER_NAME)); });
     },
     "has no digest list SHA256SUMS"},
    {"a digest list that does not read",
     [](const std::string& path) {
         changeMembers(path,
                       [](zp::IPackage& p) { addMember(p, kelno::PackageDigests::MEMBER_NAME, "not digests\n"); });
     },
     "its digest list does not read: SHA256SUMS line 1"},
    // Only the tables are compared at the start (the pictures and sounds grant nothing, and reading
    // them all would slow every start): a changed sound passes.
    {"a sound changed", [](const std::string& path) { damageMember(path, "sound/mp3/battle/Win.mp3"); }, ""},
};

} // namespace

TEST(ResourcePackageCheck, RefusesAPackageThatDoesNotOpenOrWhoseTablesAreNotTheOnesPacked) {
    for (const DamageCase& c : CASES) {
        TempDir folder;
        const std::string path = folder.file("001.zpk");
        buildPacked(path, MEMBERS);
        c.damage(path);
        const std::string problem = ResourcePackageCheck::problemWith(path);
        if (std::string(c.expected).empty()) {
            EXPECT_EQ(problem, "") << c.what;
            continue;
        }
        EXPECT_NE(problem.find(c.expected), std::string::npos) << c.what << ": " << problem;
        EXPECT_NE(problem.find(path), std::string::npos) << c.what << " does not name the file: " << problem;
    }
}
