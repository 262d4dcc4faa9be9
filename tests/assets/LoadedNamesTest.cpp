// The names the game's code loads, written down here on their own rather than read from the manifest,
// are in the built package: battle frames in the sheets loaded before the map, loose pictures,
// character maps with room for every cell size the labels ask for, sounds, shaders and text keys.
// The files beside the package are those of an offline build. The manifest test only proves that the
// package matches the manifest; this one catches a name that changed or dropped out of both.
#include "Bundle.h"

#include <cairo.h>
#include <gtest/gtest.h>
#include <tinyxml2.h>

#include <cstdlib>
#include <cstring>
#include <map>
#include <set>
#include <sstream>

using assettest::Bundle;

namespace {

// Frame name -> its "sourceSize" text, from a sprite-sheet property list of the package; a frame that
// lacks one of the fields the sheet reader takes gets an empty size.
std::map<std::string, std::string> sheetFrames(const std::string& member, std::string* texture = nullptr,
                                               std::string* format = nullptr) {
    // Each frame name maps to its sourceSize text, such as "{210,210}". An empty string means the
    // frame lacks one of the fields, or its sourceSize has no text.
    std::map<std::string, std::string> frames;
    tinyxml2::XMLDocument doc;
    const std::string text = Bundle::instance().read(member);
    // If the member is missing or is not a plist, the map comes back empty and the out-parameters
    // are left untouched. The callers' texture and format then stay empty, so their equality
    // checks fail.
    if (doc.Parse(text.c_str(), text.size()) != tinyxml2::XML_SUCCESS || !doc.FirstChildElement("plist"))
        return frames;
    // A plist without a top-level dict leaves root null, and the loop below then never runs.
    const tinyxml2::XMLElement* root = doc.FirstChildElement("plist")->FirstChildElement("dict");
    // A plist dict lists its entries as alternating key and value elements. The loop walks only
    // the keys and takes the value from the element that follows each one.
    for (auto* key = root ? root->FirstChildElement("key") : nullptr; key; key = key->NextSiblingElement("key")) {
        const tinyxml2::XMLElement* value = key->NextSiblingElement();
        const std::string name = key->GetText() ? key->GetText() : "";
        // Only two top-level entries are read. The frames dict holds name and dict pairs, and the
        // metadata dict holds the texture name and the format.
        if (name == "frames" && value) {
            for (auto* f = value->FirstChildElement("key"); f; f = f->NextSiblingElement("key")) {
                std::string size;
                std::set<std::string> keys;
                // For each frame this is the first dict after its name key, which in a well-formed
                // sheet is the frame's own field dict. A missing dict leaves the key set empty, so
                // the frame gets an empty size.
                const tinyxml2::XMLElement* fields = f->NextSiblingElement("dict");
                for (auto* k = fields ? fields->FirstChildElement("key") : nullptr; k;
                     k = k->NextSiblingElement("key")) {
                    // Every field name is recorded, even one with no text, so that the
                    // completeness check below sees which fields are present.
                    keys.insert(k->GetText() ? k->GetText() : "");
                    // The sourceSize value is the element right after that key. Its text is
                    // copied, or an empty string when the element has no text.
                    if (k->GetText() && std::strcmp(k->GetText(), "sourceSize") == 0 && k->NextSiblingElement())
                        size = k->NextSiblingElement()->GetText() ? k->NextSiblingElement()->GetText() : "";
                }
                // One missing field of the five blanks the size. For example, a frame with frame,
                // offset, rotated and sourceSize but no sourceColorRect gets "", which the
                // battle-sheet test reports.
                for (const char* field : {"frame", "offset", "rotated", "sourceColorRect", "sourceSize"})
                    if (!keys.count(field))
                        size.clear();
                // A frame name that appears twice keeps the size of its last record.
                frames[f->GetText() ? f->GetText() : ""] = size;
            }
        } else if (name == "metadata" && value) {
            for (auto* m = value->FirstChildElement("key"); m; m = m->NextSiblingElement("key")) {
                // This is null when the metadata key is the last element or its value has no text.
                // The null is stored as an empty string.
                const char* text = m->NextSiblingElement() ? m->NextSiblingElement()->GetText() : nullptr;
                if (texture && m->GetText() && std::strcmp(m->GetText(), "textureFileName") == 0)
                    *texture = text ? text : "";
                if (format && m->GetText() && std::strcmp(m->GetText(), "format") == 0)
                    *format = text ? text : "";
            }
        }
    }
    return frames;
}

// A decoded PNG as 32-bit ARGB (premultiplied) pixels; empty when the bytes do not decode.
struct Picture {
    // Width and height stay 0 when decoding fails. The tests treat that case as a missing or
    // broken PNG.
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels;
    // Pixels are stored row by row, so (x, y) sits at y * width + x. Callers keep x below width
    // and y below height.
    uint32_t at(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
};

// This is the read state handed to cairo's stream reader. The pointed-to string must outlive the
// decode, and the offset counts the bytes already handed out.
struct PngStream {
    const std::string* bytes;
    size_t offset;
};

// cairo calls this repeatedly for the next chunk of length bytes until the PNG is read.
cairo_status_t readPng(void* closure, unsigned char* data, unsigned int length) {
    auto* stream = static_cast<PngStream*>(closure);
    // A request that would pass the end is refused as a whole. For example, 10 bytes left and 16
    // asked gives a read error, and the decode ends with an error surface.
    if (stream->offset + length > stream->bytes->size())
        return CAIRO_STATUS_READ_ERROR;
    std::memcpy(data, stream->bytes->data() + stream->offset, length);
    // Advancing the offset makes the next call continue where this one stopped.
    stream->offset += length;
    return CAIRO_STATUS_SUCCESS;
}

Picture decodePng(const std::string& bytes) {
    Picture picture;
    PngStream stream{&bytes, 0};
    // A failed decode still gives a surface object, in an error state, so the status check below
    // decides whether any pixels are read.
    cairo_surface_t* surface = cairo_image_surface_create_from_png_stream(readPng, &stream);
    const cairo_format_t format = cairo_image_surface_get_format(surface);
    // Only the two 32-bit formats are copied. Any other surface format, like a failed decode,
    // leaves the Picture empty.
    if (cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS &&
        (format == CAIRO_FORMAT_ARGB32 || format == CAIRO_FORMAT_RGB24)) {
        // OR-ing in a full alpha byte makes an RGB24 pixel read like an opaque ARGB32 one. An
        // opaque black pixel then reads 0xff000000 in both formats.
        const uint32_t opaque = format == CAIRO_FORMAT_RGB24 ? 0xff000000u : 0; // its top byte is undefined
        // The surface is flushed so that the pixel data read directly below is current.
        cairo_surface_flush(surface);
        picture.width = cairo_image_surface_get_width(surface);
        picture.height = cairo_image_surface_get_height(surface);
        // Rows can be padded, so each row starts at y * stride rather than y * width * 4.
        const int stride = cairo_image_surface_get_stride(surface);
        const unsigned char* data = cairo_image_surface_get_data(surface);
        for (int y = 0; y < picture.height; ++y)
            for (int x = 0; x < picture.width; ++x)
                picture.pixels.push_back(*reinterpret_cast<const uint32_t*>(data + y * stride + x * 4) | opaque);
    }
    // The surface is released on both the success path and the failure path.
    cairo_surface_destroy(surface);
    return picture;
}

class LoadedNamesTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A fatal failure in SetUp keeps the test body from running, so no test reads from a
        // package that did not open.
        if (!Bundle::instance().isOpen())
            GTEST_FAIL() << "cannot open " << Bundle::instance().packagePath() << " (build the bundle target)";
    }
};

} // namespace

