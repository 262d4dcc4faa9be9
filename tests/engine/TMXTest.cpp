// TMX maps: layers in file order with XML, CSV and base64 (plain, zlib, gzip) data, embedded and
// external tilesets, raw GIDs, tile sprites that vanish when removed, object groups with the
// engine's converted coordinates, properties as text, bad files, names resolved for a package.

#include <gtest/gtest.h>

#include "PackageFilesSupport.h"
#include "cocos2d.h"

USING_NS_CC;

namespace {

// Each test builds one: harness is constructed before the constructor body and destroyed after the
// destructor body, so FileUtils is reset with the formats folder as resource root and no search
// paths, and destroyed again, entirely within the harness's lifetime.
struct TMXWorld {
    TMXWorld() {
        FileUtils::destroyInstance();
        FileUtils::getInstance()->setDefaultResourceRootPath(TDGAME_TEST_DATA_DIR "/formats/");
        FileUtils::getInstance()->setSearchPaths({});
    }
    ~TMXWorld() { FileUtils::destroyInstance(); }
    HeadlessHarness harness;
};

// The static_cast assumes each child of the map is a TMXLayer, as it is in the maps these tests
// load.
std::vector<std::string> childLayerNames(TMXTiledMap* map) {
    std::vector<std::string> names;
    for (Node* child : map->getChildren())
        names.push_back(static_cast<TMXLayer*>(child)->getLayerName());
    return names;
}

} // namespace

TEST(TMX, MapLayersAndSizesInFileOrder) {
    TMXWorld world;
    TMXTiledMap* map = TMXTiledMap::create("tmx/level.tmx");
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(map->getMapSize(), Size(4, 3));
    EXPECT_EQ(map->getTileSize(), Size(70, 70));
    // 4 × 3 tiles of 70 pixels give 280 x 210.
    EXPECT_EQ(map->getContentSize(), Size(280, 210));
    EXPECT_EQ(map->getMapOrientation(), TMXOrientationOrtho);
    EXPECT_EQ(childLayerNames(map), (std::vector<std::string>{"Path", "Tile", "Boss", "Xml", "Raw"}));
    for (int i = 0; i < 5; ++i) {
        // Each layer gets its file index as both local z-order and tag.
        EXPECT_EQ(map->getChildren().at(i)->getLocalZOrder(), i);
        EXPECT_EQ(map->getChildren().at(i)->getTag(), i);
    }
    EXPECT_EQ(map->getLayerNum(), 5);
    EXPECT_EQ(map->getLayer("Missing"), nullptr);
    EXPECT_EQ(map->getProperty("theme").asInt(), 1);
    // A property value keeps its line break.
    EXPECT_EQ(map->getProperty("note").asString(), "two\nlines");
    TMXLayer* path = map->getLayer("Path");
    EXPECT_EQ(path->getProperty("road").asString(), "yes");
    EXPECT_EQ(path->getLayerSize(), Size(4, 3));
    EXPECT_EQ(path->getContentSize(), Size(280, 210));
    EXPECT_FALSE(map->getLayer("Boss")->isVisible());
    EXPECT_TRUE(path->isVisible());
    TMXLayer* raw = map->getLayer("Raw");
    // The layer's offset and opacity are applied to the layer node itself.
    EXPECT_EQ(raw->getPosition(), Vec2(10, -5));
    EXPECT_EQ(raw->getOpacity(), 128);
    // Every layer has a texture for the game's filtering switch, empty layers too.
    for (Node* child : map->getChildren())
        EXPECT_NE(static_cast<TMXLayer*>(child)->getTexture(), nullptr);
    // Each layer reports the tileset its tiles use, embedded or external.
    EXPECT_EQ(map->getLayer("Xml")->getTileSet()->_name, "ground");
    EXPECT_EQ(map->getLayer("Tile")->getTileSet()->_name, "props");
}

