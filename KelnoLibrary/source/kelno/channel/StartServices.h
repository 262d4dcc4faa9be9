// The start of the services library at launch: the file layer, the identity service, then the
// channel configuration (local data at once, the network fetch on a thread of its own); and the
// end of the online services, which ends their workers' pauses and forgets their state.
#pragma once

namespace kelno {

void startServices();
// The channel, pay, store, ad and analytics services go away; the next use starts each afresh
// (tests, and the end of the process, so that no worker outlives what it points at).
void stopServices();

} // namespace kelno