TEST_F(LoadedNamesTest, BattleFramesAreInTheSheetsLoadedBeforeTheMap) {
    // These strings stay empty unless the sheet's metadata names them.
    std::string gameTexture, itemsTexture, gameFormat, itemsFormat;
    const auto game = sheetFrames("images/gamelayer/gamelayer.plist", &gameTexture, &gameFormat);
    const auto items = sheetFrames("images/themes/items/Items02-hd.plist", &itemsTexture, &itemsFormat);
    EXPECT_EQ(gameTexture, "gamelayer.png");
    EXPECT_EQ(itemsTexture, "Items02-hd.png");
    EXPECT_EQ(gameFormat, "2");
    EXPECT_EQ(itemsFormat, "2");
    // Each frame in either battle sheet must carry all five fields. An empty size from sheetFrames
    // marks one that does not.
    for (const auto* sheet : {&game, &items})
        for (const auto& [frame, size] : *sheet)
            EXPECT_FALSE(size.empty()) << frame << " lacks a field of the sheet format";
    EXPECT_TRUE(Bundle::instance().has("images/gamelayer/gamelayer.png"));
    EXPECT_TRUE(Bundle::instance().has("images/themes/items/Items02-hd.png"));

    // A name passes if either sheet holds it, since both sheets are loaded before the battle map.
    std::vector<std::string> names = {
        // title bar and the counters of the boss, escort and gift-box modes
        "gamelayer_title.png", "gamelayer_hole_gold.png", "gamelayer_gold.png", "gamelayer_hole_speed.png",
        "gamelayer_speed_nomal.png", "gamelayer_speed_nomal1.png", "gamelayer_speed_1.png", "gamelayer_speed_2.png",
        "gamelayer_hole_button.png", "gamelayer_pause_nomal.png", "gamelayer_start_nomal.png",
        "gamelayer_menu_nomal.png", "gamelayer_pause.png", "gamelayer_process_bg.png", "game_boss1.png",
        "game_boss2.png", "gamelayer_hole_coin.png", "normal_coin.png", "gamelayer_hole_key.png", "normal_key.png",
        "game_reward_t1.png", "game_reward_t2.png", "game_reward_clock.png", "game_reward_second.png",
        "gamelayer_hole_mess.png", "gamelayer_img_monster.png", "gamelayer_font_namal.png",
        // foot bar and tips
        "gamelayer_foot.png", "game_tower_bar.png", "game_gold.png", "gamelayer_wenhao.png", "game_king.png",
        "game_king_bar.png", "gamelayer_hero_bar.png", "gamelayer_hero_bar2.png", "game_hero_selected.png",
        "game_gold_low.png", "game_gold_much.png", "gamelayer_final.png",
        // map, cells, battle objects and rings
        "game_select.png", "game_select1.png", "gamelayer_cb.png", "game_grade.png", "game_grade1.png", "forbidden.png",
        "game_gold_bar.png", "game_select_item.png", "game_monster_bloodbarb.png", "game_small_life_bar.png",
        "game_smalllife.png", "game_range.png", "game_gradeLevel.png", "upgrade_max.png", "game_remove.png",
        // the death and barrier puff starts from the first frame of "air0"
        "air01.png"};
    // Hero buttons 0 to 5 add six names.
    for (int hero = 0; hero <= 5; ++hero)
        names.push_back("gamelayer_hero" + std::to_string(hero) + ".png");
    // Nine tower types with three tiers each add 27 names, from tower_1_0.png to tower_9_2.png.
    for (int type = 1; type <= 9; ++type)
        for (int tier = 0; tier <= 2; ++tier)
            names.push_back("tower_" + std::to_string(type) + "_" + std::to_string(tier) + ".png");
    for (const std::string& name : names)
        EXPECT_TRUE(game.count(name) || items.count(name)) << name << " is in neither battle sheet";

    // The range ring scales this circle by range / 105: it must be 105 in radius.
    const std::string range = game.count("game_range.png") ? game.at("game_range.png") : items.at("game_range.png");
    // A 105 radius means a 210 by 210 source size.
    EXPECT_EQ(range, "{210,210}");
}

