// The paths the audio engine plays: a packaged sound is played from its copy in the writable
// folder (the platform audio engine reads only files); anything else from the engine's full path.
#pragma once

#include <string>

namespace kelno {

// ZpFileCache::extractFile of the path, else the engine's full path of it.
std::string resolveEngineAudioPath(const std::string& path);

// Makes resolveEngineAudioPath the path resolver of the audio engine's music and effect entry points.
void installAudioPathResolver();

} // namespace kelno
