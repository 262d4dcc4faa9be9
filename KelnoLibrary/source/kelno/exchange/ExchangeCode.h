// The redeem-code client: asks the redeem server what a code the player typed is worth. Blocking;
// called on a worker thread by the redeem dialog, which polls the record it hands in.
#pragma once

#include <string>

namespace kelno {

struct ExchangeResult {
    // The reply's "price": what the dialog grants.
    int price = 0;
    std::string msg;
    // 1 the code was accepted; 4 the server did not answer with status 200; -1 no usable reply.
    int state = -1;
};

// How long a redeem request waits for the server's answer.
constexpr int EXCHANGE_TIMEOUT_SECONDS = 10;

// Fills the record from the server's reply. Sends the device's lsn and imsi, the app and project
// ids, the channel id and the code as typed. Never throws; touches no game state. The same as
// exchangeAt with the exchangeAddress of the code.
void exchangeCode(ExchangeResult& result, const std::string& code);

// The request of a code: its address on the redeem server, with the identity and the code; "" when
// no redeem server is set. Reads the identity and the server setting, so a worker gets it from the
// thread that starts it and reads no process state itself.
std::string exchangeAddress(const std::string& code);

// Sends a request made by exchangeAddress and fills the record from the reply (state 4 for an empty
// address). Blocking; reads nothing but its arguments and writes only the record.
void exchangeAt(ExchangeResult& result, const std::string& address);

} // namespace kelno
