// Saved values held to their ranges at start-up: every value outside its range set to the nearest
// end, values inside left as they are, absent values and values that are not numbers left alone.
#include "FrameworkFixture.h"

#include "SaveData.h"
#include "SaveRanges.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

class SaveRangesTest : public fwtest::FrameworkTest {
protected:
    SaveData* save() { return SaveData::getInstance(); }
};

TEST_F(SaveRangesTest, ValuesOutsideTheirRangesAreHeldToIt) {
    struct Case {
        const char* key;
        int stored;
        int held;
    };
    const Case cases[] = {
        {"k18", -3, 0},      {"k18", 7, 7},       {"k1", -50, 0},     {"k1", INT_MAX, INT_MAX}, {"k42", -1, 0},
        {"k21", INT_MIN, 0}, {"k23", -2, 0},      {"k28", -900, 0},   {"k33", -5, 0},           {"k2", 5, 1},
        {"k3", -1, 0},       {"k4", 1, 1},        {"k17", 9999, 615}, {"k17", 5, 101},          {"k17", 310, 310},
        {"k41", 600, 513},   {"k26", 5000, 1800}, {"s101", 7, 3},     {"s614", -1, 0},          {"s305", 2, 2},
        {"k45_107", -3, 0},  {"k36", 99, 5},      {"k371", 11, 10},   {"k370", -4, 0},          {"k48", -60, 0},
        {"k48", 45, 45},     {"k51", -40, 0},     {"k51", 300, 300},
    };
    for (const Case& c : cases) {
        save()->setIntegerForKey(c.key, c.stored);
        EXPECT_EQ(SaveRanges::holdAll(), c.stored != c.held ? 1 : 0) << c.key << " stored " << c.stored;
        EXPECT_EQ(save()->getIntegerForKey(c.key, -12345), c.held) << c.key << " stored " << c.stored;
    }
    save()->setStringForKey("k18", "many"); // not a number: it reads as the default, and is left
    EXPECT_EQ(SaveRanges::holdAll(), 0);
    EXPECT_EQ(save()->getStringForKey("k18", ""), "many");
    EXPECT_EQ(save()->getStringForKey("k11", "<absent>"), "<absent>");
    EXPECT_EQ(save()->getStringForKey("s102", "<absent>"), "<absent>");
}

} // namespace
