#pragma once
// Quads taken from a texture of equal tiles (itemWidth x itemHeight, row by row). Subclasses
// (LabelAtlas) decide which tiles to show where.

#include <string>
#include <vector>

#include "2d/Node.h"
#include "renderer/Protocols.h"
#include "renderer/QuadCommand.h"

namespace cocos2d {

class Texture2D;

class AtlasNode : public Node, public TextureProtocol {
public:
    /** Null when the tile file cannot be loaded. */
    static AtlasNode* create(const std::string& filename, int tileWidth, int tileHeight, int itemsToRender);

    /** Rebuilds the quads (the base class shows none). */
    virtual void updateAtlasValues();

    virtual Texture2D* getTexture() const override { return _texture; }
    virtual void setTexture(Texture2D* texture) override;
    virtual void setBlendFunc(const BlendFunc& blendFunc) override { _blendFunc = blendFunc; }
    virtual const BlendFunc& getBlendFunc() const override { return _blendFunc; }
    virtual bool isOpacityModifyRGB() const override { return _isOpacityModifyRGB; }
    virtual void setOpacityModifyRGB(bool isOpacityModifyRGB) override;

    ssize_t getQuadsToDraw() const { return _quadsToDraw; }
    void setQuadsToDraw(ssize_t quadsToDraw) { _quadsToDraw = quadsToDraw; }
    int getItemsPerRow() const { return _itemsPerRow; }
    int getItemWidth() const { return _itemWidth; }
    int getItemHeight() const { return _itemHeight; }
    const std::vector<V3F_C4B_T2F_Quad>& getQuads() const { return _quads; }

    virtual void draw(Renderer* renderer, const Mat4& transform, uint32_t flags) override;

    CC_CONSTRUCTOR_ACCESS : AtlasNode();
    virtual ~AtlasNode();
    bool initWithTileFile(const std::string& tile, int tileWidth, int tileHeight, int itemsToRender);
    bool initWithTexture(Texture2D* texture, int tileWidth, int tileHeight, int itemsToRender);

protected:
    virtual void updateColor() override;
    /** Adds the quad of tile index at x (bottom 0); tiles outside the texture are left out. */
    void addTileQuad(long index, float x);

    Texture2D* _texture;
    int _itemsPerRow;
    int _itemsPerColumn;
    int _itemWidth;
    int _itemHeight;
    std::vector<V3F_C4B_T2F_Quad> _quads;
    ssize_t _quadsToDraw;
    BlendFunc _blendFunc;
    bool _isOpacityModifyRGB;
    QuadCommand _quadCommand;

private:
    CC_DISALLOW_COPY_AND_ASSIGN(AtlasNode);
};

} // namespace cocos2d
