// The start of the services library at launch: the file layer, the identity service, then the
// channel configuration (local data at once, the network fetch on a thread of its own).
#pragma once

namespace kelno {

void startServices();

} // namespace kelno
