/*
 * Draws tiles cut from one texture laid out as a grid. The texture is split into cells of the tile
 * size, addTileQuad appends one textured quad per tile at a horizontal offset, and draw submits
 * the first _quadsToDraw of them as a single quad command. The texture's alpha mode decides both
 * the blend function and whether updateColor premultiplies colour by opacity on every stored quad.
 */
#include "2d/AtlasNode.h"

#include "base/Director.h"
#include "renderer/GLProgram.h"
#include "renderer/GLProgramState.h"
#include "renderer/Renderer.h"
#include "renderer/Texture2D.h"
#include "renderer/TextureCache.h"

namespace cocos2d {

AtlasNode* AtlasNode::create(const std::string& filename, int tileWidth, int tileHeight, int itemsToRender) {
    auto* node = new (std::nothrow) AtlasNode();
    if (node && node->initWithTileFile(filename, tileWidth, tileHeight, itemsToRender)) {
        node->autorelease();
        return node;
    }
    delete node;
    return nullptr;
}

AtlasNode::AtlasNode()
    : _texture(nullptr), _itemsPerRow(0), _itemsPerColumn(0), _itemWidth(0), _itemHeight(0), _quadsToDraw(0),
      _blendFunc(BlendFunc::ALPHA_PREMULTIPLIED), _isOpacityModifyRGB(true) {}

AtlasNode::~AtlasNode() {
    CC_SAFE_RELEASE(_texture);
}

bool AtlasNode::initWithTileFile(const std::string& tile, int tileWidth, int tileHeight, int itemsToRender) {
    Texture2D* texture = Director::getInstance()->getTextureCache()->addImage(tile);
    if (!texture) {
        log("AtlasNode: %s cannot be loaded", tile.c_str());
        return false;
    }
    return initWithTexture(texture, tileWidth, tileHeight, itemsToRender);
}

bool AtlasNode::initWithTexture(Texture2D* texture, int tileWidth, int tileHeight, int itemsToRender) {
    if (!texture || tileWidth <= 0 || tileHeight <= 0) {
        log("AtlasNode: a texture and tiles of positive size are needed");
        return false;
    }
    // Node::init and the shader are set only the first time; a later re-init with another texture
    // keeps the existing program state.
    if (!_glProgramState) {
        if (!Node::init())
            return false;
        setGLProgramState(
            GLProgramState::getOrCreateWithGLProgramName(GLProgram::SHADER_NAME_POSITION_TEXTURE_COLOR_NO_MVP));
    }
    _itemWidth = tileWidth;
    _itemHeight = tileHeight;
    setTexture(texture);
    // Only whole tiles count, with at least one per row and column: a 100-pixel-wide texture with
    // 32-pixel tiles gives 3 per row.
    _itemsPerRow = std::max(1, texture->getPixelsWide() / tileWidth);
    _itemsPerColumn = std::max(1, texture->getPixelsHigh() / tileHeight);
    // A re-init drops all earlier quads; itemsToRender only reserves room, and a negative value
    // reserves none.
    _quads.clear();
    _quads.reserve(static_cast<size_t>(std::max(itemsToRender, 0)));
    _quadsToDraw = 0;
    return true;
}

void AtlasNode::setTexture(Texture2D* texture) {
    if (texture == _texture)
        return;
    CC_SAFE_RETAIN(texture);
    CC_SAFE_RELEASE(_texture);
    _texture = texture;
    // A null texture is treated as premultiplied.
    bool premultiplied = !_texture || _texture->hasPremultipliedAlpha();
    _blendFunc = premultiplied ? BlendFunc::ALPHA_PREMULTIPLIED : BlendFunc::ALPHA_NON_PREMULTIPLIED;
    _isOpacityModifyRGB = premultiplied;
}

void AtlasNode::updateAtlasValues() {}

void AtlasNode::addTileQuad(long index, float x) {
    // Indices outside the grid are ignored. Example: with 16×16 tiles on a 64×64 texture there are
    // 4 per row, so index 5 lies in column 1, row 1, and u and v both run from 0.25 to 0.5.
    if (index < 0 || index >= static_cast<long>(_itemsPerRow) * _itemsPerColumn)
        return;
    float texWidth = static_cast<float>(_texture->getPixelsWide());
    float texHeight = static_cast<float>(_texture->getPixelsHigh());
    float left = static_cast<float>((index % _itemsPerRow) * _itemWidth) / texWidth;
    float right = left + _itemWidth / texWidth;
    float top = static_cast<float>((index / _itemsPerRow) * _itemHeight) / texHeight;
    float bottom = top + _itemHeight / texHeight;
    V3F_C4B_T2F_Quad quad;
    quad.bl.vertices = Vec3(x, 0, 0);
    quad.br.vertices = Vec3(x + _itemWidth, 0, 0);
    quad.tl.vertices = Vec3(x, static_cast<float>(_itemHeight), 0);
    quad.tr.vertices = Vec3(x + _itemWidth, static_cast<float>(_itemHeight), 0);
    // The top vertices take the smaller v value, matching grid rows counted from v 0.
    quad.tl.texCoords = Tex2F(left, top);
    quad.bl.texCoords = Tex2F(left, bottom);
    quad.tr.texCoords = Tex2F(right, top);
    quad.br.texCoords = Tex2F(right, bottom);
    _quads.push_back(quad);
}

void AtlasNode::updateColor() {
    Color4B color(_displayedColor.r, _displayedColor.g, _displayedColor.b, _displayedOpacity);
    if (_isOpacityModifyRGB) {
        // Scales each channel by opacity in integer steps: red 200 at opacity 128 becomes
        // 200*128/255 = 100.
        color.r = static_cast<GLubyte>(color.r * _displayedOpacity / 255);
        color.g = static_cast<GLubyte>(color.g * _displayedOpacity / 255);
        color.b = static_cast<GLubyte>(color.b * _displayedOpacity / 255);
    }
    for (auto& quad : _quads)
        quad.tl.colors = quad.bl.colors = quad.tr.colors = quad.br.colors = color;
}

void AtlasNode::setOpacityModifyRGB(bool isOpacityModifyRGB) {
    if (_isOpacityModifyRGB == isOpacityModifyRGB)
        return;
    _isOpacityModifyRGB = isOpacityModifyRGB;
    updateColor();
}

void AtlasNode::draw(Renderer* renderer, const Mat4& transform, uint32_t flags) {
    // _quadsToDraw is 0 after init, so nothing is drawn until it is set; it is also capped by the
    // number of stored quads.
    ssize_t count = std::min(_quadsToDraw, static_cast<ssize_t>(_quads.size()));
    if (!_texture || count <= 0)
        return;
    // The command is queued with a pointer into _quads and the node's own blend function.
    _quadCommand.init(_globalZOrder, _texture, getGLProgramState(), _blendFunc, _quads.data(), count, transform, flags);
    renderer->addCommand(&_quadCommand);
}

} // namespace cocos2d
