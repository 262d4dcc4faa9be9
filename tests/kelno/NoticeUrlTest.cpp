// The notice-page address taken from the current channel configuration.
#include "ServicesFixture.h"

#include "kelno/channel/MMChnlManager.h"
#include "kelno/core/TextUtils.h"

#include <gtest/gtest.h>

namespace {

// The channel manager is destroyed before and after each test, so the configuration is read again
// from the bundle file that the test writes, and none is carried into the next test.
class NoticeUrl : public ServicesFixture {
protected:
    void SetUp() override {
        ServicesFixture::SetUp();
        kelno::MMChnlManager::destroyInstance();
    }
    void TearDown() override {
        kelno::MMChnlManager::destroyInstance();
        ServicesFixture::TearDown();
    }
};

} // namespace

TEST_F(NoticeUrl, IsTheHeadlineOfTheChannelConfiguration) {
    // The blanks around the headline's text are trimmed in the result.
    bundleFile("MMChnl.xml", "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<response><Debug>1</Debug>"
                             "<headline> http://notice.example/page </headline></response>");
    EXPECT_EQ(kelno::getNoticeUrl(), "http://notice.example/page");
}

// With no MMChnl.xml in the bundle, the address is an empty string.
TEST_F(NoticeUrl, IsEmptyWithoutAChannelConfiguration) {
    EXPECT_EQ(kelno::getNoticeUrl(), "");
}
