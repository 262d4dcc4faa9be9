#pragma once
// Reads cocostudio 1.x armature exports (ExportJson: JSON with "armature_data", "animation_data",
// "texture_data", "config_file_path", "config_png_path", "content_scale") and hands what it read to
// the ArmatureDataManager. Files are read through FileUtils; sheet names resolve against the
// folder of the ExportJson. Corrupt input gives a log line and adds nothing.

#include <string>
#include <utility>
#include <vector>

#include "base/Ref.h"

namespace cocostudio {

class ArmatureData;
class AnimationData;
class TextureData;

/** What one file holds and where it came from. */
struct DataInfo {
    /** The config file as the caller named it (key of its data in the manager). */
    std::string filename;
    /** The folder of the config file, names inside resolve against it ("" or ending in "/"). */
    std::string baseFilePath;
    float contentScale = 1.0f;
    float cocoStudioVersion = 0.0f;
    /** Sprite sheets named by the file: (plist, image), both resolved. */
    std::vector<std::pair<std::string, std::string>> sheets;
};

class DataReaderHelper : public cocos2d::Ref {
public:
    static DataReaderHelper* getInstance();
    static void purge();

    /** Scale applied to every x/y read (1 by default). */
    static void setPositionReadScale(float scale);
    static float getPositionReadScale();

    /**
     * Reads the file and adds its armatures, animations and textures to the ArmatureDataManager
     * under filePath. False (nothing added) when the file cannot be read or parsed.
     */
    bool addDataFromFile(const std::string& filePath, DataInfo* dataInfo = nullptr);
    /** Same from text already read; dataInfo->filename keys the data. */
    static bool addDataFromJsonCache(const std::string& fileContent, DataInfo* dataInfo);

    /** Forgets that a config file was read (its data stays with whoever holds it). */
    void removeConfigFile(const std::string& configFile);
    bool isConfigFileLoaded(const std::string& configFile) const;

protected:
    DataReaderHelper() = default;
    ~DataReaderHelper() = default;

    std::vector<std::string> _configFileList;
};

} // namespace cocostudio
