#pragma once
// Version numbers of the cocostudio armature format that change how data is read, and shared
// definitions of the armature runtime.

namespace cocostudio {

/** Data versions (the "version" field of armature_data). */
constexpr float VERSION_2_0 = 2.0f;
/** From this version frame values are relative to the bone's setup pose. */
constexpr float VERSION_COMBINED = 0.30f;
/** From this version colours are read from "color" objects with a, r, g, b. */
constexpr float VERSION_COLOR_READING = 1.1f;

/** Data frames per second of a movement: one data frame lasts 1/60 s at speed 1. */
constexpr float ARMATURE_FRAME_RATE = 60.0f;

} // namespace cocostudio