TEST(TMX, GidsAreRawWithFirstGidAndWithoutFlipFlags) {
    TMXWorld world;
    TMXTiledMap* map = TMXTiledMap::create("tmx/level.tmx");
    ASSERT_NE(map, nullptr);
    struct Case {
        const char* layer;
        Vec2 tile;
        uint32_t gid;
    };
    const Case cases[] = {
        {"Path", Vec2(0, 0), 1}, {"Path", Vec2(1, 0), 2},  {"Path", Vec2(2, 0), 0}, {"Path", Vec2(1, 1), 3},
        {"Path", Vec2(2, 2), 5}, {"Path", Vec2(3, 2), 1},  {"Tile", Vec2(3, 0), 7}, {"Tile", Vec2(0, 1), 6},
        {"Boss", Vec2(2, 1), 2}, {"Xml", Vec2(1, 1), 0},   {"Raw", Vec2(0, 0), 4},  {"Path", Vec2(4, 0), 0},
        {"Path", Vec2(0, 3), 0}, {"Path", Vec2(-1, 0), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.layer) + " " + std::to_string(c.tile.x) + "," + std::to_string(c.tile.y));
        EXPECT_EQ(map->getLayer(c.layer)->getTileGIDAt(c.tile), c.gid);
    }
    TMXTileFlags flags;
    // The flip flag is reported through the out-parameter while the GID itself comes back without
    // it.
    EXPECT_EQ(map->getLayer("Path")->getTileGIDAt(Vec2(3, 2), &flags), 1u);
    EXPECT_EQ(flags, kTMXTileHorizontalFlag);
    // getTiles keeps the flags: tile (3, 2) is index 2 × 4 + 3 = 11 in the row-major array.
    EXPECT_EQ(map->getLayer("Path")->getTiles()[11], 1u | kTMXTileHorizontalFlag);
    EXPECT_EQ(map->getPropertiesForGID(3).asValueMap().at("kind").asString(), "rock");
    EXPECT_EQ(map->getPropertiesForGID(6).asValueMap().at("solid").asString(), "true");
    // A tile with no properties yields a null Value, not an empty map.
    EXPECT_TRUE(map->getPropertiesForGID(1).isNull());
}

TEST(TMX, TileSpritesSitAtTheirLowerLeftCornersWithTheirTilesetsPictures) {
    TMXWorld world;
    TMXTiledMap* map = TMXTiledMap::create("tmx/level.tmx");
    ASSERT_NE(map, nullptr);
    TMXLayer* path = map->getLayer("Path");
    Sprite* tile = path->getTileAt(Vec2(1, 1));
    ASSERT_NE(tile, nullptr);
    // The y axis runs up, so row 1 of 3 sits at (3 - 1 - 1) × 70 = 70.
    EXPECT_EQ(tile->getPosition(), Vec2(70, 70)); // row 1 of 3 from the top
    EXPECT_EQ(tile->getAnchorPoint(), Vec2::ZERO);
    // GID 3 minus firstgid 1 is id 2, column 2 % 2 = 0 and row 2 / 2 = 1 of the sheet, hence (0,
    // 70).
    EXPECT_EQ(tile->getTextureRect(), Rect(0, 70, 70, 70)); // tile id 2 of a 2x2 sheet
    EXPECT_EQ(tile->getContentSize(), Size(70, 70));
    EXPECT_EQ(path->getTileAt(Vec2(2, 0)), nullptr); // empty
    EXPECT_EQ(path->getTileAt(Vec2(9, 9)), nullptr); // outside
    EXPECT_TRUE(path->getTileAt(Vec2(3, 2))->isFlippedX());
    EXPECT_EQ(path->getTileAt(Vec2(3, 2))->getPosition(), Vec2(210, 0));
    // Row 0 is the top row: (3 × 70, (3 - 0 - 1) × 70) = (210, 140).
    EXPECT_EQ(path->getPositionAt(Vec2(3, 0)), Vec2(210, 140));

    // The external tileset: margin 1, spacing 2, three columns.
    TMXLayer* props = map->getLayer("Tile");
    Sprite* seven = props->getTileAt(Vec2(3, 0));
    ASSERT_NE(seven, nullptr);
    // Column 2 starts at margin plus two tiles and gaps: 1 + 2 × (70 + 2) = 145.
    EXPECT_EQ(seven->getTextureRect(), Rect(145, 1, 70, 70));
    // The image is 1 + 3 × 70 + 2 × 2 + 1 = 216 wide and 1 + 70 + 1 = 72 high.
    EXPECT_EQ(seven->getTexture()->getContentSize(), Size(216, 72));
    EXPECT_EQ(props->getTileAt(Vec2(0, 1))->getTextureRect(), Rect(73, 1, 70, 70));
    // Tile sprites inherit the layer's opacity of 128.
    EXPECT_EQ(map->getLayer("Raw")->getTileAt(Vec2(0, 0))->getDisplayedOpacity(), 128);
}

