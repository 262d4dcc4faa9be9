// The ExportJson reader and the armature data manager: fields of the export, bad input, repeated
// adds, removal while armatures live, asynchronous adds, and names that stay relative when a
// package answers the file reads.

#include <gtest/gtest.h>

#include "ArmatureTestSupport.h"
#include "PackageFilesSupport.h"

USING_NS_CC;
using namespace cocostudio;
using namespace enginetest;

namespace {

// Shorthand for the process-wide armature data manager used by every test here.
ArmatureDataManager* manager() {
    return ArmatureDataManager::getInstance();
}

// Frame ids of one bone's keyframes in list order, so comparisons check both values and order.
std::vector<int> frameIds(MovementBoneData* data) {
    std::vector<int> ids;
    for (FrameData* frame : data->frameList)
        ids.push_back(frame->frameID);
    return ids;
}

} // namespace

TEST(ArmatureData, ReaderKeepsTheFieldsOfTheExport) {
    ArmatureWorld world;
    world.load();
    ArmatureData* hero = manager()->getArmatureData("hero");
    ASSERT_NE(hero, nullptr);
    EXPECT_FLOAT_EQ(hero->dataVersion, 1.6f);
    EXPECT_EQ(hero->boneNames, (std::vector<std::string>{"body", "arm", "fx", "weapon"}));
    BoneData* arm = hero->getBoneData("arm");
    EXPECT_EQ(arm->parentName, "body");
    EXPECT_FLOAT_EQ(arm->x, 20);
    EXPECT_FLOAT_EQ(arm->y, 30);
    EXPECT_EQ(arm->zOrder, 1);
    EXPECT_EQ(arm->displayIndex, 0);
    ASSERT_EQ(arm->displayDataList.size(), 1);
    EXPECT_EQ(arm->getDisplayData(0)->displayName, "hero_arm.png");
    EXPECT_EQ(arm->getDisplayData(0)->displayType, CS_DISPLAY_SPRITE);
    EXPECT_EQ(hero->getBoneData("fx")->displayIndex, -1);
    // A display of armature type names another armature, here sword, to nest under the bone.
    EXPECT_EQ(hero->getBoneData("weapon")->getDisplayData(0)->displayType, CS_DISPLAY_ARMATURE);
    EXPECT_EQ(hero->getBoneData("weapon")->getDisplayData(0)->displayName, "sword");

    AnimationData* animation = manager()->getAnimationData("hero");
    ASSERT_NE(animation, nullptr);
    EXPECT_EQ(animation->movementNames,
              (std::vector<std::string>{"idle", "attack", "fast", "turned", "wield", "oneframe", "oldstyle"}));
    MovementData* attack = animation->getMovement("attack");
    EXPECT_EQ(attack->duration, 25);
    EXPECT_FALSE(attack->loop);
    EXPECT_EQ(attack->durationTo, 6);
    EXPECT_EQ(attack->durationTween, 24);
    EXPECT_FLOAT_EQ(animation->getMovement("fast")->scale, 2);
    MovementBoneData* armFrames = attack->getMovementBoneData("arm");
    // The arm's keyframes sit at frames 0, 8, 12 and 24; the one at index 1 (frame 8) carries the
    // shoot event.
    EXPECT_EQ(frameIds(armFrames), (std::vector<int>{0, 8, 12, 24}));
    EXPECT_EQ(armFrames->getFrameData(1)->strEvent, "shoot");
    EXPECT_FLOAT_EQ(armFrames->getFrameData(1)->skewX, 1.0f);
    FrameData* fxShown = attack->getMovementBoneData("fx")->getFrameData(1);
    EXPECT_TRUE(fxShown->isUseColorInfo);
    // Colour is read from the export, alpha 128 included; this keyframe is not tweened and shows
    // display 0.
    EXPECT_EQ(fxShown->getColor(), Color4B(255, 200, 100, 128));
    EXPECT_FALSE(fxShown->isTween);
    EXPECT_EQ(fxShown->displayIndex, 0);
    MovementBoneData* old = animation->getMovement("oldstyle")->getMovementBoneData("body");
    EXPECT_EQ(frameIds(old), (std::vector<int>{0, 4, 8})); // from per-keyframe durations
    EXPECT_EQ(old->getFrameData(1)->tweenEasing, 4);

    TextureData* texture = manager()->getTextureData("hero_arm");
    ASSERT_NE(texture, nullptr);
    EXPECT_FLOAT_EQ(texture->width, 30);
    EXPECT_FLOAT_EQ(texture->pivotX, 0);
    EXPECT_FLOAT_EQ(texture->pivotY, 0.5f);

    // The movement length in frames reaches the game through the armature's animation data.
    Armature* armature = Armature::create("hero");
    EXPECT_EQ(armature->getAnimation()->getAnimationData()->getMovement("attack")->duration, 25);
    // Seven movements, matching the seven names listed above.
    EXPECT_EQ(armature->getAnimation()->getMovementCount(), 7);
}

