/*
 * Keeps one shared GLProgram per string key: built-in shader names are built on demand from a
 * fixed table, and callers register programs under any other key. getInstance creates the
 * process-wide cache on first use. getGLProgram returns a cached program, builds a built-in one on
 * a miss, or returns null for an unknown key. The cache holds one retain on each stored program,
 * dropped when its entry is replaced or the cache is destroyed. reloadDefaultGLPrograms rebuilds
 * in place only the built-ins already cached.
 */
#include "renderer/GLProgramCache.h"

#include "renderer/GLProgram.h"
#include "renderer/ccShaders.h"

namespace cocos2d {

namespace {
// One built-in program. The table stores the addresses of the name and source variables, so their
// values are read when a program is built rather than when this table is initialized.
struct BuiltinProgram {
    const char* const* key;
    const char* const* vertex;
    const char* const* fragment;
    const char* defines;
};

const BuiltinProgram kBuiltinPrograms[] = {
    {&GLProgram::SHADER_NAME_POSITION_TEXTURE_COLOR, &ccPositionTextureColor_vert, &ccPositionTextureColor_frag, ""},
    {&GLProgram::SHADER_NAME_POSITION_TEXTURE_COLOR_NO_MVP, &ccPositionTextureColor_noMVP_vert,
     &ccPositionTextureColor_frag, ""},
    {&GLProgram::SHADER_NAME_POSITION_TEXTURE_ALPHA_TEST, &ccPositionTextureColor_vert,
     &ccPositionTextureColorAlphaTest_frag, ""},
    {&GLProgram::SHADER_NAME_POSITION_TEXTURE_ALPHA_TEST_NO_MV, &ccPositionTextureColor_noMVP_vert,
     &ccPositionTextureColorAlphaTest_frag, ""},
    {&GLProgram::SHADER_NAME_POSITION_COLOR, &ccPositionColor_vert, &ccPositionColor_frag, ""},
    {&GLProgram::SHADER_NAME_POSITION_COLOR_NO_MVP, &ccPositionColor_noMVP_vert, &ccPositionColor_frag, ""},
    {&GLProgram::SHADER_NAME_POSITION_TEXTURE, &ccPositionTexture_vert, &ccPositionTexture_frag, ""},
    {&GLProgram::SHADER_NAME_POSITION_TEXTURE_U_COLOR, &ccPositionTexture_uColor_vert, &ccPositionTexture_uColor_frag,
     ""},
    {&GLProgram::SHADER_NAME_POSITION_TEXTURE_A8_COLOR, &ccPositionTextureA8Color_vert, &ccPositionTextureA8Color_frag,
     ""},
    {&GLProgram::SHADER_NAME_POSITION_U_COLOR, &ccPosition_uColor_vert, &ccPosition_uColor_frag, ""},
    {&GLProgram::SHADER_NAME_POSITION_GRAYSCALE, &ccPositionTextureColor_noMVP_vert, &ccUIGrayScale_frag, ""},
};
} // namespace

GLProgramCache* GLProgramCache::s_instance = nullptr;

// Created on the first call and reused after that. With nothrow, a failed allocation returns null
// and the next call tries again.
GLProgramCache* GLProgramCache::getInstance() {
    if (!s_instance)
        s_instance = new (std::nothrow) GLProgramCache();
    return s_instance;
}

void GLProgramCache::destroyInstance() {
    CC_SAFE_RELEASE_NULL(s_instance);
}

GLProgramCache::GLProgramCache() {}

GLProgramCache::~GLProgramCache() {
    for (auto& entry : _programs)
        entry.second->release();
}

void GLProgramCache::loadDefaultGLPrograms() {
    for (const auto& builtin : kBuiltinPrograms) {
        // Keys already cached are skipped, so calling this twice, or after a program was fetched,
        // builds nothing new.
        if (_programs.count(*builtin.key) == 0)
            getGLProgram(*builtin.key);
    }
}

void GLProgramCache::reloadDefaultGLPrograms() {
    for (const auto& builtin : kBuiltinPrograms) {
        auto it = _programs.find(*builtin.key);
        if (it == _programs.end())
            continue;
        // The existing GLProgram object is rebuilt in place rather than replaced, so states and
        // nodes holding this pointer keep working with the rebuilt shaders; built-ins never
        // fetched stay unbuilt.
        it->second->reset();
        it->second->initWithByteArrays(*builtin.vertex, *builtin.fragment, builtin.defines);
        it->second->link();
        it->second->updateUniforms();
    }
}

GLProgram* GLProgramCache::getGLProgram(const std::string& key) {
    auto it = _programs.find(key);
    if (it != _programs.end())
        return it->second;
    for (const auto& builtin : kBuiltinPrograms) {
        if (key == *builtin.key) {
            GLProgram* program = GLProgram::createWithByteArrays(*builtin.vertex, *builtin.fragment, builtin.defines);
            if (program)
                addGLProgram(program, key);
            return program;
        }
    }
    return nullptr;
}

void GLProgramCache::addGLProgram(GLProgram* program, const std::string& key) {
    if (!program)
        return;
    // Retaining before releasing the old entry keeps the count above zero when the same program is
    // added again under its own key.
    program->retain();
    auto it = _programs.find(key);
    if (it != _programs.end()) {
        it->second->release();
        it->second = program;
    } else {
        _programs[key] = program;
    }
}

} // namespace cocos2d
