#pragma once
// A one-line text from a character map: character c shows tile (c - startCharMap), tiles taken row
// by row across the texture. Content size: the text's length times the item width by the item
// height. The map can be changed on a live label by calling initWithString again.

#include <string>

#include "2d/AtlasNode.h"

namespace cocos2d {

class LabelAtlas : public AtlasNode, public LabelProtocol {
public:
    static LabelAtlas* create();
    /** Null when the character map cannot be loaded. */
    static LabelAtlas* create(const std::string& string, const std::string& charMapFile, int itemWidth, int itemHeight,
                              int startCharMap);
    /** A property list with "textureFilename", "itemWidth", "itemHeight", "firstChar". */
    static LabelAtlas* create(const std::string& string, const std::string& fntFile);

    bool initWithString(const std::string& string, const std::string& charMapFile, int itemWidth, int itemHeight,
                        int startCharMap);
    bool initWithString(const std::string& string, Texture2D* texture, int itemWidth, int itemHeight, int startCharMap);
    bool initWithString(const std::string& string, const std::string& fntFile);

    virtual void updateAtlasValues() override;
    virtual void setString(const std::string& label) override;
    virtual const std::string& getString() const override { return _string; }
    virtual std::string getDescription() const override;

    CC_CONSTRUCTOR_ACCESS : LabelAtlas() : _mapStartChar(0) {}
    virtual ~LabelAtlas() {}

protected:
    std::string _string;
    int _mapStartChar;
};

} // namespace cocos2d