TEST(TMX, ARemovedTileSpriteTakesItsTileAway) {
    TMXWorld world;
    TMXTiledMap* map = TMXTiledMap::create("tmx/level.tmx");
    ASSERT_NE(map, nullptr);
    TMXLayer* path = map->getLayer("Path");
    const ssize_t before = path->getChildrenCount();
    Sprite* tile = path->getTileAt(Vec2(1, 1));
    // retain keeps the sprite alive after removeFromParent so its parent can be checked; release
    // at the end balances it.
    tile->retain();
    tile->removeFromParent(); // what a destroyed barrier does with its tiles
    EXPECT_EQ(tile->getParent(), nullptr);
    // Removing the sprite also clears the GID and the layer's record of it.
    EXPECT_EQ(path->getTileGIDAt(Vec2(1, 1)), 0u);
    EXPECT_EQ(path->getTileAt(Vec2(1, 1)), nullptr);
    EXPECT_EQ(path->getChildrenCount(), before - 1);
    tile->release();

    path->removeTileAt(Vec2(0, 0));
    EXPECT_EQ(path->getTileGIDAt(Vec2(0, 0)), 0u);
    // removeTileAt takes one more child away, two fewer than at the start.
    EXPECT_EQ(path->getChildrenCount(), before - 2);

    path->setTileGID(4, Vec2(2, 0));
    ASSERT_NE(path->getTileAt(Vec2(2, 0)), nullptr);
    // A tile set on an empty cell gets a new sprite at (2 × 70, (3 - 0 - 1) × 70) = (140, 140).
    EXPECT_EQ(path->getTileAt(Vec2(2, 0))->getPosition(), Vec2(140, 140));
    // GID 4 is id 3, column 1 and row 1 of the 2 x 2 sheet.
    EXPECT_EQ(path->getTileAt(Vec2(2, 0))->getTextureRect(), Rect(70, 70, 70, 70));
    path->setTileGID(6, Vec2(2, 0)); // another tileset
    // The same cell can switch to a GID of the external tileset and takes its rect.
    EXPECT_EQ(path->getTileAt(Vec2(2, 0))->getTextureRect(), Rect(73, 1, 70, 70));
    path->setTileGID(0, Vec2(2, 0));
    // GID 0 clears the cell and its sprite.
    EXPECT_EQ(path->getTileAt(Vec2(2, 0)), nullptr);
}

