#pragma once
// Builds the cocostudio armatures of the manifest: one sprite sheet of the bone pictures
// ("<name>0.plist"/"<name>0.png" beside the ExportJson, frames named "<name>_<bone>.png") and the
// ExportJson with armature_data, animation_data, texture_data, config_file_path and config_png_path.
//
// Conventions of the written data (the armature reader follows them):
// - y up, points, rotations in radians; a rotation is written as kX = kY.
// - bone_data x/y is the bone's rest position; every frame_data value is relative to it: x, y, kX, kY
//   are added, cX, cY multiplied. Bones have no parent.
// - A bone shows its single display when dI is 0 and nothing when dI is -1. bone_data dI is the setup
//   pose (the bones marked setup show it); the armature's content size comes from that pose.
// - A movement's keyframes run from fi 0 to fi dr; a loop's last key equals its first. One-shot
//   effects that nobody removes end with dI -1 on their last two keys.
// - Frame events ("evt") sit on keyframes of bones that are shown in the movement.
#include "Manifest.h"

#include <string>

namespace assetgen {

class FileTree;

void buildArmature(const ArmatureSpec& spec, FileTree& out);
void buildArmatures(const Manifest& manifest, FileTree& out);

} // namespace assetgen
