// The test program's device: a phone (1136 x 640 points) unless a test asks for a tablet.
#pragma once

namespace testdevice {

// A tablet answers deviceIsIPad and has a 960 x 640 point screen.
void setTablet(bool tablet);

} // namespace testdevice