TEST_F(LoadedNamesTest, LoosePicturesAndCharacterMapsFitTheirReaders) {
    const std::vector<std::string> pictures = {"images/gamelayer/game_monster_bloodbar.png",
                                               "images/gamelayer/gamelayer_boss_2.png",
                                               "images/gamelayer/gamelayer_slide_bg.png",
                                               "images/gamelayer/gamelayer_protege_head.png",
                                               "images/gamelayer/gamelayer_process_value.9.png",
                                               "images/gamelayer/game_plane.png",
                                               "images/gamelayer/princess_meme.png",
                                               "images/gamelayer/princess_xinku.png",
                                               "images/gamelayer/game_gift.png",
                                               "images/gamelayer/game_gift_shadow.png",
                                               "images/themes/theme1/box1.png",
                                               "images/themes/theme1/box2.png",
                                               "images/themes/theme1/box3.png",
                                               "images/chooselayer/choose_level_buttom.png",
                                               "images/toast.png",
                                               "images/star.png"};
    // A member that is missing reads as empty bytes and fails to decode, so one check covers both
    // "missing" and "not a PNG".
    for (const std::string& member : pictures) {
        const Picture picture = decodePng(Bundle::instance().read(member));
        EXPECT_TRUE(picture.width > 0 && picture.height > 0) << member << " is missing or not a PNG";
    }
    // Themes 1 to 6 each need their background.
    for (int theme = 1; theme <= 6; ++theme) {
        const std::string member = "images/themes/theme" + std::to_string(theme) + "/theme_bg.png";
        const Picture picture = decodePng(Bundle::instance().read(member));
        EXPECT_TRUE(picture.width > 0 && picture.height > 0) << member << " (used without a check)";
    }

    // A ".9.png" is read as a nine-patch: its outer pixel frame holds only the black stretch guides.
    const Picture patch = decodePng(Bundle::instance().read("images/gamelayer/gamelayer_process_value.9.png"));
    // The width must be above 2, so that there are inner pixels besides the one-pixel frame.
    ASSERT_GT(patch.width, 2);
    bool topGuide = false, leftGuide = false;
    for (int y = 0; y < patch.height; ++y)
        for (int x = 0; x < patch.width; ++x) {
            // Only the outermost row and column on each side are checked. Every inner pixel is
            // skipped.
            if (x != 0 && y != 0 && x != patch.width - 1 && y != patch.height - 1)
                continue;
            const uint32_t pixel = patch.at(x, y);
            // With premultiplied pixels, a clear pixel is 0 whatever its colour was, and a black
            // guide is exactly opaque black.
            EXPECT_TRUE(pixel == 0 || pixel == 0xff000000u)
                << "frame pixel " << x << "," << y << " is neither clear nor a black guide: " << std::hex << pixel;
            // At least one guide must sit in the top row and one in the left column. The right and
            // bottom edges may hold guides but need none.
            topGuide = topGuide || (y == 0 && pixel == 0xff000000u);
            leftGuide = leftGuide || (x == 0 && pixel == 0xff000000u);
        }
    EXPECT_TRUE(topGuide && leftGuide) << "the nine-patch has no stretch guides";

    // Every cell size a label asks for must give at least the glyphs from its first character on:
    // glyphs = (texture width / cell width) x (texture height / cell height). A width of 0 stands for
    // "texture width / glyphs", a height of 0 for the full texture height.
    struct Font {
        std::string member;
        int glyphs;
        std::vector<std::pair<int, int>> cells;
    };
    // The glyph counts follow the character sets in the trailing comments. For example, "/" and
    // 0-9 make 11 for font_gold.
    const std::vector<Font> fonts = {{"fonts/font_gold.png", 11, {{15, 31}, {15, 32}, {0, 0}}}, // "/" and 0-9
                                     {"fonts/font_gold1.png", 12, {{0, 0}, {0, 12}}},           // ".", "/" and 0-9
                                     {"fonts/font_level.png", 11, {{20, 35}}},
                                     {"fonts/font_key.png", 11, {{15, 25}}},
                                     {"fonts/reward_time_font.png", 10, {{18, 25}}}, // 0-9
                                     {"fonts/reward_time_font2.png", 10, {{18, 25}}}};
    for (const Font& font : fonts) {
        const Picture picture = decodePng(Bundle::instance().read(font.member));
        ASSERT_GT(picture.width, 0) << font.member;
        for (auto [cellWidth, cellHeight] : font.cells) {
            // For a zero width, take a hypothetical 165-wide texture with 11 glyphs: w = 15 and
            // 165 / 15 = 11 columns. With h equal to the full height there is one row, so 11
            // glyphs fit exactly.
            const int w = cellWidth ? cellWidth : picture.width / font.glyphs;
            const int h = cellHeight ? cellHeight : picture.height;
            // A texture narrower than its glyph count would give w = 0. Stopping here keeps the
            // check below from dividing by zero.
            ASSERT_GT(w, 0) << font.member;
            // Integer division drops partial cells. For example, a width of 170 with cells 15 wide
            // gives 11 columns, not 11.3.
            EXPECT_GE((picture.width / w) * (picture.height / h), font.glyphs)
                << font.member << " has too few glyphs of " << w << " x " << h;
        }
    }
}