TEST(ArmatureData, BadInputIsLoggedAndAddsNothingUsable) {
    ArmatureWorld world;
    struct Case {
        const char* text;
        bool accepted;
    };
    // Only text that is not a JSON object is refused: empty, not JSON, or a top-level array.
    // Objects with wrongly typed fields are accepted and whatever can be read from them is kept.
    const Case cases[] = {
        {"", false},
        {"not json", false},
        {"[1, 2]", false},
        {"{\"armature_data\": 5, \"animation_data\": \"x\"}", true},
        {"{\"armature_data\": [7, {\"name\": \"broken\", \"bone_data\": \"oops\"}]}", true},
        {"{\"armature_data\": [{\"name\": \"texty\", \"bone_data\": [{\"name\": \"b\", \"x\": \"12.5\", \"dI\": "
         "\"0\", \"display_data\": [{\"name\": \"b.png\", \"displayType\": \"0\"}]}]}]}",
         true},
        {"{\"animation_data\": [{\"name\": \"huge\", \"mov_data\": [{\"name\": \"m\", \"dr\": 1e30, \"sc\": -3, "
         "\"mov_bone_data\": [{\"name\": \"b\", \"frame_data\": [{\"fi\": \"x\"}, null, 3]}]}]}]}",
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        DataInfo info;
        info.filename = "inline.ExportJson";
        // info names the file the text is said to come from.
        EXPECT_EQ(DataReaderHelper::addDataFromJsonCache(c.text, &info), c.accepted);
    }
    // A bone_data that is not a list gives an armature without bones.
    Armature* broken = Armature::create("broken");
    ASSERT_NE(broken, nullptr);
    EXPECT_TRUE(broken->getBoneList().empty());
    EXPECT_EQ(broken->getContentSize(), Size::ZERO);
    // Numbers written as text are read as numbers.
    EXPECT_FLOAT_EQ(manager()->getArmatureData("texty")->getBoneData("b")->x, 12.5f);
    // Out-of-range values fall back to sane ones.
    MovementData* huge = manager()->getAnimationData("huge")->getMovement("m");
    // A duration of 1e30 becomes 0 and a negative scale becomes 1.
    EXPECT_EQ(huge->duration, 0);
    EXPECT_FLOAT_EQ(huge->scale, 1);

    manager()->addArmatureFileInfo("armature/missing/missing.ExportJson");
    // A file that cannot be found is not marked loaded.
    EXPECT_FALSE(manager()->isArmatureFileLoaded("armature/missing/missing.ExportJson"));
    EXPECT_EQ(Armature::create("missing"), nullptr); // unknown names give null, callers check
    // An empty name still gives a non-null armature, unlike an unknown name, and playing on it has
    // no effect.
    Armature* empty = Armature::create("");
    ASSERT_NE(empty, nullptr);
    empty->getAnimation()->play("anything"); // logged, nothing happens
    EXPECT_FALSE(empty->getAnimation()->isPlaying());
}

TEST(ArmatureData, LoopingParentsAndSelfNestingAreCut) {
    ArmatureWorld world;
    DataInfo info;
    info.filename = "loops.ExportJson";
    // a and b name each other as parent and c names a bone that does not exist; all three bones
    // are still made.
    ASSERT_TRUE(DataReaderHelper::addDataFromJsonCache(
        R"({"armature_data": [{"name": "loops", "version": 1.6, "bone_data": [
              {"name": "a", "parent": "b"}, {"name": "b", "parent": "a"}, {"name": "c", "parent": "nobody"}]}]})",
        &info));
    Armature* armature = Armature::create("loops");
    ASSERT_NE(armature, nullptr);
    EXPECT_EQ(armature->getBoneList().size(), 3u);
    // An unknown parent leaves the bone at the top level.
    EXPECT_EQ(armature->getBone("c")->getParentBone(), nullptr);

    // An armature that shows itself as a bone's display is cut off after a few levels.
    ASSERT_TRUE(DataReaderHelper::addDataFromJsonCache(
        R"({"armature_data": [{"name": "mirror", "version": 1.6, "bone_data": [
              {"name": "b", "dI": 0, "display_data": [{"name": "mirror", "displayType": 1}]}]}]})",
        &info));
    Armature* mirror = Armature::create("mirror");
    ASSERT_NE(mirror, nullptr);
    int depth = 0;
    // Follows bone b's child armature down each level until there is none; the nesting must stop
    // within ten levels.
    for (Armature* a = mirror; a; a = a->getBone("b")->getChildArmature())
        ++depth;
    EXPECT_LE(depth, 10);
}

