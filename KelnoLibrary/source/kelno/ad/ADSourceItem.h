// One loadable ad of a placement. Declarations only: built with the online services.
#pragma once

namespace kelno {
namespace ad {

class ADSourceItem {
public:
    // 0 new, 1 loading, 3 ready, 4 load failed, 6 opening, 7 shown, 8 closed, 9 hidden.
    int getStatus() const;
};

} // namespace ad
} // namespace kelno