TEST_F(LoadedNamesTest, EverySoundIsAnMp3UnderItsExactName) {
    std::vector<std::string> sounds;
    // There are 28 battle sounds.
    for (const char* name : {"Bg1",       "Bg2",           "Win",           "CountDown",  "Go",
                             "Finalwave", "ShootSelect",   "SelectedFault", "TowerBulid", "TowerUpdata",
                             "TowerSell", "TowerDeselect", "Gold",          "Strong",     "BarrierDestroy",
                             "Clear",     "Airborne",      "KingShow",      "KingSkill",  "BossChange",
                             "Target",    "Balloon",       "Crash",         "Box",        "Monkey",
                             "shockWood", "Energy",        "Transformation"})
        sounds.push_back(std::string("sound/mp3/battle/") + name + ".mp3");
    // There are ten tower sounds.
    for (const char* name :
         {"Pin", "Water", "Bell", "Magnet", "PBoomerang", "Glove", "Rocket1", "Rocket2", "Air", "Bulb"})
        sounds.push_back(std::string("sound/mp3/tower/") + name + ".mp3");
    // Each of the five heroes adds three sounds: two attacks and a build sound.
    for (const char* hero : {"PCL", "LL", "MNB", "VSK", "TK"}) {
        sounds.push_back(std::string("sound/mp3/hero/") + hero + "Attack.mp3");
        sounds.push_back(std::string("sound/mp3/hero/") + hero + "Attack2.mp3");
        sounds.push_back(std::string("sound/mp3/hero/") + hero + "Bulid.mp3");
    }
    // Skill sounds run from hero 1 to 5 at speeds 1 and 2, which makes ten names.
    for (int hero = 1; hero <= 5; ++hero)
        for (int speed = 1; speed <= 2; ++speed)
            sounds.push_back("sound/mp3/hero/skill" + std::to_string(hero) + "_" + std::to_string(speed) + ".mp3");
    // The exchange voices are numbered 11 to 16.
    for (int voice = 11; voice <= 16; ++voice)
        sounds.push_back("sound/mp3/hero/voice_exchange_" + std::to_string(voice) + ".mp3");
    sounds.push_back("sound/mp3/main/Button.mp3");
    sounds.push_back("sound/mp3/main/Window.mp3");
    for (int n = 1; n <= 5; ++n)
        sounds.push_back("sound/mp3/Princess/Princess" + std::to_string(n) + ".mp3");

    // The member list is put in a set, so that each exact-name lookup below is case-sensitive and
    // quick.
    std::set<std::string> members;
    for (const std::string& name : Bundle::instance().members())
        members.insert(name);
    for (const std::string& sound : sounds) {
        // The disk fallback does not fold case, so the stored spelling must be the one the code uses.
        EXPECT_TRUE(members.count(sound)) << sound << " is not stored under this exact name";
        const std::string bytes = Bundle::instance().read(sound);
        // Four bytes are needed so that the first two bytes and the three-byte "ID3" prefix can be
        // read without running past the end.
        ASSERT_GE(bytes.size(), 4u) << sound;
        // An MPEG audio frame begins with eleven set bits: a 0xFF byte, then the top three bits of
        // the next byte set.
        const bool frameSync = (unsigned char)bytes[0] == 0xff && ((unsigned char)bytes[1] & 0xe0) == 0xe0;
        // A file may instead start with an ID3 tag, so either opening counts as MP3.
        EXPECT_TRUE(frameSync || bytes.compare(0, 3, "ID3") == 0) << sound << " is not MP3";
    }
}

