/*
 * Checks the game's fragment shaders on sprites. Each program pairs a fragment file read through
 * FileUtils with the engine's position-texture-colour vertex shader, is drawn in one frame, and is
 * sampled at single pixels. One test builds a program by hand, binding attributes before linking.
 * Another sets a uniform through a GLProgramState, and a broken or missing source must give null.
 * A headless test checks that a program keeps its source without a GL object, and the last test
 * checks which engine declarations composeSource adds.
 */
#include <gtest/gtest.h>

#include "DrawTestSupport.h"
#include "cocos2d.h"

USING_NS_CC;
using namespace drawtest;

namespace {

// As the game builds its effects: the fragment source read through FileUtils, the engine's vertex shader.
GLProgramState* effectState(const std::string& fragmentFile) {
    // A missing file resolves to an empty path and reads as an empty string, which cannot compile,
    // so it gives null just like a broken source.
    FileUtils* files = FileUtils::getInstance();
    std::string source = files->getStringFromFile(files->fullPathForFilename(fragmentFile));
    GLProgram* program = GLProgram::createWithByteArrays(ccPositionTextureColor_vert, source.c_str());
    return program ? GLProgramState::getOrCreateWithGLProgram(program) : nullptr;
}

class ShaderTest : public GLDrawTest {
protected:
    void SetUp() override {
        GLDrawTest::SetUp();
        // Loads the sprite sheet only when the base setup produced a view.
        if (!view)
            return;
        SpriteFrameCache::getInstance()->addSpriteFramesWithFile("sheet_format2.plist");
    }
    Sprite* redAt(float x, float y) {
        Sprite* sprite = Sprite::createWithSpriteFrameName("solid_red.png");
        sprite->setPosition(x, y);
        return sprite;
    }
};

using ShaderHeadlessTest = HeadlessDrawTest;

} // namespace

TEST_F(ShaderTest, GameFragmentShadersRunWithTheEngineVertexShader) {
    GLProgramState* grey = effectState("Shaders/example_darkgreyScale.fsh");
    GLProgramState* plain = effectState("Shaders/example_default.fsh");
    ASSERT_NE(grey, nullptr);
    ASSERT_NE(plain, nullptr);
    Sprite* greyed = redAt(40, 60);
    greyed->setGLProgramState(grey);
    Sprite* normal = redAt(120, 60);
    normal->setGLProgramState(plain);
    Scene* scene = Scene::create();
    scene->addChild(greyed);
    scene->addChild(normal);
    Image* frame = renderFrame(scene);
    ASSERT_NE(frame, nullptr);
    // 255 * 0.299 * 0.75 = 57.18, truncated to 57, so the greyed red sprite should read (57, 57,
    // 57).
    int g = static_cast<int>(255 * 0.299f * 0.75f);
    EXPECT_TRUE(colorNear(pixelAt(frame, 40, 60), Color4B(g, g, g, 255)));
    // The default shader leaves the red frame unchanged, which shows the grey comes from the
    // program.
    EXPECT_TRUE(colorNear(pixelAt(frame, 120, 60), Color4B(255, 0, 0, 255)));
}

TEST_F(ShaderTest, ProgramsBuiltStepByStepWithTheirOwnBindings) {
    FileUtils* files = FileUtils::getInstance();
    std::string source = files->getStringFromFile(files->fullPathForFilename("Shaders/example_darkgreyScale.fsh"));
    // Made with new, so the test owns one reference and releases it after handing the program to
    // the sprite.
    auto* program = new GLProgram();
    ASSERT_TRUE(program->initWithByteArrays(ccPositionTextureColor_vert, source.c_str()));
    // Locations are bound before linking, because a bound location only takes effect when the
    // program links.
    program->bindAttribLocation(GLProgram::ATTRIBUTE_NAME_POSITION, GLProgram::VERTEX_ATTRIB_POSITION);
    program->bindAttribLocation(GLProgram::ATTRIBUTE_NAME_COLOR, GLProgram::VERTEX_ATTRIB_COLOR);
    program->bindAttribLocation(GLProgram::ATTRIBUTE_NAME_TEX_COORD, GLProgram::VERTEX_ATTRIB_TEX_COORD);
    ASSERT_TRUE(program->link());
    program->updateUniforms();
    EXPECT_NE(program->getProgram(), 0u);
    EXPECT_EQ(program->getAttribLocation(GLProgram::ATTRIBUTE_NAME_TEX_COORD), 2);
    Sprite* sprite = redAt(80, 60);
    sprite->setGLProgram(program);
    program->release();
    Scene* scene = Scene::create();
    scene->addChild(sprite);
    Image* frame = renderFrame(scene);
    ASSERT_NE(frame, nullptr);
    // Red darkened by the grey shader falls well under 100.
    EXPECT_LT(pixelAt(frame, 80, 60).r, 100);
}

