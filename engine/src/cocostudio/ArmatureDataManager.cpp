/*
 * Keeps one registry of armature, animation and texture data decoded from armature files, and
 * records for each config file which names and sprite sheets it brought in. DataReaderHelper calls
 * the add methods with the file path. Each add puts the name in that file's RelativeData and
 * records its owner in an owner map for that kind. Removing a file removes only the names it still
 * owns, and removed data moves to a retained retired list so the find...ForCreate lookups can
 * still return it. Files load either at once or one per scheduler tick through a queue whose
 * progress is reported as a fraction of the current batch.
 */
#include "cocostudio/ArmatureDataManager.h"

#include <algorithm>
#include <set>

#include "SpriteSheets.h"
#include "base/Director.h"
#include "base/Scheduler.h"
#include "base/ccMacros.h"
#include "cocostudio/DataReaderHelper.h"
#include "platform/FileUtils.h"

namespace cocostudio {

namespace {

// The single manager, created lazily by getInstance and cleared by destroyInstance, which drops
// the reference it holds.
ArmatureDataManager* s_manager = nullptr;
// Key under which asyncStep is scheduled for this manager; it is used to test whether the step
// runs, to start it and to stop it.
const char* const kAsyncKey = "ArmatureDataManager::asyncStep";

// Tags entries of _retired so purgeRetired and the find lookups can tell the three data kinds
// apart, since all of them are stored as Ref pointers.
enum RetiredKind { kArmature, kAnimation, kTexture };

// Stores data under id and writes owners[id], so the owner always names the file of the latest add
// for that id.
template <typename T>
void addTracked(cocos2d::Map<std::string, T*>& map, std::unordered_map<std::string, std::string>& owners,
                const std::string& id, T* data, const std::string& configFilePath) {
    map.insert(id, data);
    owners[id] = configFilePath;
}

// True only when id is still recorded as coming from configFilePath, so a name that another file
// re-added is left alone.
bool ownedBy(const std::unordered_map<std::string, std::string>& owners, const std::string& id,
             const std::string& configFilePath) {
    auto found = owners.find(id);
    return found != owners.end() && found->second == configFilePath;
}

} // namespace

// The manager is created on first use; init only returns true, so its result is not checked.
ArmatureDataManager* ArmatureDataManager::getInstance() {
    if (!s_manager) {
        s_manager = new ArmatureDataManager();
        s_manager->init();
    }
    return s_manager;
}

// The reader helper is purged first, then the manager's reference is dropped; the destructor runs
// only if nothing else, such as an asyncStep in progress that retained itself, still holds the
// manager.
void ArmatureDataManager::destroyInstance() {
    DataReaderHelper::purge();
    if (s_manager) {
        s_manager->release();
        s_manager = nullptr;
    }
}

// Grows when texture data is added or removed, when a manager is made or destroyed, and when
// purgeRetired releases anything; being static, it keeps increasing across manager instances.
unsigned long long ArmatureDataManager::s_textureGeneration = 0;

ArmatureDataManager::ArmatureDataManager() : _autoLoadSpriteFile(true), _batchTotal(0), _batchDone(0) {
    ++s_textureGeneration;
}

// Stops the async step only while a Director exists, releases the targets of loads that never ran,
// drops the references retire took and unloads every sprite sheet still recorded for a loaded
// file.
ArmatureDataManager::~ArmatureDataManager() {
    ++s_textureGeneration;
    if (cocos2d::Director::isCreated())
        cocos2d::Director::getInstance()->getScheduler()->unschedule(kAsyncKey, this);
    for (PendingLoad& load : _pending)
        if (load.target)
            load.target->release();
    for (Retired& retired : _retired)
        retired.data->release();
    for (auto& entry : _relativeDatas)
        for (const std::string& plist : entry.second.plistFiles)
            unloadSpriteSheet(plist);
}

bool ArmatureDataManager::init() {
    return true;
}

// The key is the path itself, so two spellings of one file are two distinct keys.
std::string ArmatureDataManager::fileKey(const std::string& configFilePath) const {
    return configFilePath;
}

// Creates an empty entry on first access; that entry alone is what isArmatureFileLoaded tests.
RelativeData& ArmatureDataManager::relativeData(const std::string& configFilePath) {
    return _relativeDatas[fileKey(configFilePath)];
}

bool ArmatureDataManager::isArmatureFileLoaded(const std::string& configFilePath) const {
    return _relativeDatas.count(fileKey(configFilePath)) > 0;
}

// Data by name ---------------------------------------------------------------------------------

void ArmatureDataManager::addArmatureData(const std::string& id, ArmatureData* armatureData,
                                          const std::string& configFilePath) {
    // Null data is ignored without touching the file's record.
    if (!armatureData)
        return;
    // Data added with an empty path is stored but belongs to no file, so removeArmatureFileInfo
    // never removes it.
    if (!configFilePath.empty())
        relativeData(configFilePath).armatures.push_back(id);
    addTracked(_armatureDatas, _armatureOwners, id, armatureData, configFilePath);
}

// Returns null for an unknown id, which the remove and find methods rely on.
ArmatureData* ArmatureDataManager::getArmatureData(const std::string& id) {
    return _armatureDatas.at(id);
}

// The data is retired before it is erased from the map, so an extra reference keeps it alive for
// armatures still being built; an unknown id does nothing.
void ArmatureDataManager::removeArmatureData(const std::string& id) {
    if (ArmatureData* data = _armatureDatas.at(id)) {
        auto owner = _armatureOwners.find(id);
        retire(data, id, kArmature, owner != _armatureOwners.end() ? owner->second : std::string());
        _armatureDatas.erase(id);
        _armatureOwners.erase(id);
    }
}

void ArmatureDataManager::addAnimationData(const std::string& id, AnimationData* animationData,
                                           const std::string& configFilePath) {
    if (!animationData)
        return;
    if (!configFilePath.empty())
        relativeData(configFilePath).animations.push_back(id);
    addTracked(_animationDatas, _animationOwners, id, animationData, configFilePath);
}

AnimationData* ArmatureDataManager::getAnimationData(const std::string& id) {
    return _animationDatas.at(id);
}

void ArmatureDataManager::removeAnimationData(const std::string& id) {
    if (AnimationData* data = _animationDatas.at(id)) {
        auto owner = _animationOwners.find(id);
        retire(data, id, kAnimation, owner != _animationOwners.end() ? owner->second : std::string());
        _animationDatas.erase(id);
        _animationOwners.erase(id);
    }
}

void ArmatureDataManager::addTextureData(const std::string& id, TextureData* textureData,
                                         const std::string& configFilePath) {
    if (!textureData)
        return;
    // Texture changes move the generation counter; armature and animation adds do not.
    ++s_textureGeneration;
    if (!configFilePath.empty())
        relativeData(configFilePath).textures.push_back(id);
    addTracked(_textureDatas, _textureOwners, id, textureData, configFilePath);
}

TextureData* ArmatureDataManager::getTextureData(const std::string& id) {
    return _textureDatas.at(id);
}

void ArmatureDataManager::removeTextureData(const std::string& id) {
    if (TextureData* data = _textureDatas.at(id)) {
        ++s_textureGeneration;
        auto owner = _textureOwners.find(id);
        retire(data, id, kTexture, owner != _textureOwners.end() ? owner->second : std::string());
        _textureDatas.erase(id);
        _textureOwners.erase(id);
    }
}

// Removed data still in use ---------------------------------------------------------------------

void ArmatureDataManager::retire(cocos2d::Ref* data, const std::string& id, int kind,
                                 const std::string& configFilePath) {
    // The extra reference lets the data outlive its removal from the name map, and purgeRetired
    // drops it later. The same id can be retired more than once, and the find lookups then take
    // the newest entry.
    data->retain();
    _retired.push_back({id, kind, data, configFilePath});
}

void ArmatureDataManager::purgeRetired() {
    if (_retired.empty())
        return; // asked at every armature and skin made
    // Armature and animation data stay while something else holds them; a file's texture data
    // (pivots and sizes of skins still to be made) stays while its armature data does.
    std::set<std::string> filesInUse;
    // Example: retired armature data that a live armature still holds has a count of at least 2,
    // its holder plus retire's own, so its file counts as in use and that file's retired texture
    // data is kept too.
    for (const Retired& r : _retired)
        if (r.kind != kTexture && r.data->getReferenceCount() > 1)
            filesInUse.insert(r.configFilePath);
    // The predicate releases retire's reference before answering true, so each dropped entry is
    // released exactly once.
    auto unused = [&filesInUse](const Retired& r) {
        bool keep = r.kind == kTexture ? filesInUse.count(r.configFilePath) > 0 : r.data->getReferenceCount() > 1;
        if (keep)
            return false;
        r.data->release();
        return true;
    };
    const size_t before = _retired.size();
    _retired.erase(std::remove_if(_retired.begin(), _retired.end(), unused), _retired.end());
    // The generation moves only when at least one entry was dropped.
    if (_retired.size() != before)
        ++s_textureGeneration;
}

// Purges first, then prefers the live entry for id and falls back to the newest retired armature
// with that id by searching from the back; returns null when neither exists.
ArmatureData* ArmatureDataManager::findArmatureDataForCreate(const std::string& id) {
    purgeRetired();
    if (ArmatureData* data = getArmatureData(id))
        return data;
    for (auto it = _retired.rbegin(); it != _retired.rend(); ++it)
        if (it->kind == kArmature && it->id == id)
            return static_cast<ArmatureData*>(it->data);
    return nullptr;
}

// Same lookup as for armatures, over animation data.
AnimationData* ArmatureDataManager::findAnimationDataForCreate(const std::string& id) {
    purgeRetired();
    if (AnimationData* data = getAnimationData(id))
        return data;
    for (auto it = _retired.rbegin(); it != _retired.rend(); ++it)
        if (it->kind == kAnimation && it->id == id)
            return static_cast<AnimationData*>(it->data);
    return nullptr;
}

// Same lookup as for armatures, over texture data.
TextureData* ArmatureDataManager::findTextureDataForCreate(const std::string& id) {
    purgeRetired();
    if (TextureData* data = getTextureData(id))
        return data;
    for (auto it = _retired.rbegin(); it != _retired.rend(); ++it)
        if (it->kind == kTexture && it->id == id)
            return static_cast<TextureData*>(it->data);
    return nullptr;
}

// Files ------------------------------------------------------------------------------------------

void ArmatureDataManager::addArmatureFileInfo(const std::string& configFilePath) {
    // A file already recorded is skipped, so repeated calls do not read it again. Reading goes
    // through DataReaderHelper, which calls back into the add methods; when reading fails, no
    // record is created and the file can be tried again.
    if (isArmatureFileLoaded(configFilePath))
        return;
    DataInfo info;
    if (!DataReaderHelper::getInstance()->addDataFromFile(configFilePath, &info))
        return;
    relativeData(configFilePath); // a file without any data still counts as loaded
    // Sheets listed in the file are loaded only while auto-loading is on, and each one is recorded
    // under this file.
    if (_autoLoadSpriteFile)
        for (const auto& sheet : info.sheets)
            addSpriteFrameFromFile(sheet.first, sheet.second, configFilePath);
}

// The given sheet is loaded and recorded before the file itself is read.
void ArmatureDataManager::addArmatureFileInfo(const std::string& imagePath, const std::string& plistPath,
                                              const std::string& configFilePath) {
    if (isArmatureFileLoaded(configFilePath))
        return;
    addSpriteFrameFromFile(plistPath, imagePath, configFilePath);
    addArmatureFileInfo(configFilePath);
}

void ArmatureDataManager::addSpriteFrameFromFile(const std::string& plistPath, const std::string& imagePath,
                                                 const std::string& configFilePath) {
    // A sheet is loaded at most once per config file. Without a config path, it is loaded but
    // never recorded, so no file removal unloads it.
    if (!configFilePath.empty()) {
        auto& plists = relativeData(configFilePath).plistFiles;
        if (std::find(plists.begin(), plists.end(), plistPath) != plists.end())
            return;
        plists.push_back(plistPath);
    }
    loadSpriteSheet(plistPath, imagePath);
}

void ArmatureDataManager::removeArmatureFileInfo(const std::string& configFilePath) {
    // For a file that was never recorded, only the reader's list is cleared. Otherwise the record
    // is moved out and erased first, and its lists are walked from that copy.
    auto found = _relativeDatas.find(fileKey(configFilePath));
    if (found == _relativeDatas.end()) {
        DataReaderHelper::getInstance()->removeConfigFile(configFilePath);
        return;
    }
    RelativeData data = std::move(found->second);
    _relativeDatas.erase(found);
    // Only names whose current data came from this file: another file may have replaced them.
    const std::string key = fileKey(configFilePath);
    for (const std::string& id : data.armatures)
        if (ownedBy(_armatureOwners, id, key))
            removeArmatureData(id);
    for (const std::string& id : data.animations)
        if (ownedBy(_animationOwners, id, key))
            removeAnimationData(id);
    for (const std::string& id : data.textures)
        if (ownedBy(_textureOwners, id, key))
            removeTextureData(id);
    // Sheets are unloaded after the data that names their frames has been retired.
    for (const std::string& plist : data.plistFiles)
        unloadSpriteSheet(plist);
    DataReaderHelper::getInstance()->removeConfigFile(configFilePath);
    // The final purge releases retired data that nothing else holds now that this file's entries
    // are gone.
    purgeRetired();
}

// Asynchronous loading ---------------------------------------------------------------------------

void ArmatureDataManager::addArmatureFileInfoAsync(const std::string& configFilePath, cocos2d::Ref* target,
                                                   cocos2d::SEL_SCHEDULE selector) {
    // Empty image and sheet paths make asyncStep load the config file alone.
    addArmatureFileInfoAsync("", "", configFilePath, target, selector);
}

void ArmatureDataManager::addArmatureFileInfoAsync(const std::string& imagePath, const std::string& plistPath,
                                                   const std::string& configFilePath, cocos2d::Ref* target,
                                                   cocos2d::SEL_SCHEDULE selector) {
    PendingLoad load;
    load.configFilePath = configFilePath;
    load.imagePath = imagePath;
    load.plistPath = plistPath;
    // Without both a target and a selector, the load still runs but reports to no one.
    if (target && selector) {
        target->retain(); // released after its callback: it must outlive the wait
        load.target = target;
        load.callback = [target, selector](float percent) { (target->*selector)(percent); };
    }
    enqueue(std::move(load));
}

// This form keeps no target, so whatever the callback captures must stay valid until the callback
// runs.
void ArmatureDataManager::addArmatureFileInfoAsync(const std::string& configFilePath,
                                                   const std::function<void(float)>& callback) {
    PendingLoad load;
    load.configFilePath = configFilePath;
    load.callback = callback;
    enqueue(std::move(load));
}

void ArmatureDataManager::enqueue(PendingLoad load) {
    // A new batch starts when the queue is empty. Example: three loads queued together report 1/3,
    // 2/3 and 1.
    if (_pending.empty()) {
        _batchTotal = 0;
        _batchDone = 0;
    }
    _pending.push_back(std::move(load));
    ++_batchTotal;
    ensureAsyncStep();
}

void ArmatureDataManager::ensureAsyncStep() {
    cocos2d::Scheduler* scheduler = cocos2d::Director::getInstance()->getScheduler();
    // asyncStep runs every frame (interval 0, not paused) unless it is already scheduled, so
    // queuing many loads keeps one step running.
    if (!scheduler->isScheduled(kAsyncKey, this))
        scheduler->schedule([this](float dt) { asyncStep(dt); }, this, 0.0f, false, kAsyncKey);
}

void ArmatureDataManager::asyncStep(float) {
    if (_pending.empty()) {
        cocos2d::Director::getInstance()->getScheduler()->unschedule(kAsyncKey, this);
        return;
    }
    // Loads one queued file per call, in queue order; the load leaves the queue before it runs, so
    // work queued by a callback goes behind it.
    PendingLoad load = std::move(_pending.front());
    _pending.erase(_pending.begin());
    if (!load.plistPath.empty())
        addArmatureFileInfo(load.imagePath, load.plistPath, load.configFilePath);
    else
        addArmatureFileInfo(load.configFilePath);
    ++_batchDone;
    // Example: with _batchTotal 4, the second finished load reports 0.5.
    const float percent = _batchTotal ? static_cast<float>(_batchDone) / static_cast<float>(_batchTotal) : 1.0f;
    // The step stops as soon as the queue drains, before the callback runs; a callback that queues
    // more loads restarts it through ensureAsyncStep.
    if (_pending.empty())
        cocos2d::Director::getInstance()->getScheduler()->unschedule(kAsyncKey, this);
    retain(); // a callback may destroy the manager
    if (load.callback)
        load.callback(percent);
    if (load.target)
        load.target->release();
    release();
}

} // namespace cocostudio
