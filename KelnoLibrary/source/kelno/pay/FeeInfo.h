// The fee table of one pay type. Declarations only: built with the online services.
#pragma once

namespace kelno {
namespace pay {

class FeeInfo {
public:
    // Price in fen of the first item with the id; 0 when there is none.
    int getPrice(int payId) const;
};

} // namespace pay
} // namespace kelno
