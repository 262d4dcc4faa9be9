/*
 * Starts a request unfinished: result -4, rate 1, version 1, other numbers zero.
 */
#include "kelno/pay/PayParams.h"

namespace kelno {
namespace pay {

PayParams::PayParams()
    : m_version(1), m_payType(0), m_payId(0), m_price(0), m_payResult(-4), m_time(0), m_rate(1.0f) {}

} // namespace pay
} // namespace kelno
