#pragma once
// The registry of armature data: armatures, animations and skin textures by name, read from
// ExportJson files, plus the sprite sheets those files name.
//
// - addArmatureFileInfo(file) reads the file once; adding it again while it is loaded does nothing.
// - addArmatureFileInfoAsync(file, callback) reads it during a later frame (one file per frame, in
//   call order, on the main thread) and then calls the callback with the share of queued files
//   done (1 when the queue is empty).
// - removeArmatureFileInfo(file) forgets the file's data and unloads its sheets. Armatures made
//   from it keep their data and skins. While such an armature lives, Armature::create of the same
//   name still finds the data (the last user's release lets it go), so a file removed by one
//   owner while another still shows its armatures does not break the other.

#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include "base/Map.h"
#include "base/Ref.h"
#include "cocostudio/Datas.h"

namespace cocostudio {

/** What one config file added: names of its data and the sheets it loaded. */
struct RelativeData {
    std::vector<std::string> plistFiles;
    std::vector<std::string> armatures;
    std::vector<std::string> animations;
    std::vector<std::string> textures;
};

class ArmatureDataManager : public cocos2d::Ref {
public:
    static ArmatureDataManager* getInstance();
    /** Deletes the registry (armatures that live keep their data). */
    static void destroyInstance();
    /**
     * Changes whenever the texture data findTextureDataForCreate can find may have changed (in any
     * instance, also when one is made or destroyed).
     */
    static unsigned long long getTextureGeneration() { return s_textureGeneration; }

    virtual bool init();

    void addArmatureData(const std::string& id, ArmatureData* armatureData, const std::string& configFilePath = "");
    /** The data of that name, or null. */
    ArmatureData* getArmatureData(const std::string& id);
    void removeArmatureData(const std::string& id);

    void addAnimationData(const std::string& id, AnimationData* animationData, const std::string& configFilePath = "");
    AnimationData* getAnimationData(const std::string& id);
    void removeAnimationData(const std::string& id);

    void addTextureData(const std::string& id, TextureData* textureData, const std::string& configFilePath = "");
    TextureData* getTextureData(const std::string& id);
    void removeTextureData(const std::string& id);

    /** Reads an ExportJson and loads the sheets it names; nothing when it is loaded already. */
    void addArmatureFileInfo(const std::string& configFilePath);
    /** Loads the sheet (plistPath with imagePath) first, then the config file. */
    void addArmatureFileInfo(const std::string& imagePath, const std::string& plistPath,
                             const std::string& configFilePath);
    void addArmatureFileInfoAsync(const std::string& configFilePath, cocos2d::Ref* target,
                                  cocos2d::SEL_SCHEDULE selector);
    void addArmatureFileInfoAsync(const std::string& imagePath, const std::string& plistPath,
                                  const std::string& configFilePath, cocos2d::Ref* target,
                                  cocos2d::SEL_SCHEDULE selector);
    void addArmatureFileInfoAsync(const std::string& configFilePath, const std::function<void(float)>& callback);

    /** Loads a sprite sheet into the frame cache and remembers it for configFilePath. */
    void addSpriteFrameFromFile(const std::string& plistPath, const std::string& imagePath,
                                const std::string& configFilePath = "");

    /** Forgets the file's data and unloads its sheets (safe while its armatures live). */
    void removeArmatureFileInfo(const std::string& configFilePath);

    bool isAutoLoadSpriteFile() { return _autoLoadSpriteFile; }
    void setAutoLoadSpriteFile(bool autoLoad) { _autoLoadSpriteFile = autoLoad; }

    /** Whether the config file is loaded now. */
    bool isArmatureFileLoaded(const std::string& configFilePath) const;
    /** Async loads still waiting. */
    size_t getPendingAsyncCount() const { return _pending.size(); }

    const cocos2d::Map<std::string, ArmatureData*>& getArmatureDatas() const { return _armatureDatas; }
    const cocos2d::Map<std::string, AnimationData*>& getAnimationDatas() const { return _animationDatas; }
    const cocos2d::Map<std::string, TextureData*>& getTextureDatas() const { return _textureDatas; }

    /**
     * Data for creating an armature: the registered data, or removed data that a living armature
     * still holds. Null when neither exists.
     */
    ArmatureData* findArmatureDataForCreate(const std::string& id);
    AnimationData* findAnimationDataForCreate(const std::string& id);
    TextureData* findTextureDataForCreate(const std::string& id);

protected:
    ArmatureDataManager();
    ~ArmatureDataManager();

private:
    struct PendingLoad {
        std::string configFilePath;
        std::string imagePath;
        std::string plistPath;
        std::function<void(float)> callback;
        cocos2d::Ref* target = nullptr;
    };

    RelativeData& relativeData(const std::string& configFilePath);
    std::string fileKey(const std::string& configFilePath) const;
    void enqueue(PendingLoad load);
    void ensureAsyncStep();
    void asyncStep(float dt);
    void retire(cocos2d::Ref* data, const std::string& id, int kind, const std::string& configFilePath);
    void purgeRetired();

    static unsigned long long s_textureGeneration;

    cocos2d::Map<std::string, ArmatureData*> _armatureDatas;
    cocos2d::Map<std::string, AnimationData*> _animationDatas;
    cocos2d::Map<std::string, TextureData*> _textureDatas;
    std::unordered_map<std::string, RelativeData> _relativeDatas;
    // The config file each name's current data came from (a later file may replace a name).
    std::unordered_map<std::string, std::string> _armatureOwners;
    std::unordered_map<std::string, std::string> _animationOwners;
    std::unordered_map<std::string, std::string> _textureOwners;
    bool _autoLoadSpriteFile;

    // Removed data that armatures may still hold, kept findable until only this list holds it.
    struct Retired {
        std::string id;
        int kind;
        cocos2d::Ref* data;
        std::string configFilePath;
    };
    std::vector<Retired> _retired;

    std::vector<PendingLoad> _pending;
    size_t _batchTotal;
    size_t _batchDone;
};

} // namespace cocostudio
