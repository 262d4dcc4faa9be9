#pragma once
// Compile-time switches of the engine, with the values the game was built against.

/** Position actions add up when several move one node (a move's start follows outside moves). */
#ifndef CC_ENABLE_STACKABLE_ACTIONS
#define CC_ENABLE_STACKABLE_ACTIONS 1
#endif

#ifndef CC_ENABLE_SCRIPT_BINDING
#define CC_ENABLE_SCRIPT_BINDING 0
#endif

#ifndef CC_USE_PHYSICS
#define CC_USE_PHYSICS 0
#endif

#ifndef CC_USE_3D_PHYSICS
#define CC_USE_3D_PHYSICS 0
#endif

#ifndef CC_USE_NAVMESH
#define CC_USE_NAVMESH 0
#endif

#ifndef CC_SPRITE_DEBUG_DRAW
#define CC_SPRITE_DEBUG_DRAW 0
#endif

#ifndef CC_LABEL_DEBUG_DRAW
#define CC_LABEL_DEBUG_DRAW 0
#endif

#ifndef CC_FIX_ARTIFACTS_BY_STRECHING_TEXEL
#define CC_FIX_ARTIFACTS_BY_STRECHING_TEXEL 0
#endif

#ifndef CC_TEXTURE_ATLAS_USE_VAO
#define CC_TEXTURE_ATLAS_USE_VAO 0
#endif

#ifndef CC_ENABLE_CACHE_TEXTURE_DATA
#define CC_ENABLE_CACHE_TEXTURE_DATA 0
#endif

#ifndef CC_USE_CULLING
#define CC_USE_CULLING 1
#endif