TEST(TMX, ObjectGroupsAndObjectsInFileOrderWithConvertedCoordinates) {
    TMXWorld world;
    TMXTiledMap* map = TMXTiledMap::create("tmx/level.tmx");
    ASSERT_NE(map, nullptr);
    auto& groups = map->getObjectGroups();
    ASSERT_EQ(groups.size(), 2);
    EXPECT_EQ(groups.at(0)->getGroupName(), "objects");
    EXPECT_EQ(groups.at(1)->getGroupName(), "second");
    // getObjectGroup returns the same object held in the list, not a copy.
    EXPECT_EQ(map->getObjectGroup("second"), groups.at(1));
    EXPECT_EQ(map->getObjectGroup("none"), nullptr);
    // Group properties are read like map properties.
    EXPECT_EQ(groups.at(1)->getProperty("wave").asInt(), 2);

    struct Expected {
        const char* name;
        float x, y, width, height;
    };
    // y runs up from the map's bottom edge (210) to the object's lower edge; pixel values are
    // truncated first; the second group carries an offset of (7, 3).
    const Expected objects[] = {
        {"start", 0, 0, 70, 70}, {"tower", 70, 140, 70, 70}, {"frac", 35, 170, 20, 30}, {"end", 210, 70, 70, 70}};
    const ValueVector& first = groups.at(0)->getObjects();
    ASSERT_EQ(first.size(), 4u);
    for (size_t i = 0; i < first.size(); ++i) {
        const ValueMap& object = first[i].asValueMap();
        SCOPED_TRACE(objects[i].name);
        EXPECT_EQ(object.at("name").asString(), objects[i].name);
        // For example "tower" has y 140 with height 70, so its top edge lies at 210 - 140 - 70 = 0
        // in the file's downward coordinates.
        EXPECT_FLOAT_EQ(object.at("x").asFloat(), objects[i].x);
        EXPECT_FLOAT_EQ(object.at("y").asFloat(), objects[i].y);
        EXPECT_FLOAT_EQ(object.at("width").asFloat(), objects[i].width);
        EXPECT_FLOAT_EQ(object.at("height").asFloat(), objects[i].height);
    }
    const ValueMap& tower = first[1].asValueMap();
    EXPECT_EQ(tower.at("type").asString(), "preset");
    EXPECT_EQ(tower.at("id").asInt(), 2);
    // Custom properties stay strings, yet asInt converts them on demand.
    EXPECT_EQ(tower.at("tower_id").getType(), Value::Type::STRING);
    EXPECT_EQ(tower.at("tower_id").asInt(), 3);
    EXPECT_EQ(tower.at("tower_exp").asInt(), 60);
    EXPECT_EQ(tower.at("gid").asInt(), 0); // present even when the file has none
    EXPECT_EQ(first[3].asValueMap().at("rotation").asString(), "90");

    ValueMap boss = groups.at(1)->getObject("boss");
    EXPECT_FLOAT_EQ(boss.at("x").asFloat(), 147);
    EXPECT_FLOAT_EQ(boss.at("y").asFloat(), 67);
    // The float is parsed from the property text when read.
    EXPECT_FLOAT_EQ(boss.at("BloodScale1").asFloat(), 1.6f);
    EXPECT_EQ(static_cast<int>(boss.at("TargetWaves").asFloat()), 10);
    ValueMap fence = groups.at(1)->getObject("fence");
    const ValueVector& points = fence.at("points").asValueVector();
    ASSERT_EQ(points.size(), 3u);
    EXPECT_EQ(points[2].asValueMap().at("x").asInt(), 30);
    EXPECT_EQ(points[2].asValueMap().at("y").asInt(), 20);
    // getObject gives the first of a name.
    EXPECT_FLOAT_EQ(groups.at(1)->getObject("start").at("x").asFloat(), 147);
    // An unknown name gives an empty map rather than an error.
    EXPECT_TRUE(groups.at(1)->getObject("none").empty());
}