TEST(ArmatureData, AddingAgainIsIdempotentAndReAddingAfterRemovalReloads) {
    ArmatureWorld world;
    world.load();
    ArmatureData* first = manager()->getArmatureData("hero");
    world.load();
    // A second load of the same file keeps the data object already held.
    EXPECT_EQ(manager()->getArmatureData("hero"), first);
    EXPECT_NE(SpriteFrameCache::getInstance()->getSpriteFrameByName("hero_body.png"), nullptr);

    world.harness.step(); // data read in an earlier frame, as in the game
    // Removing the file drops everything it added: armature, animation and texture data and its
    // sprite frames, so the name no longer creates an armature.
    manager()->removeArmatureFileInfo(kHeroFile);
    EXPECT_EQ(manager()->getArmatureData("hero"), nullptr);
    EXPECT_EQ(manager()->getAnimationData("hero"), nullptr);
    EXPECT_EQ(manager()->getTextureData("hero_body"), nullptr);
    EXPECT_EQ(SpriteFrameCache::getInstance()->getSpriteFrameByName("hero_body.png"), nullptr);
    EXPECT_EQ(Armature::create("hero"), nullptr);

    // Loading again after removal reads the file anew and the name works again.
    world.load();
    ASSERT_NE(manager()->getArmatureData("hero"), nullptr);
    EXPECT_NE(Armature::create("hero"), nullptr);
}

TEST(ArmatureData, RemovingAFileWhileItsArmaturesLiveKeepsThemWorking) {
    ArmatureWorld world;
    world.load(kCoinFile);
    // The prefix a: tags this armature's events in what world.take() returns.
    Armature* shown = world.make("coin", "a:");
    shown->getAnimation()->play("spin");
    world.harness.step(1.0f / 60);
    EXPECT_EQ(world.take(), (std::vector<std::string>{"a:face:flip@0", "a:START spin"}));

    manager()->removeArmatureFileInfo(kCoinFile); // as a pickup's exit does while others show
    EXPECT_EQ(manager()->getArmatureData("coin"), nullptr);
    // The live armature keeps playing from data it already holds: four frames later spin starts a
    // new loop and its frame event fires again.
    world.harness.step(4.0f / 60);
    EXPECT_EQ(world.take(), (std::vector<std::string>{"a:face:flip@0", "a:LOOP spin"}));

    // While one lives, another of the same name can still be made, pictures included.
    Armature* second = world.make("coin", "b:");
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->getContentSize(), Size(20, 20));
    // The second armature gets a real skin with a texture even though the manager no longer lists
    // coin.
    auto* skin = dynamic_cast<Skin*>(second->getBone("face")->getDisplayRenderNode());
    ASSERT_NE(skin, nullptr);
    EXPECT_NE(skin->getTexture(), nullptr);
    EXPECT_EQ(skin->getAnchorPoint(), Vec2(0.25f, 0.75f)); // the texture data's pivot
    second->getAnimation()->play("gone");
    world.take();
    world.harness.step(3.0f / 60);
    std::vector<std::string> second_events;
    // Keeps only the second armature's events, those starting with b:.
    for (const std::string& e : world.take())
        if (e.rfind("b:", 0) == 0)
            second_events.push_back(e);
    EXPECT_EQ(second_events, (std::vector<std::string>{"b:face:bye@2", "b:START gone", "b:COMPLETE gone"}));

    // When the last one goes, the name is unknown again.
    shown->removeFromParent();
    second->removeFromParent();
    // Both are released when the autorelease pool drains in this step; only then does coin stop
    // resolving.
    world.harness.step(); // the autorelease pool lets them go
    EXPECT_EQ(Armature::create("coin"), nullptr);
    world.load(kCoinFile);
    EXPECT_NE(Armature::create("coin"), nullptr);
}

