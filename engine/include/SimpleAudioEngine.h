#pragma once
// The original engine's include name for CocosDenshion::SimpleAudioEngine.
#include "audio/SimpleAudioEngine.h"
