// The table reader: lines into fields with the authored quirks, and cell conversions.
#include "FrameworkFixture.h"

#include "CsvReader.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

struct LineCase {
    const char* line;
    std::vector<std::string> fields;
};

class CsvLineTest : public ::testing::TestWithParam<LineCase> {};

TEST_P(CsvLineTest, SplitsIntoFields) {
    EXPECT_EQ(parseCsvLine(GetParam().line), GetParam().fields) << "line: " << GetParam().line;
}

INSTANTIATE_TEST_SUITE_P(Lines, CsvLineTest,
                         ::testing::Values(LineCase{"1,2,3", {"1", "2", "3"}}, LineCase{"1,,3", {"1", "", "3"}},
                                           LineCase{"1,2,", {"1", "2"}}, LineCase{",1", {"", "1"}},
                                           LineCase{"1,2\r", {"1", "2"}}, LineCase{"\r", {}}, LineCase{"", {}},
                                           // The closing quote's own index is where the next field starts after.
                                           LineCase{"a,\"b,c\",d", {"a", "b,c", "", "d"}},
                                           LineCase{"a,\"b\"", {"a", "b"}},
                                           // A quote among the last two characters gives an empty field.
                                           LineCase{"a,\"", {"a", ""}}, LineCase{"a,\"x", {"a", ""}},
                                           // No escaping: a doubled quote ends the field.
                                           LineCase{"\"a\"\"b\",c", {"a", "b", "", "c"}},
                                           // An unterminated quoted field stops before the line's last character.
                                           LineCase{"\"abc", {"ab"}}, LineCase{"x|y|z,1_2", {"x|y|z", "1_2"}}));

// Each field reader answers the index the next field starts after: a plain field the "," that ended
// it, a quoted field its closing quote (or the line's last index when none comes before it).
TEST(CsvFieldReaders, AnswerWhereTheFieldEnded) {
    struct Case {
        const char* line;
        std::size_t start;
        bool quoted;
        std::size_t end;
        const char* field;
    };
    const Case cases[] = {
        {"ab,c", 0, false, 2, "ab"},  {"ab,c", 3, false, 4, "c"},  {"ab,", 3, false, 3, ""},
        {"", 0, false, 0, ""},        {"ab", 5, false, 2, ""},     {"\"b,c\",d", 0, true, 4, "b,c"},
        {"a,\"b\"", 2, true, 4, "b"}, {"\"abc", 0, true, 3, "ab"}, {"a,\"x", 2, true, 3, ""},
        {"\"", 0, true, 1, ""},       {"", 0, true, 1, ""},        {"a\"\"b", 1, true, 2, ""},
    };
    for (const Case& c : cases) {
        std::string field = "kept:";
        const std::size_t end =
            c.quoted ? parseQuotedField(c.line, c.start, field) : parsePlainField(c.line, c.start, field);
        EXPECT_EQ(end, c.end) << c.line << " from " << c.start;
        EXPECT_EQ(field, std::string("kept:") + c.field) << c.line << " from " << c.start;
    }
}