TEST(TMX, BadFilesGiveNullOrEmptyLayersNeverACrash) {
    TMXWorld world;
    // A missing file, an empty name, text that is not XML and XML without a map all give null.
    EXPECT_EQ(TMXTiledMap::create("tmx/missing.tmx"), nullptr);
    EXPECT_EQ(TMXTiledMap::create(""), nullptr);
    EXPECT_EQ(TMXTiledMap::createWithXML("not xml at all <", "tmx"), nullptr);
    EXPECT_EQ(TMXTiledMap::createWithXML("<?xml version=\"1.0\"?><nomap/>", "tmx"), nullptr);

    auto layerWith = [](const std::string& data, const std::string& attributes) {
        // Builds a 2 x 2 map with one layer; non-empty attributes replace the default layer size.
        return "<map orientation=\"orthogonal\" width=\"2\" height=\"2\" tilewidth=\"70\" tileheight=\"70\">"
               "<tileset firstgid=\"1\" name=\"g\" tilewidth=\"70\" tileheight=\"70\">"
               "<image source=\"ground.png\" width=\"140\" height=\"140\"/></tileset>"
               "<layer name=\"L\"" +
               (attributes.empty() ? std::string(" width=\"2\" height=\"2\"") : attributes) + "><data " + data +
               "</data></layer></map>";
    };
    struct Case {
        const char* name;
        std::string xml;
        std::vector<uint32_t> gids;
    };
    const Case cases[] = {
        {"bad base64", layerWith("encoding=\"base64\">@@@@", ""), {0, 0, 0, 0}},
        {"corrupt zlib", layerWith("encoding=\"base64\" compression=\"zlib\">AAAAAAAAAAAA", ""), {0, 0, 0, 0}},
        {"unknown compression", layerWith("encoding=\"base64\" compression=\"zstd\">AQAAAA==", ""), {0, 0, 0, 0}},
        {"short csv", layerWith("encoding=\"csv\">1,2", ""), {1, 2, 0, 0}},
        {"long csv", layerWith("encoding=\"csv\">1,2,3,4,1,2", ""), {1, 2, 3, 4}},
        {"bad csv", layerWith("encoding=\"csv\">1,x,3,4", ""), {0, 0, 0, 0}},
        {"huge size", layerWith("encoding=\"csv\">1", " width=\"100000\" height=\"100000\""), {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TMXTiledMap* map = TMXTiledMap::createWithXML(c.xml, "tmx");
        ASSERT_NE(map, nullptr);
        TMXLayer* layer = map->getLayer("L");
        ASSERT_NE(layer, nullptr);
        std::vector<uint32_t> gids;
        // Cells are read row by row from the top, so the order matches the file's data order.
        for (int y = 0; y < layer->getLayerSize().height; ++y)
            for (int x = 0; x < layer->getLayerSize().width; ++x)
                gids.push_back(layer->getTileGIDAt(Vec2(x, y)));
        EXPECT_EQ(gids, c.gids);
    }
    // A tileset whose image is missing still gives positioned (empty) tile sprites.
    TMXTiledMap* noImage = TMXTiledMap::createWithXML(
        "<map width=\"1\" height=\"1\" tilewidth=\"70\" tileheight=\"70\"><tileset firstgid=\"1\" name=\"g\" "
        "tilewidth=\"70\" tileheight=\"70\"><image source=\"nothing.png\"/></tileset>"
        "<layer name=\"L\" width=\"1\" height=\"1\"><data encoding=\"csv\">1</data></layer></map>",
        "tmx");
    ASSERT_NE(noImage, nullptr);
    ASSERT_NE(noImage->getLayer("L")->getTileAt(Vec2(0, 0)), nullptr);
    // Without an image the sprite still takes the tile size.
    EXPECT_EQ(noImage->getLayer("L")->getTileAt(Vec2(0, 0))->getContentSize(), Size(70, 70));
}

TEST(TMX, TilesetNamesResolveAgainstTheMapsFolderAsBareNames) {
    TMXWorld world;
    // Serves the map, tileset and images from a package under a deeper folder instead of the disk.
    auto* package = new PackageFiles();
    const std::string disk = TDGAME_TEST_DATA_DIR "/formats/tmx/";
    for (const char* name : {"level.tmx", "props.tsx", "ground.png", "props.png"})
        package->addFromDisk(std::string("images/themes/theme1/") + name, disk + name);
    FileUtils::setDelegate(package);
    TMXTiledMap* map = TMXTiledMap::create("images/themes/theme1/level.tmx");
    ASSERT_NE(map, nullptr);
    TMXLayer* tile = map->getLayer("Tile");
    // The image name given in the tileset is resolved against the map's folder, giving the full
    // package path.
    EXPECT_EQ(tile->getTileSet()->_sourceImage, "images/themes/theme1/props.png");
    EXPECT_EQ(tile->getTileAt(Vec2(3, 0))->getTexture()->getContentSize(), Size(216, 72));
    // The embedded tileset's image resolves the same way and loads at its 140 x 140 size.
    EXPECT_EQ(map->getLayer("Path")->getTileAt(Vec2(0, 0))->getTexture()->getContentSize(), Size(140, 140));
}
