#pragma once
// A GLSL ES 1.00 shader program. The engine's uniform declarations (CC_PMatrix, CC_MVMatrix,
// CC_MVPMatrix, CC_Time, CC_Texture0 ...) are added to each source that uses them without
// declaring them, and the engine's attribute names are bound to fixed locations
// (a_position 0, a_color 1, a_texCoord 2).
//
// Headless (no GL context) a program only keeps its sources: creation and linking succeed, and
// the program is compiled the first time it is used with a context. A compile or link error with
// a context makes initWithByteArrays / link fail with a log line.

#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "base/Ref.h"
#include "math/Mat4.h"
#include "platform/GL.h"

namespace cocos2d {

struct VertexAttrib {
    GLuint index;
    GLint size;
    GLenum type;
    std::string name;
};

struct Uniform {
    GLint location;
    GLint size;
    GLenum type;
    std::string name;
};

class GLProgram : public Ref {
public:
    enum {
        VERTEX_ATTRIB_POSITION,
        VERTEX_ATTRIB_COLOR,
        VERTEX_ATTRIB_TEX_COORD,
        VERTEX_ATTRIB_TEX_COORD1,
        VERTEX_ATTRIB_TEX_COORD2,
        VERTEX_ATTRIB_TEX_COORD3,
        VERTEX_ATTRIB_NORMAL,
        VERTEX_ATTRIB_BLEND_WEIGHT,
        VERTEX_ATTRIB_MAX,
        VERTEX_ATTRIB_TEX_COORDS = VERTEX_ATTRIB_TEX_COORD,
    };

    enum {
        UNIFORM_P_MATRIX,
        UNIFORM_MV_MATRIX,
        UNIFORM_MVP_MATRIX,
        UNIFORM_NORMAL_MATRIX,
        UNIFORM_TIME,
        UNIFORM_SIN_TIME,
        UNIFORM_COS_TIME,
        UNIFORM_RANDOM01,
        UNIFORM_SAMPLER0,
        UNIFORM_SAMPLER1,
        UNIFORM_SAMPLER2,
        UNIFORM_SAMPLER3,
        UNIFORM_MAX,
    };

    static const char* SHADER_NAME_POSITION_TEXTURE_COLOR;
    static const char* SHADER_NAME_POSITION_TEXTURE_COLOR_NO_MVP;
    static const char* SHADER_NAME_POSITION_TEXTURE_ALPHA_TEST;
    static const char* SHADER_NAME_POSITION_TEXTURE_ALPHA_TEST_NO_MV;
    static const char* SHADER_NAME_POSITION_COLOR;
    static const char* SHADER_NAME_POSITION_COLOR_NO_MVP;
    static const char* SHADER_NAME_POSITION_TEXTURE;
    static const char* SHADER_NAME_POSITION_TEXTURE_U_COLOR;
    static const char* SHADER_NAME_POSITION_TEXTURE_A8_COLOR;
    static const char* SHADER_NAME_POSITION_U_COLOR;
    static const char* SHADER_NAME_POSITION_GRAYSCALE;

    static const char* UNIFORM_NAME_P_MATRIX;
    static const char* UNIFORM_NAME_MV_MATRIX;
    static const char* UNIFORM_NAME_MVP_MATRIX;
    static const char* UNIFORM_NAME_NORMAL_MATRIX;
    static const char* UNIFORM_NAME_TIME;
    static const char* UNIFORM_NAME_SIN_TIME;
    static const char* UNIFORM_NAME_COS_TIME;
    static const char* UNIFORM_NAME_RANDOM01;
    static const char* UNIFORM_NAME_SAMPLER0;
    static const char* UNIFORM_NAME_SAMPLER1;
    static const char* UNIFORM_NAME_SAMPLER2;
    static const char* UNIFORM_NAME_SAMPLER3;
    static const char* UNIFORM_NAME_ALPHA_TEST_VALUE;

    static const char* ATTRIBUTE_NAME_COLOR;
    static const char* ATTRIBUTE_NAME_POSITION;
    static const char* ATTRIBUTE_NAME_TEX_COORD;
    static const char* ATTRIBUTE_NAME_TEX_COORD1;
    static const char* ATTRIBUTE_NAME_TEX_COORD2;
    static const char* ATTRIBUTE_NAME_TEX_COORD3;
    static const char* ATTRIBUTE_NAME_NORMAL;
    static const char* ATTRIBUTE_NAME_BLEND_WEIGHT;

    GLProgram();
    virtual ~GLProgram();