TEST(CsvSplit, DropsEmptyPieces) {
    EXPECT_EQ(splitByChar("a\n\nb\n", '\n'), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(splitByChar("\na", '\n'), (std::vector<std::string>{"a"}));
    EXPECT_TRUE(splitByChar("", '\n').empty());
}

TEST(CsvCells, ListsOfNumbers) {
    EXPECT_EQ(parseIntList("1|2|"), (std::vector<int>{1, 2}));
    EXPECT_EQ(parseIntList("|7"), (std::vector<int>{0, 7}));
    EXPECT_EQ(parseIntList("1||2"), (std::vector<int>{1, 0, 2}));
    EXPECT_EQ(parseIntList("-3|4x"), (std::vector<int>{-3, 4}));
    EXPECT_TRUE(parseIntList("").empty());
    EXPECT_EQ(parseFloatList("0.5|1e1|abc"), (std::vector<float>{0.5f, 10.0f, 0.0f}));
    EXPECT_TRUE(parseFloatList("").empty());
}

TEST(CsvCells, CountLists) {
    EXPECT_EQ(parseCountList("3_2|5_1"), (std::vector<int>{3, 3, 5}));
    EXPECT_EQ(parseCountList("10_3|11_0|12_1"), (std::vector<int>{10, 10, 10, 12}));
    EXPECT_EQ(parseCountList("4"), (std::vector<int>{4, 4, 4, 4}));
    EXPECT_EQ(parseCountList("7_-2|8_1"), (std::vector<int>{8}));
    EXPECT_TRUE(parseCountList("").empty());
}

TEST(CsvCells, ADamagedCountCellCannotAskForBillionsOfEntries) {
    EXPECT_EQ(parseCountList("1_2000000000").size(), 10000u);
}

TEST(CsvCells, TextAndIntegerConversions) {
    int value = -1;
    EXPECT_TRUE(stringToInt("12abc", value));
    EXPECT_EQ(value, 12);
    EXPECT_TRUE(stringToInt("abc", value));
    EXPECT_EQ(value, 0);
    std::string text;
    EXPECT_TRUE(intToString(-5, text));
    EXPECT_EQ(text, "-5");
    EXPECT_EQ(cellToInt("  42"), 42);
    EXPECT_FLOAT_EQ(cellToFloat("2.5x"), 2.5f);
}

// A number beyond the range of its type is never wrapped or narrowed into it (atoi wrapped
// 99999999999 round to 1,215,752,191): it reads as 0, and the cell is handed to the caller to name.
// Numbers within the range read as atoi and atof read them.
TEST(CsvCells, NumbersBeyondTheirRangeReadAsZeroAndAreHandedBack) {
    const struct {
        const char* cell;
        int value;
        bool fits;
    } ints[] = {
        {"2147483647", INT_MAX, true},
        {"-2147483648", INT_MIN, true},
        {"2147483648", 0, false},
        {"-2147483649", 0, false},
        {"99999999999", 0, false},
        {"99999999999999999999999", 0, false},
        {"3000000000x", 0, false},
        {" 42abc", 42, true},
        {"+7", 7, true},
        {"abc", 0, true},
        {"", 0, true},
        {"000000000000000000012", 12, true},
    };
    for (const auto& c : ints) {
        std::string found;
        EXPECT_EQ(cellToInt(c.cell, &found), c.value) << c.cell;
        EXPECT_EQ(found, c.fits ? "" : c.cell);
        int value = -1;
        EXPECT_EQ(stringToInt(c.cell, value), c.fits) << c.cell;
        EXPECT_EQ(value, c.value) << c.cell;
    }
    const struct {
        const char* cell;
        float value;
        bool fits;
    } floats[] = {
        {"3.4e38", 3.4e38f, true}, {"1e39", 0, false}, {"-1e39", 0, false}, {"1e400", 0, false},
        {"inf", 0, false},         {"nan", 0, false},  {"1e-50", 0, true},  {"2.5x", 2.5f, true},
    };
    for (const auto& c : floats) {
        std::string found;
        EXPECT_FLOAT_EQ(cellToFloat(c.cell, &found), c.value) << c.cell;
        EXPECT_EQ(found, c.fits ? "" : c.cell);
    }
    // In lists the piece reads as 0 and the first such piece is handed back.
    std::string found;
    EXPECT_EQ(parseIntList("20|40|99999999999|120", &found), (std::vector<int>{20, 40, 0, 120}));
    EXPECT_EQ(found, "99999999999");
    found.clear();
    EXPECT_EQ(parseIntList("1|3000000000|4000000000", &found), (std::vector<int>{1, 0, 0}));
    EXPECT_EQ(found, "3000000000");
    found.clear();
    EXPECT_EQ(parseFloatList("1|1e39", &found), (std::vector<float>{1, 0}));
    EXPECT_EQ(found, "1e39");
    found.clear();
    EXPECT_EQ(parseCountList("5_1|7_99999999999", &found), std::vector<int>{5}) << "a count beyond an int adds none";
    EXPECT_EQ(found, "99999999999");
    // Asked without a place for it, the conversion names the cell in the log.
    testing::internal::CaptureStdout();
    EXPECT_EQ(cellToInt("99999999999"), 0);
    const std::string log = testing::internal::GetCapturedStdout();
    EXPECT_NE(log.find("\"99999999999\" is beyond the range"), std::string::npos) << log;
}

class CsvFileTest : public fwtest::FrameworkTest {};

TEST_F(CsvFileTest, CrLfAndBlankLinesReadLikePlainLines) {
    bundleFile("Config/unix.csv", "h1,h2\n1,2\n\n\n3,4\n");
    bundleFile("Config/dos.csv", "h1,h2\r\n1,2\r\n\r\n3,4\r\n");
    const CsvRows unix = readCsvFile("Config/unix.csv");
    const CsvRows dos = readCsvFile("Config/dos.csv");
    ASSERT_EQ(unix.size(), 3u);
    EXPECT_EQ(unix[1], (CsvRow{"1", "2"}));
    EXPECT_EQ(unix[2], (CsvRow{"3", "4"}));
    // A line of "\r" alone is a row without fields.
    ASSERT_EQ(dos.size(), 4u);
    EXPECT_EQ(dos[1], unix[1]);
    EXPECT_TRUE(dos[2].empty());
    EXPECT_EQ(dos[3], unix[2]);
}

TEST_F(CsvFileTest, AMissingFileHasNoRows) {
    EXPECT_TRUE(readCsvFile("Config/none.csv").empty());
}

} // namespace
