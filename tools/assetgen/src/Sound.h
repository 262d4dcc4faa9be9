#pragma once
// Synthesised sounds: each manifest sound names a recipe (music, blip, chirp, noise, arpeggio, bell,
// voice, whoosh, coin, zap); the samples are made here (22050 Hz mono) and encoded to MP3 with lame.
// The recipe "speech" (text=, voice=, pitch=, speed=) has espeak-ng speak a line instead.
// The same recipe always gives the same samples, and lame writes no time or machine data.
#include "Manifest.h"

#include <cstdint>
#include <string>
#include <vector>

namespace assetgen {

class FileTree;

std::vector<int16_t> synthesise(const SoundSpec& spec);
std::string wavBytes(const std::vector<int16_t>& samples, int rate);

// Encodes every sound of the manifest; runs up to `jobs` encoders at once. Temporary WAV files go to
// workFolder.
void buildSounds(const Manifest& manifest, FileTree& out, const std::string& workFolder, int jobs);

} // namespace assetgen
