#pragma once
// Writes the cocostudio 1.x UI layouts of the manifest: the JSON that the engine's GUIReader reads
// ("version", "designWidth", "designHeight", "textures" beside the file, "widgetTree" with
// "classname", "options" and "children" per widget, an empty "animation").
//
// Widget arguments (manifest "widget" lines):
//   x= y=            position; a child of a Panel is placed from the Panel's origin, a child of any
//                    other widget from its parent's anchor point (the editor's convention)
//   frame=NAME       the sprite frame shown (ImageView, Button normal/pressed/disabled); the widget
//                    takes the frame's size from the manifest
//   file=NAME        a picture file relative to the layout's folder instead of a frame
//   w= h=            size of widgets without a picture (Panel, Label area)
//   tag= z= visible=0 touch=1 anchor=AX,AY scale=S
//   text=WORDS       Label text or Button title ("_" stands for a blank); size= font size;
//                    color=#rrggbb text colour
//   charmap=FILE cell=W,H start=C   LabelAtlas (FILE relative to the layout's folder)
#include "Manifest.h"

#include <string>

namespace assetgen {

class FileTree;

// The JSON text of one layout; frames are looked up in the manifest for their sizes.
std::string layoutJson(const LayoutSpec& layout, const Manifest& manifest);
void buildLayouts(const Manifest& manifest, FileTree& out);

} // namespace assetgen
