#pragma once
// Draws everything the manifest lists except the armatures and sounds: sprite sheets, loose images
// (members of the package, or files beside it) and character-map fonts.
#include "Manifest.h"

namespace assetgen {

class FileTree;

void buildSheets(const Manifest& manifest, FileTree& out);
void buildImages(const std::vector<ImageSpec>& images, FileTree& out);
void buildFonts(const Manifest& manifest, FileTree& out);

} // namespace assetgen
