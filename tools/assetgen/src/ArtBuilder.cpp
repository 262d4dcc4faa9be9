/*
 * Paints the manifest's sprite sheets, loose images and fonts, each through the named painter, and
 * writes them to the FileTree.
 */
#include "ArtBuilder.h"

#include "FileTree.h"
#include "Painters.h"
#include "SpriteSheet.h"

#include <stdexcept>

namespace assetgen {

void buildSheets(const Manifest& manifest, FileTree& out) {
    for (const SheetSpec& spec : manifest.sheets) {
        SpriteSheet sheet(spec.member);
        for (const FrameSpec& frame : spec.frames)
            paint(frame.painter, sheet.add(frame.name, frame.width, frame.height), frame.args);
        sheet.write(out);
    }
}

void buildImages(const std::vector<ImageSpec>& images, FileTree& out) {
    for (const ImageSpec& spec : images) {
        Canvas canvas(spec.width, spec.height);
        paint(spec.painter, canvas, spec.args);
        out.write(spec.member, canvas.png());
    }
}

// A font strip is one row of cells, so 10 glyphs in 16-pixel cells make a 160-pixel-wide canvas.
// The painter receives the glyphs and the cell width through a copy of the args, so the spec is
// left unchanged.
void buildFonts(const Manifest& manifest, FileTree& out) {
    for (const FontSpec& spec : manifest.fonts) {
        Canvas canvas(spec.cellWidth * static_cast<int>(spec.glyphs.size()), spec.cellHeight);
        Args args = spec.args;
        args["glyphs"] = spec.glyphs;
        args["cellw"] = std::to_string(spec.cellWidth);
        paint(spec.painter, canvas, args);
        out.write(spec.member, canvas.png());
    }
}

} // namespace assetgen
