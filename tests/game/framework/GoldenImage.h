// Golden images: the running scene drawn once into an offscreen window of 1136 x 640 and compared
// with a reference PNG, a small per-pixel tolerance allowed (software rasterisers round a little
// differently from one machine to the next). TDGAME_UPDATE_GOLDEN=1 writes the reference instead.
#pragma once

#include <string>

namespace fwtest {

// dataDir ends with "/". Skips the test when no OpenGL ES 2 window can be opened here.
void compareWithGolden(const std::string& dataDir, const std::string& name);

} // namespace fwtest
