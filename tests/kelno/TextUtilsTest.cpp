// Trimming, Base64, UTF-8 length and substring, dates and log lines.
#include "kelno/core/TextUtils.h"
#include "kelno/core/Log.h"

#include <gtest/gtest.h>

TEST(TextUtils, Base64FollowsRfc4648) {
    const std::pair<std::string, std::string> cases[] = {
        {"", ""},
        {"f", "Zg=="},
        {"fo", "Zm8="},
        {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="},
        {"fooba", "Zm9vYmE="},
        {"foobar", "Zm9vYmFy"},
        {std::string("\xFF\xFE\x00\x80", 4), "//4AgA=="},
        {"appid=1&lsn=2", "YXBwaWQ9MSZsc249Mg=="},
    };
    for (const auto& [input, expected] : cases) {
        EXPECT_EQ(kelno::base64Encode(input), expected) << input;
    }
}

TEST(TextUtils, TrimmingTakesBlanksOffBothEndsOnly) {
    const std::pair<std::string, std::string> cases[] = {
        {"", ""},
        {" \t\r\n\f\v", ""},
        {"\n  http://a/b?c=1 \r\n", "http://a/b?c=1"},
        {"a b", "a b"},
        {"\tx\t", "x"},
    };
    for (const auto& [input, expected] : cases) {
        EXPECT_EQ(kelno::trimBlanks(input), expected) << input;
    }
}

TEST(TextUtils, Utf8LengthAndSubstringCountCharacters) {
    const char* mixed = "\xE4\xB8\xAD\xE6\x96\x87"
                        "a"; // two Chinese characters, then "a"
    EXPECT_EQ(kelno::utf8Length(mixed), 3);
    EXPECT_EQ(kelno::utf8Substr(mixed, 1, 2), "\xE6\x96\x87");
    EXPECT_EQ(kelno::utf8Substr(mixed, 1, 99), "\xE6\x96\x87"
                                               "a");
    EXPECT_EQ(kelno::utf8Substr(mixed, 0, 3), mixed);
    EXPECT_EQ(kelno::utf8Substr(mixed, 3, 5), "");
    EXPECT_EQ(kelno::utf8Substr(mixed, 2, 1), "");
    EXPECT_EQ(kelno::utf8Substr(mixed, -1, 1), "\xE4\xB8\xAD");
    EXPECT_EQ(kelno::utf8Length(""), 0);
    EXPECT_EQ(kelno::utf8Substr("", 0, 1), "");
    // A sequence cut short by the end counts once and is never read past.
    EXPECT_EQ(kelno::utf8Length("a\xE4\xB8"), 2);
    EXPECT_EQ(kelno::utf8Substr("a\xE4\xB8", 1, 2), "\xE4\xB8");
    EXPECT_EQ(kelno::utf8Length("\xFF\xFE"), 2);
}

TEST(TextUtils, DateIsYearMonthDayInEightDigits) {
    std::tm march{};
    march.tm_year = 2024 - 1900;
    march.tm_mon = 2;
    march.tm_mday = 5;
    march.tm_hour = 12;
    march.tm_isdst = -1;
    EXPECT_EQ(kelno::formatLocalDate(std::mktime(&march)), "20240305");
    EXPECT_EQ(kelno::getTodayString().size(), 8u);
    EXPECT_EQ(kelno::getTodayString(), kelno::formatLocalDate(std::time(nullptr)));
}

TEST(Log, LinesAreCutAt16380CharactersAndTheTagIsNotPrinted) {
    const std::string longText(20000, 'x');
    testing::internal::CaptureStdout();
    kelno::log("%s", longText.c_str());
    kelno::logTag("FileLog", "value %d", 42);
    kelno::makeText("purchase failed");
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(out, std::string(16380, 'x') + "\nvalue 42\nmakeText 11111111111111\n");
}
