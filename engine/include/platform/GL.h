#pragma once
// The OpenGL ES 2.0 declarations the engine is written against (types and constants are
// needed even where nothing is drawn).

#include <GLES2/gl2.h>
#include <GLES2/gl2ext.h>
