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

// Fills the record from the server's reply. Sends the device's lsn and imsi, the app and project
// ids, the channel id and the code as typed. Never throws; touches no game state.
void exchangeCode(ExchangeResult& result, const std::string& code);

} // namespace kelno
