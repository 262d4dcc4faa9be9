// The resource package's check before a start: a package that is missing, cut short, overwritten
// or whose tables do not read whole is refused with words that name the file; a sound one passes.
#include "ResourcePackageCheck.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

using namespace testsupport;

namespace {

const std::vector<Member> MEMBERS = {{"Config/Tower.csv", text(20000), true},
                                     {"Config/LoginAward.csv", "day,type,amount\n1,1,10\n", false},
                                     {"sound/mp3/battle/Win.mp3", noise(9000), true}};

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
};

} // namespace

TEST(ResourcePackageCheck, RefusesAPackageThatDoesNotOpenOrWhoseTablesDoNotRead) {
    for (const DamageCase& c : CASES) {
        TempDir folder;
        const std::string path = folder.file("001.zpk");
        buildPackage(path, MEMBERS);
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
