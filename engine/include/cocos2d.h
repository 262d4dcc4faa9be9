/*
 * Gathers the public headers of the engine, from base types, math, 2d nodes, actions and tile maps
 * to platform, windowing (desktop and headless) and the renderer, so one include gives a game the
 * whole API. It pulls in ccConfig.h and ccMacros.h as well, so the compile-time switches, logging,
 * assertion and callback macros come with it. Each switch in ccConfig.h sits behind an #ifndef, so
 * a value defined before the first inclusion of that header wins over the default.
 */
#pragma once
// The engine's umbrella header: `#include "cocos2d.h"` and `USING_NS_CC;` give the whole API.

// base
#include "base/AutoreleasePool.h"
#include "base/Data.h"
#include "base/Director.h"
#include "base/Event.h"
#include "base/EventCustom.h"
#include "base/EventDispatcher.h"
#include "base/EventKeyboard.h"
#include "base/EventListener.h"
#include "base/EventListenerCustom.h"
#include "base/EventListenerKeyboard.h"
#include "base/EventListenerTouch.h"
#include "base/EventTouch.h"
#include "base/IMEDelegate.h"
#include "base/IMEDispatcher.h"
#include "base/Map.h"
#include "base/Ref.h"
#include "base/Scheduler.h"
#include "base/String.h"
#include "base/Touch.h"
#include "base/UserDefault.h"
#include "base/Value.h"
#include "base/Vector.h"
#include "base/ccConfig.h"
#include "base/ccMacros.h"
#include "base/ccTypes.h"

// math
#include "math/AffineTransform.h"
#include "math/Geometry.h"
#include "math/Mat4.h"
#include "math/MathBase.h"
#include "math/Vec2.h"
#include "math/Vec3.h"
#include "math/Vec4.h"

// 2d
#include "2d/Action.h"
#include "2d/ActionEase.h"
#include "2d/ActionInstant.h"
#include "2d/ActionInterval.h"
#include "2d/ActionManager.h"
#include "2d/Animation.h"
#include "2d/AnimationCache.h"
#include "2d/Layer.h"
#include "2d/LayerColor.h"
#include "2d/Node.h"
#include "2d/Scene.h"
#include "2d/Sprite.h"
#include "2d/SpriteBatchNode.h"
#include "2d/SpriteFrame.h"
#include "2d/SpriteFrameCache.h"
#include "2d/TMXLayer.h"
#include "2d/TMXObjectGroup.h"
#include "2d/TMXTiledMap.h"
#include "2d/TMXXMLParser.h"

// platform
#include "platform/Application.h"
#include "platform/ApplicationProtocol.h"
#include "platform/FileUtils.h"
#include "platform/GL.h"
#include "platform/GLView.h"
#include "platform/GLViewHeadless.h"
#include "platform/HeadlessHarness.h"
#include "platform/PlatformConfig.h"
#include "platform/PlatformMacros.h"
#include "platform/desktop/GLViewImpl.h"

// renderer
#include "renderer/CustomCommand.h"
#include "renderer/GLProgram.h"
#include "renderer/GLProgramCache.h"
#include "renderer/GLProgramState.h"
#include "renderer/GroupCommand.h"
#include "renderer/Image.h"
#include "renderer/Protocols.h"
#include "renderer/QuadCommand.h"
#include "renderer/RenderCommand.h"
#include "renderer/Renderer.h"
#include "renderer/Texture2D.h"
#include "renderer/TextureCache.h"
#include "renderer/TrianglesCommand.h"
#include "renderer/ccGLStateCache.h"
#include "renderer/ccShaders.h"

// Further modules (sprites, labels, menus, ...) add their headers to the lists above.

namespace cocos2d {
// Returns the engine's version text as a C string.
const char* cocos2dVersion();
} // namespace cocos2d
