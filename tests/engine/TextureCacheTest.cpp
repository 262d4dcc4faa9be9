/*
 * Checks the texture cache with no GL context. Images load into textures that know their pixel
 * size but get no GL name, and each image is cached once under its full path. Missing or
 * undecodable files give null, removing a key drops only the cache's reference, and asynchronous
 * loads report at the next frame. Each test starts from the HeadlessDrawTest fixture, which
 * supplies textures(), the fixture folder and an in-memory file layer; some tests install that
 * layer to feed bytes and count reads.
 */
#include <gtest/gtest.h>

#include "DrawTestSupport.h"
#include "cocos2d.h"

USING_NS_CC;
using namespace drawtest;

using TextureCacheTest = HeadlessDrawTest;

TEST_F(TextureCacheTest, HeadlessTexturesKnowTheirSizeAndAreLoadedOncePerFullPath) {
    ASSERT_FALSE(GL::isContextAvailable());
    Texture2D* texture = textures()->addImage("sheet.png");
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->getPixelsWide(), 128);
    EXPECT_EQ(texture->getPixelsHigh(), 64);
    EXPECT_EQ(texture->getContentSize(), Size(128, 64));
    EXPECT_EQ(texture->getName(), 0u); // nothing uploaded without a context
    // A relative name and the full fixture path resolve to one cache key, so this returns the
    // object already loaded instead of loading a second one.
    EXPECT_EQ(textures()->addImage(fixtureDir() + "sheet.png"), texture);
    EXPECT_EQ(textures()->addImage("sheet.png"), texture);
    EXPECT_EQ(textures()->getTextureForKey("sheet.png"), texture);
    EXPECT_EQ(textures()->getTextureCount(), 1u);
}

TEST_F(TextureCacheTest, MissingAndNonImageFilesGiveNull) {
    EXPECT_EQ(textures()->addImage("does_not_exist.png"), nullptr);
    EXPECT_EQ(textures()->addImage("not_a_plist.plist"), nullptr);
    EXPECT_EQ(textures()->addImage(""), nullptr);
    EXPECT_EQ(textures()->getTextureForKey("does_not_exist.png"), nullptr);
    // The count stays at zero because a failed load leaves no entry behind.
    EXPECT_EQ(textures()->getTextureCount(), 0u);
}

TEST_F(TextureCacheTest, AnImageTooLargeToDecodeIsRefusedHeadlessToo) {
    // With a window the decoder refuses it; headless only the header is read, and must agree.
    std::string png = readFixture("sub/other.png");
    // 20000 is 0x4E20, written big-endian into bytes 16 to 19 as 00 00 4E 20. In a PNG, those four
    // bytes after the signature and the chunk header hold the image width, so only the declared
    // size grows while the data stays small.
    const uint32_t side = 20000;
    for (int i = 0; i < 4; ++i)
        png[16 + i] = static_cast<char>((side >> (24 - 8 * i)) & 0xFF);
    MemoryFileUtils* files = installMemoryFiles();
    files->files["packaged/huge.png"] = png;
    EXPECT_EQ(textures()->addImage("packaged/huge.png"), nullptr);
    // Sprite::create loads through the same cache, so it too must come back null rather than
    // making a sprite without a texture.
    EXPECT_EQ(Sprite::create("packaged/huge.png"), nullptr);
    EXPECT_EQ(textures()->getTextureCount(), 0u);
}

TEST_F(TextureCacheTest, RemovingAKeyDropsOnlyTheCachesHold) {
    Sprite* sprite = Sprite::create("sheet.png");
    ASSERT_NE(sprite, nullptr);
    Texture2D* texture = sprite->getTexture();
    textures()->removeTextureForKey("sheet.png");
    textures()->removeTextureForKey("never_loaded.png"); // ignored
    EXPECT_EQ(textures()->getTextureForKey("sheet.png"), nullptr);
    EXPECT_EQ(sprite->getTexture(), texture);
    // Only the sprite's reference is left once the cache lets go, and the texture still keeps its
    // size data.
    EXPECT_EQ(texture->getReferenceCount(), 1u);
    EXPECT_EQ(texture->getPixelsWide(), 128);
    // Loading again makes a new texture.
    EXPECT_NE(textures()->addImage("sheet.png"), nullptr);
}

TEST_F(TextureCacheTest, RemoveUnusedKeepsTexturesInUse) {
    Sprite* sprite = Sprite::create("sheet.png");
    sprite->retain();
    textures()->addImage("sub/other.png");
    // sub/other.png is held by the cache alone and goes. sheet.png stays because the retained
    // sprite still uses its texture.
    textures()->removeUnusedTextures();
    EXPECT_NE(textures()->getTextureForKey("sheet.png"), nullptr);
    EXPECT_EQ(textures()->getTextureForKey("sub/other.png"), nullptr);
    sprite->release();
    textures()->removeAllTextures();
    EXPECT_EQ(textures()->getTextureCount(), 0u);
}

TEST_F(TextureCacheTest, ImagesAreReadThroughTheFileLayer) {
    MemoryFileUtils* files = installMemoryFiles();
    files->files["packaged/image.png"] = readFixture("sub/other.png");
    Texture2D* texture = textures()->addImage("packaged/image.png");
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->getContentSize(), Size(16, 8));
    // One read shows the bytes came through the installed file layer, and getPath keeps the name
    // as it was given rather than a resolved disk path.
    EXPECT_EQ(files->reads["packaged/image.png"], 1);
    EXPECT_EQ(texture->getPath(), "packaged/image.png");
}

TEST_F(TextureCacheTest, AsyncLoadCallsBackAtTheNextFrame) {
    harness->runWithScene(Scene::create());
    harness->step();
    Texture2D* delivered = nullptr;
    int calls = 0;
    textures()->addImageAsync("sheet.png", [&](Texture2D* texture) {
        delivered = texture;
        ++calls;
    });
    // Nothing is delivered within the call itself; the callback runs during the following step.
    EXPECT_EQ(calls, 0);
    harness->step();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(delivered, textures()->getTextureForKey("sheet.png"));

    textures()->addImageAsync("sub/other.png", [&](Texture2D*) { ++calls; });
    // Unbinding before the next frame drops the callback, so the count stays at one even though
    // the step runs.
    textures()->unbindImageAsync("sub/other.png");
    harness->step();
    EXPECT_EQ(calls, 1);
}
