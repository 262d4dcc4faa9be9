// The local server's ad configuration, read as the game reads one, against the game's packaged
// configuration: a game pointed at the server meets its ads at the packaged rates and delays, and
// every ad at every open only when the server is asked for that.
#include "FrameworkFixture.h"

#include "KelnoServer.h"
#include "battle/BattleTestSupport.h"

#include "kelno/ad/ADManagerImpl.h"
#include "kelno/core/Net.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>

namespace {

using kelno::ad::ADPositionList;
using kelno::ad::ADSourceList;

// The game's reader of ad configurations, with no network behind it.
class ConfigReader : public kelno::ad::ADManagerImpl {
public:
    void onPlatformReady() override {}
    void loadAdSource(const std::shared_ptr<kelno::ad::ADSource>&) override {}
    void loadSourceItem(kelno::ad::ADSourceItem*) override {}
    void openSourceItem(kelno::ad::ADSourceItem*, int, int, int, int, int) override {}
    void closeSourceItem(kelno::ad::ADSourceItem*) override {}
    std::string getAgents() override { return "baidu,lorp,unity,vungle"; }
};

struct ReadConfig {
    ADSourceList sources;
    ADPositionList positions;
};

ReadConfig read(const std::string& text) {
    ConfigReader reader;
    ReadConfig config;
    int videoLimit = 0;
    EXPECT_TRUE(reader.parseConfig(text, config.sources, config.positions, videoLimit)) << text;
    return config;
}

class KelnoServerAdsTest : public fwtest::FrameworkTest {};

TEST_F(KelnoServerAdsTest, ItsAdsComeAtThePackagedRatesAndDelaysOrAtEveryOpenWhenAskedFor) {
    REQUIRE_BUNDLE();
    std::ifstream file(battletest::bundleDir() + "/ConfigAD.xml");
    std::stringstream packagedText;
    packagedText << file.rdbuf();
    const ReadConfig packaged = read(packagedText.str());
    ASSERT_FALSE(packaged.positions.empty());

    for (const kelnoserver::AdTiming timing : {kelnoserver::AdTiming::PACKAGED, kelnoserver::AdTiming::ALWAYS}) {
        const bool always = timing == kelnoserver::AdTiming::ALWAYS;
        SCOPED_TRACE(always ? "always" : "packaged");
        kelnoserver::KelnoServer server(0, 0, timing);
        const kelno::net::Response reply = kelno::net::post(server.base() + "/adconfig", "", kelno::net::Options());
        ASSERT_EQ(reply.status, 200);
        const ReadConfig served = read(reply.body);
        ASSERT_EQ(served.positions.size(), packaged.positions.size());
        for (std::size_t i = 0; i < served.positions.size(); ++i) {
            const kelno::ad::ADPosition& position = *served.positions[i];
            const kelno::ad::ADPosition& shipped = *packaged.positions[i];
            SCOPED_TRACE(shipped.name);
            EXPECT_EQ(position.name, shipped.name);
            EXPECT_EQ(position.type, shipped.type);
            EXPECT_EQ(position.rate, always ? 100 : shipped.rate);
            EXPECT_EQ(position.delaytime, always ? 0 : shipped.delaytime);
            // Each of its agents is a source of the reply that shows the position's type.
            ASSERT_FALSE(position.agents.empty());
            for (const std::string& agent : position.agents) {
                const bool shown = std::any_of(served.sources.begin(), served.sources.end(), [&](const auto& source) {
                    return source->agent == agent && source->hasPlacementType(position.type);
                });
                EXPECT_TRUE(shown) << agent << " shows no " << position.type;
            }
        }
    }
}

} // namespace
