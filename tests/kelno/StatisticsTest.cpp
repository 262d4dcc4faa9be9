// Statistics: each report reaches the analytics SDK with its arguments in the SDK's order, and the
// SDK writes one JSON line per report once started with the Info.plist's key.
#include "ServicesFixture.h"

#include "kelno/core/FileUtils.h"
#include "kelno/stats/AnalyticsSink.h"
#include "kelno/stats/DataTJ.h"
#include "kelno/stats/DataTJManagerImplApple.h"
#include "platform/HeldFolder.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <fcntl.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <sstream>

using namespace testsupport;

namespace {

const char* const PLIST_HEAD = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><plist version=\"1.0\"><dict>";

class StatisticsTest : public ServicesFixture {
protected:
    void SetUp() override {
        ServicesFixture::SetUp();
        kelno::tj::AnalyticsSink::destroyInstance();
        kelno::tj::setSink([this](const kelno::tj::Record& record) { records.push_back(record); });
    }
    void TearDown() override {
        kelno::tj::setSink(nullptr);
        kelno::tj::AnalyticsSink::destroyInstance();
        ServicesFixture::TearDown();
    }
    void startWithKey(const std::string& key) {
        bundleFile("Info.plist",
                   std::string(PLIST_HEAD) + "<key>AnalyticsAppKey</key><string>" + key + "</string></dict></plist>");
        kelno::tj::init();
    }
    std::vector<std::string> lines() const {
        std::istringstream in(readFile(documents.file("analytics.jsonl")));
        std::vector<std::string> all;
        for (std::string line; std::getline(in, line);) {
            all.push_back(line);
        }
        return all;
    }
    std::vector<kelno::tj::Record> records;
};

TEST_F(StatisticsTest, EachReportIsOneLineWithItsArgumentsInTheSdksOrder) {
    startWithKey("secret-app-key");
    kelno::tj::pay(6.0, 60.0, 21);
    kelno::tj::use("coin", 15, 0.0);
    kelno::tj::bonus("key", 2, 0.0, 1);
    kelno::tj::event("push_click", "push");
    kelno::tj::failLevel("level_101");
    const std::vector<std::string> written = lines();
    ASSERT_EQ(written.size(), 6u);
    EXPECT_EQ(written[1], R"({"call":"pay","cash":6.0,"source":21,"coin":60.0})");
    EXPECT_EQ(written[2], R"({"call":"use","item":"coin","amount":15,"price":0.0})");
    EXPECT_EQ(written[3], R"({"call":"bonus","item":"key","amount":2,"price":0.0,"source":1})");
    EXPECT_EQ(written[4], R"({"call":"event","id":"push_click","label":"push"})");
    EXPECT_EQ(written[5], R"({"call":"failLevel","level":"level_101"})");
    const auto start = nlohmann::json::parse(written[0]);
    EXPECT_EQ(start["call"], "init");
    EXPECT_EQ(start["channel"], "app store");
    // The key starts the SDK but is written nowhere.
    EXPECT_EQ(readFile(documents.file("analytics.jsonl")).find("secret-app-key"), std::string::npos);
    ASSERT_EQ(records.size(), 6u);
    EXPECT_EQ(records[1].call, "pay");
    EXPECT_DOUBLE_EQ(records[1].cash, 6.0);
    EXPECT_EQ(records[1].source, 21);
    EXPECT_DOUBLE_EQ(records[1].coin, 60.0);
}

// Every call of the SDK: its line, and the record the observer gets (call, id, label, amount, price,
// source, cash, coin, attributes, counter).
TEST_F(StatisticsTest, EveryCallOfTheSdkWritesItsOwnFieldsInItsOrder) {
    using kelno::tj::AnalyticsSink;
    struct Case {
        std::function<void(AnalyticsSink&)> call;
        const char* line;
        const char* record;
    };
    const Case cases[] = {
        {[](AnalyticsSink& s) { s.signIn("u7"); }, R"({"call":"signIn","user":"u7"})", "signIn|u7||0|0|0|0|0|0|0"},
        {[](AnalyticsSink& s) { s.signOff(); }, R"({"call":"signOff"})", "signOff|||0|0|0|0|0|0|0"},
        {[](AnalyticsSink& s) { s.setLevel(12); }, R"({"call":"setLevel","level":12})", "setLevel|||12|0|0|0|0|0|0"},
        {[](AnalyticsSink& s) { s.onPay(6, 21, 60); }, R"({"call":"pay","cash":6.0,"source":21,"coin":60.0})",
         "pay|||0|0|21|6|60|0|0"},
        {[](AnalyticsSink& s) { s.onPayItem(6, 21, "gem", 3, 2); },
         R"({"call":"payItem","cash":6.0,"source":21,"item":"gem","amount":3,"price":2.0})",
         "payItem|gem||3|2|21|6|0|0|0"},
        {[](AnalyticsSink& s) { s.onPurchase("gem", 2, 1.5); }, R"({"call":"buy","item":"gem","amount":2,"price":1.5})",
         "buy|gem||2|1.5|0|0|0|0|0"},
        {[](AnalyticsSink& s) { s.onUse("coin", 15, 0); }, R"({"call":"use","item":"coin","amount":15,"price":0.0})",
         "use|coin||15|0|0|0|0|0|0"},
        {[](AnalyticsSink& s) { s.onReward(30, 4); }, R"({"call":"bonusCoins","coin":30.0,"source":4})",
         "bonusCoins|||0|0|4|0|30|0|0"},
        {[](AnalyticsSink& s) { s.onRewardItem("key", 2, 0.5, 1); },
         R"({"call":"bonus","item":"key","amount":2,"price":0.5,"source":1})", "bonus|key||2|0.5|1|0|0|0|0"},
        {[](AnalyticsSink& s) { s.onBegin("level_101"); }, R"({"call":"startLevel","level":"level_101"})",
         "startLevel|level_101||0|0|0|0|0|0|0"},
        {[](AnalyticsSink& s) { s.onCompleted("level_102"); }, R"({"call":"finishLevel","level":"level_102"})",
         "finishLevel|level_102||0|0|0|0|0|0|0"},
        {[](AnalyticsSink& s) { s.onFailed("level_103"); }, R"({"call":"failLevel","level":"level_103"})",
         "failLevel|level_103||0|0|0|0|0|0|0"},
        {[](AnalyticsSink& s) { s.onEvent("tap", "menu"); }, R"({"call":"event","id":"tap","label":"menu"})",
         "event|tap|menu|0|0|0|0|0|0|0"},
        {[](AnalyticsSink& s) {
             s.onEvent("shop", {{"b", "2"}, {"a", "1"}});
         },
         R"({"call":"event","id":"shop","attributes":{"a":"1","b":"2"}})", "event|shop||0|0|0|0|0|2|0"},
        {[](AnalyticsSink& s) {
             s.onEvent("shop", {{"a", "1"}}, 5);
         },
         R"({"call":"event","id":"shop","attributes":{"a":"1"},"counter":5})", "event|shop||0|0|0|0|0|1|5"},
    };
    startWithKey("k");
    for (const Case& c : cases) {
        records.clear();
        c.call(*AnalyticsSink::getInstance());
        ASSERT_EQ(records.size(), 1u) << c.line;
        const kelno::tj::Record& r = records[0];
        std::ostringstream fields;
        fields << r.call << '|' << r.id << '|' << r.label << '|' << r.amount << '|' << r.price << '|' << r.source << '|'
               << r.cash << '|' << r.coin << '|' << r.attributes.size() << '|' << r.counter;
        EXPECT_EQ(fields.str(), c.record);
        EXPECT_EQ(lines().back(), c.line);
    }
}

TEST_F(StatisticsTest, WithoutAKeyNothingIsWrittenAndEveryCallReturns) {
    bundleFile("Info.plist", std::string(PLIST_HEAD) + "</dict></plist>");
    kelno::tj::init();
    kelno::tj::buy("buy_gem_60", 1, 6.0);
    kelno::tj::startLevel("level_101");
    kelno::tj::finishLevel("level_101");
    EXPECT_FALSE(fileExists(documents.file("analytics.jsonl")));
    // What the game passed still reached the SDK.
    ASSERT_EQ(records.size(), 3u);
    EXPECT_EQ(records[0].call, "buy");
    EXPECT_EQ(records[2].call, "finishLevel");
}

TEST_F(StatisticsTest, AttributesAreHandedOverAsAnOrderedMap) {
    startWithKey("k");
    kelno::tj::DataTJManagerImplApple::getInstance()->event("shop", {{"z", "1"}, {"a", "2"}, {"m", "3"}}, 4);
    const std::vector<std::string> written = lines();
    ASSERT_EQ(written.size(), 2u);
    EXPECT_EQ(written[1], R"({"call":"event","id":"shop","attributes":{"a":"2","m":"3","z":"1"},"counter":4})");
}

TEST_F(StatisticsTest, AFullFileIsMovedAsideSoItNeverGrowsWithoutBound) {
    writeFile(documents.file("analytics.jsonl"), std::string(kelno::tj::AnalyticsSink::MAX_FILE_BYTES, 'x'));
    startWithKey("k");
    kelno::tj::event("after", "");
    EXPECT_EQ(lines().size(), 2u);
    EXPECT_EQ(readFile(documents.file("analytics.jsonl.1")).size(),
              static_cast<std::size_t>(kelno::tj::AnalyticsSink::MAX_FILE_BYTES));
}

// The file is appended to only when it is a plain file. A link of that name (to the store's purchases,
// to a file elsewhere, to a file not there yet) or a folder of that name is left as it is with what it
// leads to, and no report is written for the rest of the run, not even once it is gone.
TEST_F(StatisticsTest, ReportsAreNeverWrittenThroughAFileThatIsNotTheGamesOwn) {
    namespace fs = std::filesystem;
    TempDir outside;
    const std::string file = documents.file("analytics.jsonl");
    const std::string store = documents.file("SandboxStore.txt");
    const std::string other = outside.file("other.txt");
    const std::string missing = outside.file("missing.txt");
    struct Case {
        const char* name;
        std::function<void()> plant;
        std::string target; // what must stay as it was
    };
    const Case cases[] = {
        {"a link to the store's file", [&]() { fs::create_symlink(store, file); }, store},
        {"a link to a file elsewhere", [&]() { fs::create_symlink(other, file); }, other},
        {"a link to a file not there", [&]() { fs::create_symlink(missing, file); }, missing},
        {"a folder", [&]() { fs::create_directory(file); }, file},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(file);
        fs::remove(missing);
        writeFile(store, "1|power5|purchased\n");
        writeFile(other, "someone else's\n");
        const auto contentOf = [](const std::string& path) {
            std::error_code error;
            if (fs::is_directory(path, error)) {
                return std::string(fs::is_empty(path, error) ? "<empty folder>" : "<folder with files>");
            }
            return fileExists(path) ? readFile(path) : std::string("<none>");
        };
        c.plant();
        const std::string before = contentOf(c.target);
        kelno::tj::AnalyticsSink::destroyInstance();
        startWithKey("k");
        kelno::tj::event("push_click", "push");
        EXPECT_EQ(contentOf(c.target), before);
        // Gone, or made a plain file again: still nothing in this run.
        fs::remove(file);
        kelno::tj::finishLevel("level_101");
        EXPECT_FALSE(fs::exists(fs::symlink_status(file)));
    }
    // A run that finds no file makes its own.
    kelno::tj::AnalyticsSink::destroyInstance();
    startWithKey("k");
    EXPECT_EQ(lines().size(), 1u);
    EXPECT_EQ(fs::hard_link_count(file), 1u);
}

// A file that also goes by another name (a backup of the folder made with cp -al, or a hard link to the
// store's purchases) is never appended to: the reports go on in a copy of the game's own, and the file
// of the other name keeps its bytes.
TEST_F(StatisticsTest, AFileOfOtherNamesIsReplacedByACopyOfTheGamesOwn) {
    namespace fs = std::filesystem;
    TempDir backup;
    const std::string file = documents.file("analytics.jsonl");
    const std::string earlier = "{\"call\":\"event\",\"id\":\"earlier\",\"label\":\"\"}\n";
    const char* const kinds[] = {"a backup's second name", "a hard link to the store's file"};
    for (const std::string kind : kinds) {
        SCOPED_TRACE(kind);
        fs::remove(file);
        const std::string other =
            kind == "a backup's second name" ? backup.file("analytics.jsonl") : documents.file("SandboxStore.txt");
        writeFile(other, kind == "a backup's second name" ? earlier : "1|power5|purchased\n");
        const std::string before = readFile(other);
        fs::create_hard_link(other, file);
        kelno::tj::AnalyticsSink::destroyInstance();
        startWithKey("k");
        kelno::tj::event("push_click", "push");
        EXPECT_EQ(readFile(other), before);
        EXPECT_EQ(fs::hard_link_count(file), 1u);
        const std::vector<std::string> written = lines();
        ASSERT_GE(written.size(), 2u);
        EXPECT_EQ(readFile(file).compare(0, before.size(), before), 0);
        EXPECT_EQ(written.back(), R"({"call":"event","id":"push_click","label":"push"})");
        fs::remove(other);
    }
}

// The reports go into the writable folder the process holds: its path pointed at another folder right
// after the check that lets a report be written (a second game may hold that one) takes none.
TEST_F(StatisticsTest, ReportsGoIntoTheHeldFolderWhenThePathIsSwappedRightAfterItsCheck) {
    namespace fs = std::filesystem;
    TempDir base;
    testsupport::FolderSwappedAfterEachCheck swapped(base);
    ASSERT_TRUE(swapped.held());
    startWithKey("k");
    EXPECT_NE(readFile(base.file("one/analytics.jsonl")).find("\"call\":\"init\""), std::string::npos);
    EXPECT_TRUE(fs::is_empty(base.file("two")));
}

} // namespace
