// One purchase request and its result, passed by value.
// Declarations only: the pay service is built with the online services.
#pragma once

#include <string>

namespace kelno {
namespace pay {

class PayParams {
public:
    PayParams();
    // 0 success, 2 cancelled, any other value failure.
    int getPayResult() const;
    int getPayType() const;
    int getPayId() const;
    std::string getReason() const;
};

} // namespace pay
} // namespace kelno
