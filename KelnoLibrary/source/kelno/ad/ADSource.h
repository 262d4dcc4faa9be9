// An ad network account of the ad configuration: the network's agent key, the account's ids and
// its placements (ad units), each of one ad type.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace kelno {
namespace ad {

class ADSource {
public:
    struct placement {
        // "banner", "plaque" (interstitial), "video" (rewarded video) or "splash".
        std::string type;
        std::string code;
        // Comma-separated names of the positions it may serve; empty: any position.
        std::string limitname;
        std::map<std::string, std::string> extraparam;

        void setExtraParam(const std::string& name, const std::string& value) { extraparam[name] = value; }
    };

    ADSource(const std::string& agent, const std::string& appid, const std::string& appkey)
        : agent(agent), appid(appid), appkey(appkey) {}

    void addPlacement(const std::shared_ptr<placement>& item) { placements.push_back(item); }
    bool hasPlacementType(const std::string& type) const;

    std::string agent;
    std::string appid;
    std::string appkey;
    std::vector<std::shared_ptr<placement>> placements;
};

using ADSourceList = std::vector<std::shared_ptr<ADSource>>;

// The sources, in list order, that have a placement of the type.
ADSourceList findSourcesByType(const ADSourceList& sources, const std::string& type);

} // namespace ad
} // namespace kelno
