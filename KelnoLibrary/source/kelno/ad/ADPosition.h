// A named place in the game where an ad may open: its ad type, its chance in percent, its delay
// after the ad manager's start, and its networks with their shares of the weighted pick.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace kelno {
namespace ad {

class ADPosition {
public:
    // agents = the comma split of the text, as they stand.
    void setAgents(const std::string& text);
    // Appends the leading decimal number of each piece of the comma split (0 without digits; a
    // number past the range of an int is held at its end).
    void setPercents(const std::string& text);
    void setExtraParam(const std::string& key, const std::string& value) { extraparam[key] = value; }

    std::string name;
    std::string type;
    int rate = 0;
    int delaytime = 0;
    std::vector<std::string> agents;
    std::vector<int> percents;
    std::map<std::string, std::string> extraparam;
};

using ADPositionList = std::vector<std::shared_ptr<ADPosition>>;

// The first position with the name, or null.
std::shared_ptr<ADPosition> findPosition(const ADPositionList& positions, const std::string& name);

} // namespace ad
} // namespace kelno
