#include "kelno/pay/PayParams.h"

namespace kelno {
namespace pay {

PayParams::PayParams() : m_payResult(0), m_payType(0), m_payId(0), m_price(0) {}

} // namespace pay
} // namespace kelno