TEST_F(LoadedNamesTest, ShadersAndTextKeysAreThere) {
    for (const char* member : {"Shaders/example_default.fsh", "Shaders/example_darkgreyScale.fsh"}) {
        const std::string source = Bundle::instance().read(member);
        // Each shader must use the varyings, texture sampler and output name that the renderer
        // binds.
        for (const char* word : {"v_fragmentColor", "v_texCoord", "CC_Texture0", "gl_FragColor"})
            EXPECT_NE(source.find(word), std::string::npos) << member << " lacks " << word;
    }

    // strings/string.xml is a property list: <plist><dict><key/><string/>...
    tinyxml2::XMLDocument doc;
    const std::string text = Bundle::instance().read("strings/string.xml");
    ASSERT_EQ(doc.Parse(text.c_str(), text.size()), tinyxml2::XML_SUCCESS);
    ASSERT_TRUE(doc.FirstChildElement("plist") && doc.FirstChildElement("plist")->FirstChildElement("dict"));
    std::map<std::string, std::string> strings;
    const tinyxml2::XMLElement* dict = doc.FirstChildElement("plist")->FirstChildElement("dict");
    // Keys are walked in order, with each value taken as the element right after its key.
    for (auto* key = dict->FirstChildElement("key"); key; key = key->NextSiblingElement("key")) {
        const tinyxml2::XMLElement* value = key->NextSiblingElement();
        // A non-string value stops the walk. This check needs the key to have text for its
        // message.
        ASSERT_TRUE(value && std::strcmp(value->Name(), "string") == 0) << key->GetText();
        // A key or value without text is stored as an empty string.
        strings[key->GetText() ? key->GetText() : ""] = value->GetText() ? value->GetText() : "";
    }
    // operator[] inserts an empty string for a key that is absent, so a missing key fails the same
    // way as an empty text.
    for (const char* key :
         {"tip_clear_all_barrier", "tip_protege_unhurt", "pay_balance_full", "save_failed", "pay_goods_later"})
        EXPECT_FALSE(strings[key].empty()) << key;
}

