/*
 * Pairs a GLProgram with a set of named uniform values and applies both when drawing, and
 * GLProgramStateCache keeps one shared state per program. Setters only record values in _uniforms
 * without touching GL. apply makes the program current, loads its built-in uniforms, then uploads
 * each recorded value at the location the program reports for its name. Texture uniforms each get
 * a texture unit, numbered from 1 in the order they are first set, and retain a Texture2D when one
 * is given. The getOrCreate functions go through GLProgramCache and GLProgramStateCache, so
 * callers asking for the same program receive the same state object.
 */
#include "renderer/GLProgramState.h"

#include "renderer/GLProgram.h"
#include "renderer/GLProgramCache.h"
#include "renderer/Texture2D.h"
#include "renderer/ccGLStateCache.h"

namespace cocos2d {

// Returns an autoreleased state that is never shared, unlike getOrCreateWithGLProgram. A null
// program fails init and yields null.
GLProgramState* GLProgramState::create(GLProgram* glprogram) {
    auto* state = new (std::nothrow) GLProgramState();
    if (state && state->init(glprogram)) {
        state->autorelease();
        return state;
    }
    delete state;
    return nullptr;
}

GLProgramState* GLProgramState::getOrCreateWithGLProgram(GLProgram* glprogram) {
    return GLProgramStateCache::getInstance()->getGLProgramState(glprogram);
}

// Returns null for names that GLProgramCache neither holds nor knows as built-in.
GLProgramState* GLProgramState::getOrCreateWithGLProgramName(const std::string& glProgramName) {
    GLProgram* program = GLProgramCache::getInstance()->getGLProgram(glProgramName);
    return program ? getOrCreateWithGLProgram(program) : nullptr;
}

GLProgramState* GLProgramState::getOrCreateWithShaders(const std::string& vertexShader, const std::string& fragShader,
                                                       const std::string& compileTimeDefines) {
    // The cache key joins the three strings with '+'. For example, "a.vsh", "b.fsh" and no defines
    // give "a.vsh+b.fsh+", and the same files with other defines get a separate program.
    std::string key = vertexShader + "+" + fragShader + "+" + compileTimeDefines;
    GLProgramCache* cache = GLProgramCache::getInstance();
    GLProgram* program = cache->getGLProgram(key);
    if (!program) {
        program = GLProgram::createWithFilenames(vertexShader, fragShader, compileTimeDefines);
        if (!program)
            return nullptr;
        cache->addGLProgram(program, key);
    }
    return getOrCreateWithGLProgram(program);
}

// Texture units are handed out from 1 upward, so the setters here never assign unit 0.
GLProgramState::GLProgramState() : _glprogram(nullptr), _nextTextureUnit(1) {}

GLProgramState::~GLProgramState() {
    for (auto& entry : _uniforms)
        CC_SAFE_RELEASE(entry.second.texture);
    CC_SAFE_RELEASE(_glprogram);
}

bool GLProgramState::init(GLProgram* program) {
    if (!program)
        return false;
    setGLProgram(program);
    return true;
}

// The copy shares the program but owns its own uniform map. Each copied texture gets its own
// retain, since both destructors release them. Copying _nextTextureUnit means textures added to
// the copy later don't reuse units already taken.
GLProgramState* GLProgramState::clone() const {
    auto* copy = new (std::nothrow) GLProgramState();
    copy->setGLProgram(_glprogram);
    copy->_uniforms = _uniforms;
    for (auto& entry : copy->_uniforms)
        CC_SAFE_RETAIN(entry.second.texture);
    copy->_nextTextureUnit = _nextTextureUnit;
    copy->autorelease();
    return copy;
}

void GLProgramState::setGLProgram(GLProgram* glprogram) {
    // For the same program nothing changes. Otherwise the new one is retained and the old one
    // released, so the state holds exactly one reference on its current program.
    if (glprogram == _glprogram)
        return;
    CC_SAFE_RETAIN(glprogram);
    CC_SAFE_RELEASE(_glprogram);
    _glprogram = glprogram;
}

void GLProgramState::apply(const Mat4& modelView) {
    // The program must be current before uniforms are uploaded, since glUniform calls act on the
    // current program.
    applyGLProgram(modelView);
    applyUniforms();
}

void GLProgramState::applyGLProgram(const Mat4& modelView) {
    if (!_glprogram)
        return;
    _glprogram->use();
    _glprogram->setUniformsForBuiltins(modelView);
}

void GLProgramState::applyUniforms() {
    // Nothing is sent without a context; the values stay recorded and go out on a later apply.
    if (!_glprogram || !GL::isContextAvailable() || _uniforms.empty())
        return;
    for (auto& entry : _uniforms) {
        GLint location = _glprogram->getUniformLocation(entry.first);
        // Names the program does not have give a negative location and are skipped.
        if (location < 0)
            continue;
        UniformValue& value = entry.second;
        // Number of array elements. For example, setUniformVec3v with two vectors stores 6 floats
        // with components 3, giving count 2; the max keeps a zero component count from dividing by
        // zero.
        GLsizei count = static_cast<GLsizei>(value.floats.size() / static_cast<size_t>(std::max(value.components, 1)));
        switch (value.kind) {
        case UniformValue::Kind::INT:
            glUniform1i(location, value.intValue);
            break;
        case UniformValue::Kind::FLOATS:
            switch (value.components) {
            case 1:
                glUniform1fv(location, count, value.floats.data());
                break;
            case 2:
                glUniform2fv(location, count, value.floats.data());
                break;
            case 3:
                glUniform3fv(location, count, value.floats.data());
                break;
            default:
                glUniform4fv(location, count, value.floats.data());
                break;
            }
            break;
        case UniformValue::Kind::MAT4:
            glUniformMatrix4fv(location, 1, GL_FALSE, value.floats.data());
            break;
        // The callback uploads the value itself, given the program and the location.
        case UniformValue::Kind::CALLBACK:
            if (value.callback)
                value.callback(_glprogram, location);
            break;
        case UniformValue::Kind::TEXTURE: {
            // A retained Texture2D takes precedence over a raw id, and the sampler uniform is set
            // to the unit bound here.
            GLuint name = value.texture ? value.texture->getName() : value.textureId;
            GL::bindTexture2DN(value.textureUnit, name);
            glUniform1i(location, static_cast<GLint>(value.textureUnit));
            break;
        }
        }
    }
}

// Creates the entry if absent and drops the previous texture reference and callback, so switching
// a uniform's kind releases what it held. The other fields are left for the caller to overwrite.
GLProgramState::UniformValue& GLProgramState::uniformFor(const std::string& name) {
    UniformValue& value = _uniforms[name];
    CC_SAFE_RELEASE_NULL(value.texture);
    value.callback = nullptr;
    return value;
}

void GLProgramState::setFloats(const std::string& name, int components, ssize_t count, const float* values) {
    UniformValue& value = uniformFor(name);
    value.kind = UniformValue::Kind::FLOATS;
    value.components = components;
    // Copies components × count floats. A negative count is clamped to 0, which stores nothing and
    // uploads a zero-length array.
    value.floats.assign(values, values + components * std::max<ssize_t>(count, 0));
}

void GLProgramState::setUniformInt(const std::string& uniformName, int intValue) {
    UniformValue& value = uniformFor(uniformName);
    value.kind = UniformValue::Kind::INT;
    value.intValue = intValue;
}

void GLProgramState::setUniformFloat(const std::string& uniformName, float value) {
    setFloats(uniformName, 1, 1, &value);
}

void GLProgramState::setUniformFloatv(const std::string& uniformName, ssize_t size, const float* pointer) {
    setFloats(uniformName, 1, size, pointer);
}

void GLProgramState::setUniformVec2(const std::string& uniformName, const Vec2& value) {
    float v[2] = {value.x, value.y};
    setFloats(uniformName, 2, 1, v);
}

// Flattens the vectors into x,y pairs so setFloats copies one contiguous float array.
void GLProgramState::setUniformVec2v(const std::string& uniformName, ssize_t size, const Vec2* pointer) {
    std::vector<float> v;
    for (ssize_t i = 0; i < size; ++i) {
        v.push_back(pointer[i].x);
        v.push_back(pointer[i].y);
    }
    setFloats(uniformName, 2, size, v.data());
}

void GLProgramState::setUniformVec3(const std::string& uniformName, const Vec3& value) {
    float v[3] = {value.x, value.y, value.z};
    setFloats(uniformName, 3, 1, v);
}

void GLProgramState::setUniformVec3v(const std::string& uniformName, ssize_t size, const Vec3* pointer) {
    std::vector<float> v;
    for (ssize_t i = 0; i < size; ++i) {
        v.push_back(pointer[i].x);
        v.push_back(pointer[i].y);
        v.push_back(pointer[i].z);
    }
    setFloats(uniformName, 3, size, v.data());
}

void GLProgramState::setUniformVec4(const std::string& uniformName, const Vec4& value) {
    float v[4] = {value.x, value.y, value.z, value.w};
    setFloats(uniformName, 4, 1, v);
}

void GLProgramState::setUniformVec4v(const std::string& uniformName, ssize_t size, const Vec4* pointer) {
    std::vector<float> v;
    for (ssize_t i = 0; i < size; ++i) {
        v.push_back(pointer[i].x);
        v.push_back(pointer[i].y);
        v.push_back(pointer[i].z);
        v.push_back(pointer[i].w);
    }
    setFloats(uniformName, 4, size, v.data());
}

void GLProgramState::setUniformMat4(const std::string& uniformName, const Mat4& matrix) {
    UniformValue& value = uniformFor(uniformName);
    value.kind = UniformValue::Kind::MAT4;
    // The 16 is used only for the count division; the upload always sends one matrix.
    value.components = 16;
    value.floats.assign(matrix.m, matrix.m + 16);
}

void GLProgramState::setUniformCallback(const std::string& uniformName,
                                        const std::function<void(GLProgram*, GLint)>& callback) {
    UniformValue& value = uniformFor(uniformName);
    value.kind = UniformValue::Kind::CALLBACK;
    value.callback = callback;
}

void GLProgramState::setUniformTexture(const std::string& uniformName, Texture2D* texture) {
    // Checked before uniformFor, which would create the entry. A uniform already holding a texture
    // keeps its unit: setting "tex" twice leaves it on unit 1, while a second name gets unit 2.
    bool known = _uniforms.count(uniformName) && _uniforms[uniformName].kind == UniformValue::Kind::TEXTURE;
    UniformValue& value = uniformFor(uniformName);
    if (!known || value.textureUnit == 0)
        value.textureUnit = _nextTextureUnit++;
    value.kind = UniformValue::Kind::TEXTURE;
    // Retained here, and released by uniformFor on the next set of this name or by the destructor.
    CC_SAFE_RETAIN(texture);
    value.texture = texture;
    value.textureId = 0;
}

void GLProgramState::setUniformTexture(const std::string& uniformName, GLuint textureId) {
    bool known = _uniforms.count(uniformName) && _uniforms[uniformName].kind == UniformValue::Kind::TEXTURE;
    UniformValue& value = uniformFor(uniformName);
    if (!known || value.textureUnit == 0)
        value.textureUnit = _nextTextureUnit++;
    value.kind = UniformValue::Kind::TEXTURE;
    // Raw ids are not retained. Because uniformFor left texture null, apply binds this id.
    value.textureId = textureId;
}

// ---------------------------------------------------------------------------------------------

GLProgramStateCache* GLProgramStateCache::s_instance = nullptr;

GLProgramStateCache* GLProgramStateCache::getInstance() {
    if (!s_instance)
        s_instance = new GLProgramStateCache();
    return s_instance;
}

void GLProgramStateCache::destroyInstance() {
    // Deleted directly rather than released; the destructor releases every cached state.
    delete s_instance;
    s_instance = nullptr;
}

GLProgramStateCache::~GLProgramStateCache() {
    removeAllGLProgramState();
}

// Every caller passing the same program pointer shares this object, including its uniform changes.
GLProgramState* GLProgramStateCache::getGLProgramState(GLProgram* program) {
    if (!program)
        return nullptr;
    auto it = _states.find(program);
    if (it != _states.end())
        return it->second;
    auto* state = new (std::nothrow) GLProgramState();
    if (!state || !state->init(program)) {
        delete state;
        return nullptr;
    }
    _states[program] = state; // the cache keeps the creation reference
    return state;
}

void GLProgramStateCache::removeUnusedGLProgramState() {
    for (auto it = _states.begin(); it != _states.end();) {
        // A count of 1 means only the cache holds the state; states still retained by nodes or
        // others stay cached.
        if (it->second->getReferenceCount() == 1) {
            it->second->release();
            it = _states.erase(it);
        } else {
            ++it;
        }
    }
}

void GLProgramStateCache::removeAllGLProgramState() {
    // States retained elsewhere outlive this call, but are no longer returned for their program.
    for (auto& entry : _states)
        entry.second->release();
    _states.clear();
}

} // namespace cocos2d