TEST_F(ShaderTest, UniformsOfAStateReachItsProgram) {
    GLProgramState* state = effectState("Shaders/tinted_uniform.fsh"); // declares CC_Texture0 itself
    ASSERT_NE(state, nullptr);
    state->setUniformVec4("u_tint", Vec4(0, 0, 1, 1)); // red times blue: black
    Sprite* sprite = redAt(80, 60);
    sprite->setGLProgramState(state);
    Scene* scene = Scene::create();
    // The green layer shows that the tint changes only the sprite's pixels.
    scene->addChild(LayerColor::create(Color4B(0, 255, 0, 255)));
    scene->addChild(sprite);
    Image* frame = renderFrame(scene);
    ASSERT_NE(frame, nullptr);
    EXPECT_TRUE(colorNear(pixelAt(frame, 80, 60), Color4B(0, 0, 0, 255)));
    EXPECT_TRUE(colorNear(pixelAt(frame, 10, 10), Color4B(0, 255, 0, 255)));
}

TEST_F(ShaderTest, ASourceThatDoesNotCompileGivesNoProgram) {
    EXPECT_EQ(effectState("Shaders/broken.fsh"), nullptr);
    EXPECT_EQ(effectState("Shaders/missing.fsh"), nullptr);
}

TEST_F(ShaderHeadlessTest, HeadlessProgramsKeepTheirSourceAndIdentity) {
    GLProgramState* grey = effectState("Shaders/example_darkgreyScale.fsh");
    ASSERT_NE(grey, nullptr);
    // Without GL no program object exists, so the id is 0, yet the source is kept and the state
    // attaches to a sprite as usual.
    EXPECT_EQ(grey->getGLProgram()->getProgram(), 0u);
    EXPECT_NE(grey->getGLProgram()->getFragmentSource().find("0.299"), std::string::npos);
    Sprite* a = Sprite::create("sheet.png");
    a->setGLProgramState(grey);
    EXPECT_EQ(a->getGLProgramState(), grey);
}

TEST(GLProgramSourceTest, EngineDeclarationsAreAddedOnlyWhereUsedAndMissing) {
    std::string vertex = GLProgram::composeSource("attribute vec4 a_position;\nvoid main() { gl_Position = "
                                                  "CC_MVPMatrix * a_position; }\n",
                                                  false, "");
    // CC_MVPMatrix is used, so its declaration is added; CC_PMatrix is unused, so nothing mentions
    // it.
    EXPECT_NE(vertex.find("uniform highp mat4 CC_MVPMatrix;"), std::string::npos);
    EXPECT_EQ(vertex.find("CC_PMatrix"), std::string::npos);
    std::string declared = GLProgram::composeSource(
        "precision lowp float;\nuniform sampler2D CC_Texture0;\nvoid main() { gl_FragColor = texture2D(CC_Texture0, "
        "vec2(0.0)); }\n",
        true, "");
    // find and rfind agree only when the declaration appears once, so an existing one is not
    // repeated.
    EXPECT_EQ(declared.find("uniform sampler2D CC_Texture0;"), declared.rfind("uniform sampler2D CC_Texture0;"));
    // A source with its own precision line gets no default mediump one.
    EXPECT_EQ(declared.find("precision mediump float"), std::string::npos);
    std::string bare = GLProgram::composeSource("void main() { gl_FragColor = vec4(1.0); }\n", true, "");
    EXPECT_EQ(bare.find("precision mediump float;"), 0u);
    std::string versioned = GLProgram::composeSource("#version 100\nvoid main() { gl_FragColor = "
                                                     "texture2D(CC_Texture0, vec2(0.0)); }\n",
                                                     true, "USE_X");
    // #version must stay the very first line, so the define goes after it.
    EXPECT_EQ(versioned.find("#version 100"), 0u);
    EXPECT_NE(versioned.find("#define USE_X"), std::string::npos);
}