TEST_F(LoadedNamesTest, FilesBesideThePackageMakeAnOfflineBuild) {
    // The channel file: "Debug" 0 lets a server named by --server be asked (none is by default), an
    // empty "bonus" keeps the score upload off.
    tinyxml2::XMLDocument channel;
    const std::string channelText = Bundle::instance().readBeside("MMChnl.xml");
    ASSERT_EQ(channel.Parse(channelText.c_str(), channelText.size()), tinyxml2::XML_SUCCESS);
    const tinyxml2::XMLElement* response = channel.FirstChildElement("response");
    ASSERT_TRUE(response);
    ASSERT_TRUE(response->FirstChildElement("Debug"));
    // A Debug element with no text compares as null, which does not equal "0", so it fails.
    EXPECT_STREQ(response->FirstChildElement("Debug")->GetText(), "0");
    const tinyxml2::XMLElement* result = response->FirstChildElement("resultCode");
    // A resultCode element with no text counts as 0.
    EXPECT_TRUE(!result || std::atoi(result->GetText() ? result->GetText() : "0") == 0) << "a reply the game rejects";
    const tinyxml2::XMLElement* bonus = response->FirstChildElement("bonus");
    // The bonus element may be absent or present without text. Any text in it fails.
    EXPECT_TRUE(!bonus || !bonus->GetText()) << "a bonus address turns the score upload on";

    // The fee file prices every pay id the game asks a price for (an unpriced id gives -1, and the
    // gift dialogs and hero unlocks then never open).
    tinyxml2::XMLDocument fees;
    const std::string feeText = Bundle::instance().readBeside("feedata_apple.xml");
    ASSERT_EQ(fees.Parse(feeText.c_str(), feeText.size()), tinyxml2::XML_SUCCESS);
    const tinyxml2::XMLElement* data = fees.FirstChildElement("data");
    ASSERT_TRUE(data);
    // Each identity field must exist and carry text.
    for (const char* field : {"appid", "prjid", "appname"})
        EXPECT_TRUE(data->FirstChildElement(field) && data->FirstChildElement(field)->GetText()) << field;
    std::map<int, int> prices;
    for (auto* fee = data->FirstChildElement("feeinfo"); fee; fee = fee->NextSiblingElement("feeinfo")) {
        const tinyxml2::XMLElement* id = fee->FirstChildElement("ID");
        const tinyxml2::XMLElement* price = fee->FirstChildElement("price");
        ASSERT_TRUE(id && id->GetText() && price && price->GetText());
        // emplace refuses an id already in the map, so a second feeinfo with the same ID fails.
        // atoi turns non-numeric text into 0.
        EXPECT_TRUE(prices.emplace(std::atoi(id->GetText()), std::atoi(price->GetText())).second)
            << "pay id " << id->GetText() << " twice";
    }
    // prices[id] yields 0 for an id that never appeared, so an unpriced id and a price of 0 both
    // fail.
    for (int id :
         {1, 2, 4, 5, 6, 7, 8, 10, 11, 12, 13, 14, 15, 19, 20, 21, 22, 23, 24, 25, 26, 29, 30, 31, 32, 33, 34, 35, 60})
        EXPECT_GT(prices[id], 0) << "pay id " << id << " has no price";

    // The bundle's identity.
    const std::string info = Bundle::instance().readBeside("Info.plist");
    // Info.plist is searched as text for "<key>name</key>" and is not parsed. Only the presence of
    // each key is checked, not its value.
    for (const char* key :
         {"CFBundleIdentifier", "CFBundleVersion", "CFBundleName", "WeChatOpenID", "WeChatSecret", "AppDownloadURL"})
        EXPECT_NE(info.find(std::string("<key>") + key + "</key>"), std::string::npos) << key;
    // The preferences file beside the package must be absent or empty.
    EXPECT_TRUE(Bundle::instance().readBeside("KelnoPrefs.xml").empty()) << "the preferences are written at run time";
    // Neither the preferences file nor the identity file may be stored inside the package.
    EXPECT_FALSE(Bundle::instance().has("KelnoPrefs.xml"));
    EXPECT_FALSE(Bundle::instance().has("Info.plist")) << "the identity belongs to the bundle, not the package";

    // Ad positions: every position the code names is placed, and the support list sent to the
    // server names them too.
    const std::vector<std::string> positions = {
        "banner",         "splash",          "pause",       "pause_menu",      "level_win",       "level_fail",
        "choose_level",   "tower_detail",    "upgrade",     "rotary",          "home_mfzs",       "shop_mfzs",
        "pig_mfzs",       "power_mfzs",      "rotary_mfzs", "level_fail_mfzs", "strong_mfzs",     "store_mfzs",
        "store_pig_mfzb", "store_king_mfzs", "king_gift",   "pricess_gift",    "unlock_hero_gift"};
    tinyxml2::XMLDocument ads;
    const std::string adText = Bundle::instance().readBeside("ConfigAD.xml");
    ASSERT_EQ(ads.Parse(adText.c_str(), adText.size()), tinyxml2::XML_SUCCESS);
    const tinyxml2::XMLElement* adRoot = ads.RootElement();
    // Both sections must exist before either one is walked below.
    ASSERT_TRUE(adRoot && adRoot->FirstChildElement("adsources") && adRoot->FirstChildElement("adpositions"))
        << "the ad configuration is read only with both sections";
    // An agent listed in several adsource elements has all their placement types merged into one
    // set.
    std::map<std::string, std::set<std::string>> agents; // agent -> the placement types it serves
    for (auto* source = adRoot->FirstChildElement("adsources")->FirstChildElement("adsource"); source;
         source = source->NextSiblingElement("adsource")) {
        ASSERT_TRUE(source->Attribute("agent"));
        // operator[] creates the agent's entry even if it has no placements. Such an agent passes
        // the source check below but fails the type check.
        std::set<std::string>& types = agents[source->Attribute("agent")];
        for (auto* placement = source->FirstChildElement("placement"); placement;
             placement = placement->NextSiblingElement("placement")) {
            // A placement without a type attribute is kept as an empty type, which the next check
            // rejects.
            const std::string type = placement->Attribute("type") ? placement->Attribute("type") : "";
            EXPECT_TRUE(type == "banner" || type == "plaque" || type == "video" || type == "splash") << type;
            types.insert(type);
        }
    }
    std::set<std::string> placed;
    for (auto* position = adRoot->FirstChildElement("adpositions")->FirstChildElement("adposition"); position;
         position = position->NextSiblingElement("adposition")) {
        // A position must have both a name and an agent list before it is recorded.
        ASSERT_TRUE(position->Attribute("name") && position->Attribute("agent"));
        placed.insert(position->Attribute("name"));
        // The agents are a comma list; each must have a placement of the position's type.
        std::istringstream list(position->Attribute("agent"));
        // getline splits the list at each comma without trimming. "a, b" therefore yields " b",
        // which matches no agent.
        for (std::string agent; std::getline(list, agent, ',');) {
            EXPECT_TRUE(agents.count(agent)) << position->Attribute("name") << " names an agent without a source";
            // The position needs a type, and each named agent must serve that type. An unknown
            // agent gets an empty set here and fails as well.
            EXPECT_TRUE(position->Attribute("type") && agents[agent].count(position->Attribute("type")))
                << position->Attribute("name") << ": " << agent << " has no placement of its type";
        }
    }
    tinyxml2::XMLDocument kelno;
    const std::string kelnoText = Bundle::instance().readBeside("ConfigKelno.xml");
    ASSERT_EQ(kelno.Parse(kelnoText.c_str(), kelnoText.size()), tinyxml2::XML_SUCCESS);
    // A document without a ConfigKelno root leaves support null, and the assertion after it stops
    // the test.
    const tinyxml2::XMLElement* support =
        kelno.FirstChildElement("ConfigKelno")
            ? kelno.FirstChildElement("ConfigKelno")->FirstChildElement("SupportAdPositions")
            : nullptr;
    ASSERT_TRUE(support && support->GetText());
    std::set<std::string> supported;
    // The support list is one comma-separated text. Its pieces go into a set so that each position
    // can be looked up.
    for (const std::string& name : assettest::splitText(support->GetText(), ','))
        supported.insert(name);
    // Each position the code names must be both placed in the ad configuration and listed as
    // supported.
    for (const std::string& position : positions) {
        EXPECT_TRUE(placed.count(position)) << position;
        EXPECT_TRUE(supported.count(position)) << position;
    }
}
