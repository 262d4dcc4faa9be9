// The ad manager's start: the day's count of opened videos in the preferences store.
#include "ServicesFixture.h"

#include "kelno/ad/ADManager.h"
#include "kelno/core/Prefs.h"
#include "kelno/core/TextUtils.h"

#include <gtest/gtest.h>

#include <cstdlib>

using namespace testsupport;

namespace {

class AdManagerStart : public ServicesFixture {
protected:
    std::string prefsPath() const { return documents.file("KelnoPrefs.xml"); }
    void storeVideoDay(const std::string& day, int opened) {
        writeFile(prefsPath(), "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<root><VideoDay>" + day +
                                   "</VideoDay><VideoDayOpenNum>" + std::to_string(opened) +
                                   "</VideoDayOpenNum></root>");
    }
    kelno::Prefs* restart() {
        kelno::Prefs::destroyInstance();
        return kelno::Prefs::getInstance();
    }
    const int today = std::atoi(kelno::getTodayString().c_str());
};

} // namespace

TEST_F(AdManagerStart, TheVideoCountStartsAgainOnlyWhenTheDayNumberChanged) {
    struct Case {
        std::string storedDay;
        int expectedOpened;
    };
    const Case cases[] = {
        {std::to_string(today), 3},
        // The day is a number: the same day written with a leading zero is still today.
        {"0" + std::to_string(today), 3},
        {std::to_string(today - 1), 0},
        {"not a day", 0},
    };
    for (const Case& c : cases) {
        kelno::Prefs::destroyInstance();
        storeVideoDay(c.storedDay, 3);
        kelno::ad::ADManager::init();
        kelno::Prefs* prefs = restart();
        EXPECT_EQ(prefs->getInt("VideoDayOpenNum", -1), c.expectedOpened) << c.storedDay;
        EXPECT_EQ(prefs->getInt("VideoDay", 0), today) << c.storedDay;
    }
}

TEST_F(AdManagerStart, FirstStartWritesTodayWithNoVideosOpened) {
    kelno::ad::ADManager::init();
    kelno::Prefs* prefs = restart();
    EXPECT_EQ(prefs->getInt("VideoDay", 0), today);
    EXPECT_EQ(prefs->getInt("VideoDayOpenNum", -1), 0);
}