// Armatures remember how their bones and skins were found; each later change (a sheet frame, texture
// data, bone data) reaches the armatures made after it, and what was made before keeps its own.
TEST(ArmatureData, ChangesAfterAnArmatureWasMadeReachTheNextOnes) {
    ArmatureWorld world;
    world.load();
    auto bodySkin = [](Armature* armature) {
        return dynamic_cast<Skin*>(armature->getBone("body")->getDisplayRenderNode());
    };
    Armature* before = Armature::create("hero");
    ASSERT_NE(before, nullptr);
    ASSERT_NE(bodySkin(before), nullptr);
    // The body skin takes the size of the hero_body.png sprite frame as it stood at creation: 40 x
    // 100.
    EXPECT_EQ(bodySkin(before)->getContentSize(), Size(40, 100));

    SpriteFrameCache* frames = SpriteFrameCache::getInstance();
    SpriteFrame* oldFrame = frames->getSpriteFrameByName("hero_body.png");
    ASSERT_NE(oldFrame, nullptr);
    frames->removeSpriteFrameByName("hero_body.png");
    // The sheet frame is replaced by a 33 x 44 one on the same texture.
    frames->addSpriteFrame(SpriteFrame::createWithTexture(oldFrame->getTexture(), Rect(0, 0, 33, 44)), "hero_body.png");
    Armature* newFrame = Armature::create("hero");
    ASSERT_NE(bodySkin(newFrame), nullptr);
    EXPECT_EQ(bodySkin(newFrame)->getContentSize(), Size(33, 44));

    auto* texture = TextureData::create();
    texture->name = "hero_body";
    texture->pivotX = 0;
    texture->pivotY = 1;
    // New texture data under the same name sets pivot (0, 1), which becomes the anchor of skins
    // made afterwards.
    manager()->addTextureData("hero_body", texture);
    Armature* newPivot = Armature::create("hero");
    ASSERT_NE(bodySkin(newPivot), nullptr);
    EXPECT_EQ(bodySkin(newPivot)->getAnchorPoint(), Vec2(0, 1));

    ArmatureData* data = manager()->getArmatureData("hero");
    auto* extra = BoneData::create();
    extra->name = "extra";
    extra->parentName = "arm";
    // extra is a new bone under arm; the second fx replaces the exported fx bone data for later
    // armatures.
    data->addBoneData(extra);
    auto* fx = BoneData::create();
    fx->name = "fx";
    fx->x = 7;
    data->addBoneData(fx);
    Armature* newBones = Armature::create("hero");
    ASSERT_NE(newBones->getBone("extra"), nullptr);
    EXPECT_EQ(newBones->getBone("extra")->getParentBone(), newBones->getBone("arm"));
    EXPECT_EQ(newBones->getBone("fx")->getBoneData(), fx);

    // before keeps its 40 x 100 frame, the anchor from before the pivot change (the same as
    // newFrame, also made before it), and has no extra bone.
    EXPECT_EQ(bodySkin(before)->getContentSize(), Size(40, 100));
    EXPECT_EQ(bodySkin(before)->getAnchorPoint(), bodySkin(newFrame)->getAnchorPoint());
    EXPECT_EQ(before->getBone("extra"), nullptr);
}

