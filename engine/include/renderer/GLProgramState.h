#pragma once
// A program together with values for its own uniforms. Nodes that share one state (for example
// the state of GLProgramState::getOrCreateWithGLProgram) draw with the same program and values,
// so the renderer can batch them. Texture uniforms use texture units 1 and up (unit 0 is the
// node's own texture, CC_Texture0).

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "base/Ref.h"
#include "math/Mat4.h"
#include "math/Vec2.h"
#include "math/Vec3.h"
#include "math/Vec4.h"
#include "platform/GL.h"

namespace cocos2d {

class GLProgram;
class Texture2D;

class GLProgramState : public Ref {
public:
    /** A new state of its own. */
    static GLProgramState* create(GLProgram* glprogram);
    /** The state shared by everyone who asks for this program (kept by GLProgramStateCache). */
    static GLProgramState* getOrCreateWithGLProgram(GLProgram* glprogram);
    /** The shared state of a program of the GLProgramCache; null when there is no such program. */
    static GLProgramState* getOrCreateWithGLProgramName(const std::string& glProgramName);
    static GLProgramState* getOrCreateWithShaders(const std::string& vertexShader, const std::string& fragShader,
                                                  const std::string& compileTimeDefines);

    GLProgramState* clone() const;

    /** Uses the program, sets the built-in uniforms for modelView, then this state's uniforms. */
    void apply(const Mat4& modelView);
    void applyGLProgram(const Mat4& modelView);
    void applyAttributes() {}
    void applyUniforms();

    void setGLProgram(GLProgram* glprogram);
    GLProgram* getGLProgram() const { return _glprogram; }

    ssize_t getUniformCount() const { return static_cast<ssize_t>(_uniforms.size()); }

    void setUniformInt(const std::string& uniformName, int value);
    void setUniformFloat(const std::string& uniformName, float value);
    void setUniformFloatv(const std::string& uniformName, ssize_t size, const float* pointer);
    void setUniformVec2(const std::string& uniformName, const Vec2& value);
    void setUniformVec2v(const std::string& uniformName, ssize_t size, const Vec2* pointer);
    void setUniformVec3(const std::string& uniformName, const Vec3& value);
    void setUniformVec3v(const std::string& uniformName, ssize_t size, const Vec3* pointer);
    void setUniformVec4(const std::string& uniformName, const Vec4& value);
    void setUniformVec4v(const std::string& uniformName, ssize_t size, const Vec4* pointer);
    void setUniformMat4(const std::string& uniformName, const Mat4& value);
    void setUniformCallback(const std::string& uniformName,
                            const std::function<void(GLProgram*, GLint location)>& callback);
    void setUniformTexture(const std::string& uniformName, Texture2D* texture);
    void setUniformTexture(const std::string& uniformName, GLuint textureId);

    /** Whether a value was set for the uniform (kept headless too). */
    bool hasUniform(const std::string& uniformName) const { return _uniforms.count(uniformName) != 0; }

    CC_CONSTRUCTOR_ACCESS : GLProgramState();
    virtual ~GLProgramState();
    bool init(GLProgram* program);

protected:
    struct UniformValue {
        enum class Kind { INT, FLOATS, MAT4, CALLBACK, TEXTURE } kind = Kind::FLOATS;
        int intValue = 0;
        int components = 1; // floats per element (1-4)
        std::vector<float> floats;
        std::function<void(GLProgram*, GLint)> callback;
        Texture2D* texture = nullptr; // retained
        GLuint textureId = 0;
        GLuint textureUnit = 0;
    };

    UniformValue& uniformFor(const std::string& name);
    void setFloats(const std::string& name, int components, ssize_t count, const float* values);

    GLProgram* _glprogram;
    std::map<std::string, UniformValue> _uniforms;
    GLuint _nextTextureUnit;

private:
    CC_DISALLOW_COPY_AND_ASSIGN(GLProgramState);
};

/** The shared states of getOrCreateWithGLProgram, one per program. */
class GLProgramStateCache {
public:
    static GLProgramStateCache* getInstance();
    static void destroyInstance();

    GLProgramState* getGLProgramState(GLProgram* program);
    void removeUnusedGLProgramState();
    void removeAllGLProgramState();

private:
    GLProgramStateCache() {}
    ~GLProgramStateCache();

    std::map<GLProgram*, GLProgramState*> _states;
    static GLProgramStateCache* s_instance;
};

} // namespace cocos2d
