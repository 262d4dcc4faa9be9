/*
 * Reads armature export files in JSON form and turns them into the data objects that
 * ArmatureDataManager stores. addDataFromFile resolves and reads the file, and
 * addDataFromJsonCache parses it. That function decodes armatures, animations and textures through
 * the decode helpers and hands each to the manager under the file's name. It then collects sheet
 * and image path pairs into DataInfo::sheets for the caller to load. The helper also keeps a list
 * of the files it has read, which the manager clears when a file is removed.
 */
#include "cocostudio/DataReaderHelper.h"

#include <algorithm>
#include <cstring>

#include "JsonHelpers.h"
#include "base/DocumentDepth.h"
#include "base/ResourceLog.h"
#include "base/ccMacros.h"
#include "cocostudio/ArmatureDataManager.h"
#include "cocostudio/ArmatureDefine.h"
#include "cocostudio/Datas.h"
#include "cocostudio/TweenFunction.h"
#include "platform/FileUtils.h"

namespace cocostudio {

using json::JsonValue;

namespace {

// Created lazily by getInstance and released by purge, which ArmatureDataManager::destroyInstance
// calls.
DataReaderHelper* s_instance = nullptr;
// Multiplies x and y of every decoded node; it must be set before a file is read, since decoded
// data is not rescaled later.
float s_positionReadScale = 1.0f;

// Transform and colour fields shared by bones, frames and skins.
void decodeNode(BaseData* node, const JsonValue& object, const DataInfo& info) {
    node->x = json::getFloat(object, "x") * s_positionReadScale;
    node->y = json::getFloat(object, "y") * s_positionReadScale;
    node->zOrder = json::getInt(object, "z");
    node->skewX = json::getFloat(object, "kX");
    node->skewY = json::getFloat(object, "kY");
    // Scales default to 1 so a node without them keeps its size, and colour fields stay untouched
    // when no colour is given.
    node->scaleX = json::getFloat(object, "cX", 1.0f);
    node->scaleY = json::getFloat(object, "cY", 1.0f);

    // Newer files write one "color" object; older ones an array holding one.
    const JsonValue* color = json::getObject(object, "color");
    if (!color) {
        const JsonValue* colors = json::getArray(object, "color");
        if (colors && colors->Size() > 0 && (*colors)[0].IsObject())
            color = &(*colors)[0];
    }
    if (color) {
        node->isUseColorInfo = true;
        node->a = json::getInt(*color, "a", 255);
        node->r = json::getInt(*color, "r", 255);
        node->g = json::getInt(*color, "g", 255);
        node->b = json::getInt(*color, "b", 255);
    } else if (info.cocoStudioVersion < VERSION_COLOR_READING && json::has(object, "a")) {
        node->isUseColorInfo = true;
        node->a = json::getInt(object, "a", 255);
        node->r = json::getInt(object, "r", 255);
        node->g = json::getInt(object, "g", 255);
        node->b = json::getInt(object, "b", 255);
    }
}

DisplayData* decodeBoneDisplay(const JsonValue& object, const DataInfo& info) {
    // Only the first skin entry is read for a sprite, and armature displays carry only their name.
    const int type = json::getInt(object, "displayType", CS_DISPLAY_SPRITE);
    DisplayData* display = nullptr;
    switch (type) {
    case CS_DISPLAY_SPRITE: {
        auto* sprite = SpriteDisplayData::create();
        if (const JsonValue* skins = json::getArray(object, "skin_data"))
            if (skins->Size() > 0 && (*skins)[0].IsObject())
                decodeNode(&sprite->skinData, (*skins)[0], info);
        display = sprite;
        break;
    }
    case CS_DISPLAY_ARMATURE:
        display = ArmatureDisplayData::create();
        break;
    case CS_DISPLAY_PARTICLE: {
        display = ParticleDisplayData::create();
        break;
    }
    // An unknown type still yields a display, so each display entry in the file adds exactly one
    // display and the bone's display indices stay aligned with the file's list.
    default:
        CCLOG("ExportJson \"%s\": display type %d is not known; shown as nothing", info.filename.c_str(), type);
        display = ParticleDisplayData::create();
        break;
    }
    display->displayName = json::getString(object, "name");
    // Particle displays take their "plist" entry as the name when it is present and fall back to
    // "name".
    if (type == CS_DISPLAY_PARTICLE)
        display->displayName = json::getString(object, "plist", display->displayName);
    return display;
}

BoneData* decodeBone(const JsonValue& object, const DataInfo& info) {
    auto* bone = BoneData::create();
    decodeNode(bone, object, info);
    bone->name = json::getString(object, "name");
    bone->parentName = json::getString(object, "parent");
    if (const JsonValue* displays = json::getArray(object, "display_data"))
        for (const JsonValue& display : displays->GetArray())
            if (display.IsObject())
                bone->addDisplayData(decodeBoneDisplay(display, info));
    // The setup pose shows "dI" (files without it show the first display).
    const int fallback = bone->displayDataList.empty() ? -1 : 0;
    bone->displayIndex = json::getInt(object, "dI", fallback);
    // An index past the list, such as "dI" 3 with two displays, becomes -1, the same value used
    // when there are no displays.
    if (bone->displayIndex >= static_cast<int>(bone->displayDataList.size()))
        bone->displayIndex = -1;
    return bone;
}

ArmatureData* decodeArmature(const JsonValue& object, DataInfo& info) {
    auto* armature = ArmatureData::create();
    armature->name = json::getString(object, "name");
    // The armature's own "version" wins, and the file-level version is only its default.
    armature->dataVersion = json::getFloat(object, "version", info.cocoStudioVersion);
    if (const JsonValue* bones = json::getArray(object, "bone_data"))
        for (const JsonValue& bone : bones->GetArray())
            if (bone.IsObject())
                armature->addBoneData(decodeBone(bone, info));
    return armature;
}

FrameData* decodeFrame(const JsonValue& object, const DataInfo& info) {
    auto* frame = FrameData::create();
    decodeNode(frame, object, info);
    frame->tweenEasing = json::getInt(object, "twE", Linear);
    frame->displayIndex = json::getInt(object, "dI", 0);
    frame->isTween = json::getBool(object, "tweenFrame", true);
    frame->strEvent = json::getString(object, "evt");
    frame->strMovement = json::getString(object, "mov");
    frame->strSound = json::getString(object, "sd");
    frame->strSoundEffect = json::getString(object, "sdE");
    frame->frameID = json::getInt(object, "fi", 0);
    frame->duration = json::getInt(object, "dr", 1);
    // Blend factors are set only when present, so frames without them keep FrameData's defaults.
    if (json::has(object, "bd_src"))
        frame->blendFunc.src = static_cast<GLenum>(json::getInt(object, "bd_src"));
    if (json::has(object, "bd_dst"))
        frame->blendFunc.dst = static_cast<GLenum>(json::getInt(object, "bd_dst"));
    // Entries that are not numbers become 0 and keep their positions, so easingParamNumber always
    // equals the list length.
    if (const JsonValue* params = json::getArray(object, "twEP")) {
        for (const JsonValue& p : params->GetArray())
            frame->easingParams.push_back(static_cast<float>(json::toNumber(p, 0)));
        frame->easingParamNumber = static_cast<int>(frame->easingParams.size());
    }
    return frame;
}

MovementBoneData* decodeMovementBone(const JsonValue& object, const DataInfo& info) {
    auto* movementBone = MovementBoneData::create();
    movementBone->name = json::getString(object, "name");
    movementBone->delay = json::getFloat(object, "dl");
    movementBone->scale = json::getFloat(object, "sc", 1.0f);
    const JsonValue* frames = json::getArray(object, "frame_data");
    if (!frames)
        return movementBone;
    // Files older than "fi" give each keyframe's duration instead of its position.
    int position = 0;
    for (const JsonValue& f : frames->GetArray()) {
        if (!f.IsObject())
            continue;
        FrameData* frame = decodeFrame(f, info);
        if (!json::has(f, "fi"))
            frame->frameID = position;
        // Example: durations 3, 0 and 5 without "fi" give positions 0, 3 and 3, and a negative
        // duration adds nothing.
        position = frame->frameID + std::max(0, frame->duration);
        movementBone->addFrameData(frame);
    }
    // Keyframes in time order; their durations run to the next one.
    auto& list = movementBone->frameList;
    std::stable_sort(list.begin(), list.end(), [](FrameData* a, FrameData* b) { return a->frameID < b->frameID; });
    // Example: sorted positions 0, 3 and 8 give durations 3 and 5, and the last keyframe keeps its
    // decoded duration.
    for (ssize_t i = 0; i + 1 < list.size(); ++i)
        list.at(i)->duration = list.at(i + 1)->frameID - list.at(i)->frameID;
    if (!list.empty())
        movementBone->duration = static_cast<float>(list.at(list.size() - 1)->frameID);
    return movementBone;
}

MovementData* decodeMovement(const JsonValue& object, const DataInfo& info) {
    auto* movement = MovementData::create();
    movement->name = json::getString(object, "name");
    movement->loop = json::getBool(object, "lp", true);
    movement->durationTween = json::getInt(object, "drTW", 0);
    movement->durationTo = json::getInt(object, "to", 0);
    movement->duration = json::getInt(object, "dr", 0);
    movement->scale = json::getFloat(object, "sc", 1.0f);
    movement->tweenEasing = json::getInt(object, "twE", Linear);
    // Negative durations become 0. The test !(scale > 0) also catches NaN, so a zero, negative or
    // NaN speed becomes 1.
    if (movement->duration < 0)
        movement->duration = 0;
    if (movement->durationTo < 0)
        movement->durationTo = 0;
    if (movement->durationTween < 0)
        movement->durationTween = 0;
    if (!(movement->scale > 0)) {
        CCLOG("ExportJson \"%s\": movement \"%s\" has speed %g; 1 is used", info.filename.c_str(),
              movement->name.c_str(), movement->scale);
        movement->scale = 1.0f;
    }
    if (const JsonValue* bones = json::getArray(object, "mov_bone_data"))
        for (const JsonValue& bone : bones->GetArray())
            if (bone.IsObject())
                movement->addMovementBoneData(decodeMovementBone(bone, info));
    return movement;
}

AnimationData* decodeAnimation(const JsonValue& object, const DataInfo& info) {
    auto* animation = AnimationData::create();
    animation->name = json::getString(object, "name");
    if (const JsonValue* movements = json::getArray(object, "mov_data"))
        for (const JsonValue& movement : movements->GetArray())
            if (movement.IsObject())
                animation->addMovement(decodeMovement(movement, info));
    return animation;
}

TextureData* decodeTexture(const JsonValue& object) {
    auto* texture = TextureData::create();
    texture->name = json::getString(object, "name");
    texture->width = json::getFloat(object, "width");
    texture->height = json::getFloat(object, "height");
    // Pivots default to the centre; widths, heights and vertex positions are not multiplied by the
    // position scale.
    texture->pivotX = json::getFloat(object, "pX", 0.5f);
    texture->pivotY = json::getFloat(object, "pY", 0.5f);
    // Each contour entry becomes one ContourData, even when it has no vertex list.
    if (const JsonValue* contours = json::getArray(object, "contour_data")) {
        for (const JsonValue& c : contours->GetArray()) {
            auto* contour = ContourData::create();
            if (const JsonValue* vertices = json::getArray(c, "vertex")) {
                for (const JsonValue& v : vertices->GetArray()) {
                    cocos2d::Vec2 point(json::getFloat(v, "x"), json::getFloat(v, "y"));
                    contour->addVertex(point);
                }
            }
            texture->addContourData(contour);
        }
    }
    return texture;
}

std::vector<std::string> stringList(const JsonValue& root, const char* key) {
    // Entries that are not strings are skipped, and the length is passed so strings holding zero
    // bytes are kept whole.
    std::vector<std::string> list;
    if (const JsonValue* array = json::getArray(root, key))
        for (const JsonValue& v : array->GetArray())
            if (v.IsString())
                list.emplace_back(v.GetString(), v.GetStringLength());
    return list;
}

std::string replaceExtension(const std::string& path, const std::string& extension) {
    // Example: "a/b.plist" gives "a/b.png", while in "dir.v2/sheet" the last dot comes before the
    // last slash, so ".png" is appended.
    size_t slash = path.rfind('/');
    size_t dot = path.rfind('.');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
        return path + extension;
    return path.substr(0, dot) + extension;
}

} // namespace

DataReaderHelper* DataReaderHelper::getInstance() {
    // Created on first use; purge releases it.
    if (!s_instance)
        s_instance = new DataReaderHelper();
    return s_instance;
}

void DataReaderHelper::purge() {
    if (s_instance) {
        s_instance->release();
        s_instance = nullptr;
    }
}

void DataReaderHelper::setPositionReadScale(float scale) {
    s_positionReadScale = scale;
}

float DataReaderHelper::getPositionReadScale() {
    return s_positionReadScale;
}

bool DataReaderHelper::isConfigFileLoaded(const std::string& configFile) const {
    return std::find(_configFileList.begin(), _configFileList.end(), configFile) != _configFileList.end();
}

void DataReaderHelper::removeConfigFile(const std::string& configFile) {
    _configFileList.erase(std::remove(_configFileList.begin(), _configFileList.end(), configFile),
                          _configFileList.end());
}

bool DataReaderHelper::addDataFromFile(const std::string& filePath, DataInfo* dataInfo) {
    DataInfo localInfo;
    DataInfo& info = dataInfo ? *dataInfo : localInfo;
    info.filename = filePath;
    // Everything up to and including the last slash is kept; a bare name gives an empty base,
    // since npos + 1 wraps to 0.
    info.baseFilePath = filePath.substr(0, filePath.rfind('/') + 1);

    cocos2d::FileUtils* files = cocos2d::FileUtils::getInstance();
    std::string fullPath = files->fullPathForFilename(filePath);
    std::string content;
    if (fullPath.empty()) {
        cocos2d::logMissingResource("Armature file", filePath, "no armature data added");
        return false;
    }
    // An empty file counts as unreadable.
    if (files->getContents(fullPath, &content) != cocos2d::FileUtils::Status::OK || content.empty()) {
        cocos2d::log("ExportJson \"%s\" cannot be read; no armature data added", filePath.c_str());
        return false;
    }
    std::string extension = files->getFileExtension(filePath);
    // This only logs; the content still goes to the JSON reader.
    if (extension == ".xml" || extension == ".csb")
        CCLOG("Armature file \"%s\": only the JSON export (.ExportJson/.json) is read", filePath.c_str());
    if (!addDataFromJsonCache(content, &info))
        return false;
    // A file is listed once, and only after its content has been decoded.
    if (!isConfigFileLoaded(filePath))
        _configFileList.push_back(filePath);
    return true;
}

bool DataReaderHelper::addDataFromJsonCache(const std::string& fileContent, DataInfo* dataInfo) {
    DataInfo localInfo;
    DataInfo& info = dataInfo ? *dataInfo : localInfo;
    // Content that fails checkJsonDepth is rejected before any parsing.
    if (!cocos2d::checkJsonDepth(fileContent.data(), fileContent.size(), info.filename))
        return false;
    rapidjson::Document document;
    // kParseStopWhenDoneFlag stops after the first complete value, so bytes after the root object
    // are ignored.
    document.Parse<rapidjson::kParseStopWhenDoneFlag>(fileContent.c_str(), fileContent.size());
    if (document.HasParseError() || !document.IsObject()) {
        cocos2d::log("ExportJson \"%s\" is not valid JSON (offset %zu); no armature data added", info.filename.c_str(),
                     static_cast<size_t>(document.GetErrorOffset()));
        return false;
    }
    info.contentScale = json::getFloat(document, "content_scale", 1.0f);
    // A missing version reads as 0 and is replaced below by the first armature's own version.
    info.cocoStudioVersion = json::getFloat(document, "version", 0.0f);

    ArmatureDataManager* manager = ArmatureDataManager::getInstance();
    if (const JsonValue* armatures = json::getArray(document, "armature_data")) {
        for (const JsonValue& a : armatures->GetArray()) {
            if (!a.IsObject())
                continue;
            ArmatureData* armature = decodeArmature(a, info);
            // The replaced version then governs colour reading for the armatures and animations
            // decoded after it.
            if (info.cocoStudioVersion == 0.0f)
                info.cocoStudioVersion = armature->dataVersion;
            // Each decoded object goes to the manager under this file's name; an existing name is
            // replaced and its owner recorded anew.
            manager->addArmatureData(armature->name, armature, info.filename);
        }
    }
    if (const JsonValue* animations = json::getArray(document, "animation_data")) {
        for (const JsonValue& a : animations->GetArray()) {
            if (!a.IsObject())
                continue;
            AnimationData* animation = decodeAnimation(a, info);
            manager->addAnimationData(animation->name, animation, info.filename);
        }
    }
    if (const JsonValue* textures = json::getArray(document, "texture_data")) {
        for (const JsonValue& t : textures->GetArray()) {
            if (!t.IsObject())
                continue;
            TextureData* texture = decodeTexture(t);
            manager->addTextureData(texture->name, texture, info.filename);
        }
    }

    std::vector<std::string> plists = stringList(document, "config_file_path");
    std::vector<std::string> images = stringList(document, "config_png_path");
    cocos2d::FileUtils* files = cocos2d::FileUtils::getInstance();
    // Sheets and images pair by index, and both are resolved relative to the armature file; a
    // sheet with no matching image uses the sheet path with ".png", so "ui/hero.plist" pairs with
    // "ui/hero.png".
    for (size_t i = 0; i < plists.size(); ++i) {
        std::string plist = files->fullPathFromRelativeFile(plists[i], info.filename);
        std::string image = i < images.size() ? files->fullPathFromRelativeFile(images[i], info.filename)
                                              : replaceExtension(plist, ".png");
        info.sheets.emplace_back(plist, image);
    }
    return true;
}

} // namespace cocostudio