namespace {

// Node that appends each progress value given to loaded into a vector it does not own, so the
// vector must outlive the waiter's callback.
class LoadWaiter : public Node {
public:
    static LoadWaiter* create(std::vector<float>* seen) {
        auto* waiter = new LoadWaiter();
        waiter->init();
        waiter->_seen = seen;
        waiter->autorelease();
        return waiter;
    }
    void loaded(float percent) { _seen->push_back(percent); }

private:
    std::vector<float>* _seen = nullptr;
};

} // namespace

TEST(ArmatureData, AsyncAddsLoadInLaterFramesAndReportProgress) {
    ArmatureWorld world;
    std::vector<float> percents;
    // Each async add is only queued; nothing loads during the call, as the checks below show.
    manager()->addArmatureFileInfoAsync(kHeroFile, [&percents](float p) { percents.push_back(p); });
    std::vector<float> targetSeen;
    // The target may be released by its owner meanwhile: the manager holds it until its callback.
    manager()->addArmatureFileInfoAsync(kCoinFile, LoadWaiter::create(&targetSeen),
                                        CC_SCHEDULE_SELECTOR(LoadWaiter::loaded));
    EXPECT_FALSE(manager()->isArmatureFileLoaded(kHeroFile));
    EXPECT_EQ(manager()->getPendingAsyncCount(), 2u);
    // Steps until the queue is empty, at most five frames, so a stuck queue fails the test instead
    // of hanging it.
    for (int i = 0; i < 5 && manager()->getPendingAsyncCount() > 0; ++i)
        world.harness.step();
    EXPECT_EQ(manager()->getPendingAsyncCount(), 0u);
    // Progress is the share of queued files done: hero, first of two, reports 0.5, and coin, the
    // second, reports 1.0 to its target.
    EXPECT_EQ(percents, std::vector<float>{0.5f});
    EXPECT_EQ(targetSeen, std::vector<float>{1.0f});
    EXPECT_NE(Armature::create("hero"), nullptr);
    EXPECT_NE(Armature::create("coin"), nullptr);

    // A file loaded already reports at once in the next pass.
    manager()->addArmatureFileInfoAsync(kHeroFile, [&percents](float p) { percents.push_back(p); });
    for (int i = 0; i < 5 && manager()->getPendingAsyncCount() > 0; ++i)
        world.harness.step();
    // The already-loaded file reports at once as a finished batch of one: 1.0.
    EXPECT_EQ(percents, (std::vector<float>{0.5f, 1.0f}));
}

TEST(ArmatureData, NamesInsideTheFileResolveToBarePackageNames) {
    ArmatureWorld world;
    auto* package = new PackageFiles();
    const std::string disk = TDGAME_TEST_DATA_DIR "/formats/armature/coin/";
    package->addFromDisk("animation/coin/coin.ExportJson", disk + "coin.ExportJson");
    package->addFromDisk("animation/coin/coin0.plist", disk + "coin0.plist");
    package->addFromDisk("animation/coin/coin0.png", disk + "coin0.png");
    // From here file reads go to the package, which serves the registered names from the test data
    // on disk and records each name asked for.
    FileUtils::setDelegate(package);

    manager()->addArmatureFileInfo("animation/coin/coin.ExportJson");
    EXPECT_NE(SpriteFrameCache::getInstance()->getSpriteFrameByName("coin_face.png"), nullptr);
    // The sheet named inside the ExportJson is asked for next to it, as
    // animation/coin/coin0.plist.
    EXPECT_NE(std::find(package->reads.begin(), package->reads.end(), "animation/coin/coin0.plist"),
              package->reads.end());
    Armature* coin = Armature::create("coin");
    ASSERT_NE(coin, nullptr);
    EXPECT_EQ(coin->getContentSize(), Size(20, 20));
}