    /** A program from two sources, linked and with its uniforms looked up; null when it fails. */
    static GLProgram* createWithByteArrays(const GLchar* vShaderByteArray, const GLchar* fShaderByteArray);
    static GLProgram* createWithByteArrays(const GLchar* vShaderByteArray, const GLchar* fShaderByteArray,
                                           const std::string& compileTimeDefines);
    /** Sources read through FileUtils. */
    static GLProgram* createWithFilenames(const std::string& vShaderFilename, const std::string& fShaderFilename);
    static GLProgram* createWithFilenames(const std::string& vShaderFilename, const std::string& fShaderFilename,
                                          const std::string& compileTimeDefines);

    /** Compiles the two shaders and binds the engine's attribute names; link() comes next. */
    bool initWithByteArrays(const GLchar* vShaderByteArray, const GLchar* fShaderByteArray);
    bool initWithByteArrays(const GLchar* vShaderByteArray, const GLchar* fShaderByteArray,
                            const std::string& compileTimeDefines);
    bool initWithFilenames(const std::string& vShaderFilename, const std::string& fShaderFilename);
    bool initWithFilenames(const std::string& vShaderFilename, const std::string& fShaderFilename,
                           const std::string& compileTimeDefines);

    Uniform* getUniform(const std::string& name);
    VertexAttrib* getVertexAttrib(const std::string& name);

    /** Binds an attribute name to a location (kept, and applied again whenever the program is made). */
    void bindAttribLocation(const std::string& attributeName, GLuint index);
    GLint getAttribLocation(const std::string& attributeName) const;
    GLint getUniformLocation(const std::string& attributeName) const;
    GLint getUniformLocationForName(const char* name) const;

    bool link();
    /** Makes the program current (compiling it first when it was made without a context). */
    void use();
    /** Looks up the engine's built-in uniforms and points the samplers at units 0-3. */
    void updateUniforms();

    void setUniformLocationWith1i(GLint location, GLint i1);
    void setUniformLocationWith2i(GLint location, GLint i1, GLint i2);
    void setUniformLocationWith1f(GLint location, GLfloat f1);
    void setUniformLocationWith2f(GLint location, GLfloat f1, GLfloat f2);
    void setUniformLocationWith3f(GLint location, GLfloat f1, GLfloat f2, GLfloat f3);
    void setUniformLocationWith4f(GLint location, GLfloat f1, GLfloat f2, GLfloat f3, GLfloat f4);
    void setUniformLocationWith2fv(GLint location, const GLfloat* floats, unsigned int numberOfArrays);
    void setUniformLocationWith3fv(GLint location, const GLfloat* floats, unsigned int numberOfArrays);
    void setUniformLocationWith4fv(GLint location, const GLfloat* floats, unsigned int numberOfArrays);
    void setUniformLocationWithMatrix3fv(GLint location, const GLfloat* matrixArray, unsigned int numberOfMatrices);
    void setUniformLocationWithMatrix4fv(GLint location, const GLfloat* matrixArray, unsigned int numberOfMatrices);

    /** Sets the built-in uniforms from the Director's matrices. */
    void setUniformsForBuiltins();
    void setUniformsForBuiltins(const Mat4& modelView);

    std::string getVertexShaderLog() const { return _vertexShaderLog; }
    std::string getFragmentShaderLog() const { return _fragmentShaderLog; }
    std::string getProgramLog() const { return _programLog; }

    /** Deletes the GL program (the sources stay, so it can be made again). */
    void reset();
    /** The GL name, made on demand; 0 without a context. */
    GLuint getProgram() const;

    /** The sources as given (without the engine's declarations). */
    const std::string& getVertexSource() const { return _vertexSource; }
    const std::string& getFragmentSource() const { return _fragmentSource; }

    /** The source as compiled: the engine's declarations added where it uses them. */
    static std::string composeSource(const std::string& source, bool fragment, const std::string& defines);

protected:
    bool ensureProgram();
    bool buildProgram(bool linkToo);
    bool compileShader(GLuint* shader, GLenum type, const std::string& source, std::string* log);
    bool linkProgramNow();
    void parseVertexAttribs();
    void parseUniforms();
    void bindPredefinedVertexAttribs();
    bool hasCurrentProgram() const;

    std::string _vertexSource;
    std::string _fragmentSource;
    std::string _defines;
    std::vector<std::pair<std::string, GLuint>> _attributeBindings;
    bool _linked;

    GLuint _program;
    GLuint _vertShader;
    GLuint _fragShader;
    unsigned int _generation;
    unsigned int _failedGeneration; // a build failed in this context: not tried again
    GLint _builtInUniforms[UNIFORM_MAX];
    std::unordered_map<std::string, Uniform> _userUniforms;
    std::unordered_map<std::string, VertexAttrib> _vertexAttribs;
    std::string _vertexShaderLog;
    std::string _fragmentShaderLog;
    std::string _programLog;

private:
    CC_DISALLOW_COPY_AND_ASSIGN(GLProgram);
};

} // namespace cocos2d
