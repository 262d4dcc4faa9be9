/*
 * Wraps a GLSL vertex and fragment shader pair in a GL program object that can be lost and
 * rebuilt. The init methods store the sources, defines and custom attribute bindings, and compile
 * at once only when a context is available. Otherwise ensureProgram, reached through use,
 * getProgram and the lookups, builds the program the first time it is needed. Each build runs
 * composeSource to add a float precision line, missing declarations of the engine's CC_ uniforms
 * and the defines, then binds fixed attribute indexes, links, and caches the active attributes,
 * the user uniforms and the built-in uniform locations. The handles are tied to the context
 * generation stored in _generation, and a failure recorded in _failedGeneration stops further
 * builds until GL::contextGeneration() returns a different value.
 */
#include "renderer/GLProgram.h"

#include <cctype>
#include <cmath>
#include <cstring>

#include "base/Director.h"
#include "platform/FileUtils.h"
#include "renderer/ccGLStateCache.h"

namespace cocos2d {

const char* GLProgram::SHADER_NAME_POSITION_TEXTURE_COLOR = "ShaderPositionTextureColor";
const char* GLProgram::SHADER_NAME_POSITION_TEXTURE_COLOR_NO_MVP = "ShaderPositionTextureColor_noMVP";
const char* GLProgram::SHADER_NAME_POSITION_TEXTURE_ALPHA_TEST = "ShaderPositionTextureColorAlphaTest";
const char* GLProgram::SHADER_NAME_POSITION_TEXTURE_ALPHA_TEST_NO_MV = "ShaderPositionTextureColorAlphaTest_NoMV";
const char* GLProgram::SHADER_NAME_POSITION_COLOR = "ShaderPositionColor";
const char* GLProgram::SHADER_NAME_POSITION_COLOR_NO_MVP = "ShaderPositionColor_noMVP";
const char* GLProgram::SHADER_NAME_POSITION_TEXTURE = "ShaderPositionTexture";
const char* GLProgram::SHADER_NAME_POSITION_TEXTURE_U_COLOR = "ShaderPositionTexture_uColor";
const char* GLProgram::SHADER_NAME_POSITION_TEXTURE_A8_COLOR = "ShaderPositionTextureA8Color";
const char* GLProgram::SHADER_NAME_POSITION_U_COLOR = "ShaderPosition_uColor";
const char* GLProgram::SHADER_NAME_POSITION_GRAYSCALE = "ShaderUIGrayScale";

// The names are looked up in this order by updateUniforms, and all of them except CC_alpha_value
// also appear in kBuiltins. A shader that uses CC_alpha_value must therefore declare it itself.
const char* GLProgram::UNIFORM_NAME_P_MATRIX = "CC_PMatrix";
const char* GLProgram::UNIFORM_NAME_MV_MATRIX = "CC_MVMatrix";
const char* GLProgram::UNIFORM_NAME_MVP_MATRIX = "CC_MVPMatrix";
const char* GLProgram::UNIFORM_NAME_NORMAL_MATRIX = "CC_NormalMatrix";
const char* GLProgram::UNIFORM_NAME_TIME = "CC_Time";
const char* GLProgram::UNIFORM_NAME_SIN_TIME = "CC_SinTime";
const char* GLProgram::UNIFORM_NAME_COS_TIME = "CC_CosTime";
const char* GLProgram::UNIFORM_NAME_RANDOM01 = "CC_Random01";
const char* GLProgram::UNIFORM_NAME_SAMPLER0 = "CC_Texture0";
const char* GLProgram::UNIFORM_NAME_SAMPLER1 = "CC_Texture1";
const char* GLProgram::UNIFORM_NAME_SAMPLER2 = "CC_Texture2";
const char* GLProgram::UNIFORM_NAME_SAMPLER3 = "CC_Texture3";
const char* GLProgram::UNIFORM_NAME_ALPHA_TEST_VALUE = "CC_alpha_value";

// bindPredefinedVertexAttribs binds these attribute names to fixed VERTEX_ATTRIB_ indexes in every
// program, so vertex data set up by index works with any shader built here.
const char* GLProgram::ATTRIBUTE_NAME_COLOR = "a_color";
const char* GLProgram::ATTRIBUTE_NAME_POSITION = "a_position";
const char* GLProgram::ATTRIBUTE_NAME_TEX_COORD = "a_texCoord";
const char* GLProgram::ATTRIBUTE_NAME_TEX_COORD1 = "a_texCoord1";
const char* GLProgram::ATTRIBUTE_NAME_TEX_COORD2 = "a_texCoord2";
const char* GLProgram::ATTRIBUTE_NAME_TEX_COORD3 = "a_texCoord3";
const char* GLProgram::ATTRIBUTE_NAME_NORMAL = "a_normal";
const char* GLProgram::ATTRIBUTE_NAME_BLEND_WEIGHT = "a_blendWeight";

namespace {

// composeSource turns an entry into "uniform <declaration> <name>;" when the shader uses the name
// without declaring it.
struct BuiltinUniform {
    const char* declaration; // type with its precision
    const char* name;
};

// Matrices are highp in both stages so that a uniform used by both has one precision.
const BuiltinUniform kBuiltins[] = {
    {"highp mat4", "CC_PMatrix"},      {"highp mat4", "CC_MVMatrix"},   {"highp mat4", "CC_MVPMatrix"},
    {"highp mat3", "CC_NormalMatrix"}, {"mediump vec4", "CC_Time"},     {"mediump vec4", "CC_SinTime"},
    {"mediump vec4", "CC_CosTime"},    {"mediump vec4", "CC_Random01"}, {"sampler2D", "CC_Texture0"},
    {"sampler2D", "CC_Texture1"},      {"sampler2D", "CC_Texture2"},    {"sampler2D", "CC_Texture3"},
};

// The cast to unsigned char keeps std::isalnum defined for bytes above 127 when char is signed.
bool isIdentChar(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
}

// Whether name occurs as a whole identifier.
bool usesIdentifier(const std::string& source, const std::string& name) {
    // Tests each occurrence in turn. For example, "CC_Texture0" inside "CC_Texture01" fails
    // because the next character '1' belongs to an identifier, and inside "my_CC_Texture0" it
    // fails because of the '_' before it.
    size_t pos = source.find(name);
    while (pos != std::string::npos) {
        bool startOk = pos == 0 || !isIdentChar(source[pos - 1]);
        size_t end = pos + name.size();
        bool endOk = end >= source.size() || !isIdentChar(source[end]);
        if (startOk && endOk)
            return true;
        // The search restarts one character later, not after the match, so that overlapping
        // occurrences are not skipped.
        pos = source.find(name, pos + 1);
    }
    return false;
}

// Whether the source declares name itself ("uniform <type> name" within one statement).
bool declaresUniform(const std::string& source, const std::string& name) {
    // Treats each stretch from "uniform" to the next ';' as one statement. "uniform highp mat4
    // CC_PMatrix;" counts as a declaration, while a use such as "CC_PMatrix * v" outside such a
    // stretch does not.
    size_t pos = source.find("uniform");
    while (pos != std::string::npos) {
        size_t end = source.find(';', pos);
        if (end == std::string::npos)
            return false;
        // A "uniform" with no ';' after it ends the search with false, so a declaration in that
        // shape is not recognised.
        if (usesIdentifier(source.substr(pos, end - pos), name))
            return true;
        pos = source.find("uniform", end);
    }
    return false;
}

// Returns true for statements such as "precision highp float;". Precision lines for other types,
// for example sampler2D, do not count.
bool declaresFloatPrecision(const std::string& source) {
    size_t pos = source.find("precision");
    while (pos != std::string::npos) {
        size_t end = source.find(';', pos);
        if (end == std::string::npos)
            return false;
        if (usesIdentifier(source.substr(pos, end - pos), "float"))
            return true;
        pos = source.find("precision", end);
    }
    return false;
}

// Lines such as #version and #extension must stay before any declaration.
size_t headerInsertionPoint(const std::string& source) {
    // Returns the offset just past the last #version or #extension line, or 0 when there is none.
    // For "#version 100\nvoid main(){}" the first line ends at 12, so the header goes in at 13.
    size_t insertAt = 0;
    size_t lineStart = 0;
    while (lineStart < source.size()) {
        size_t lineEnd = source.find('\n', lineStart);
        if (lineEnd == std::string::npos)
            lineEnd = source.size();
        // Leading spaces, tabs and carriage returns are skipped. A result at or past lineEnd means
        // the line is blank, so it is ignored.
        size_t first = source.find_first_not_of(" \t\r", lineStart);
        // When the directive sits on a final line with no newline, min() clamps the offset to the
        // source size, and composeSource then adds the missing newline.
        if (first != std::string::npos && first < lineEnd &&
            (source.compare(first, 8, "#version") == 0 || source.compare(first, 10, "#extension") == 0))
            insertAt = std::min(lineEnd + 1, source.size());
        lineStart = lineEnd + 1;
    }
    return insertAt;
}

std::string shaderInfoLog(GLuint shader) {
    GLint length = 0;
    glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
    // GL's info log length counts the terminating null, and that null stays inside the returned
    // string. A length of 0 gives an empty string without asking GL for the text.
    std::string log(length > 0 ? static_cast<size_t>(length) : 0, '\0');
    if (length > 0)
        glGetShaderInfoLog(shader, length, nullptr, &log[0]);
    return log;
}

} // namespace

// Builds the text actually compiled: the source up to headerInsertionPoint, then the generated
// header, then the rest of the source. The header holds the precision line (fragment shaders
// only), the builtin uniform declarations and the defines.
std::string GLProgram::composeSource(const std::string& source, bool fragment, const std::string& defines) {
    std::string header;
    // GLSL ES fragment shaders have no default float precision, so mediump is added unless the
    // source states a float precision itself.
    if (fragment && !declaresFloatPrecision(source))
        header += "precision mediump float;\n";
    // Only the builtins the shader names and does not declare are added. This avoids a duplicate
    // declaration, which would fail to compile.
    for (const auto& builtin : kBuiltins) {
        if (usesIdentifier(source, builtin.name) && !declaresUniform(source, builtin.name))
            header += std::string("uniform ") + builtin.declaration + " " + builtin.name + ";\n";
    }
    if (!defines.empty()) {
        // "A;B=1" or "#define A\n" forms are both accepted.
        if (defines.find("#define") != std::string::npos) {
            header += defines;
            if (header.back() != '\n')
                header += '\n';
        } else {
            // Splits "A;B=1" into one #define per segment. "A" gives "#define A" and "B=1" gives
            // "#define B 1". Empty segments from ";;" or a trailing ';' are skipped.
            size_t start = 0;
            // The <= lets the loop make a final pass at start == size after a trailing ';'. substr
            // then returns an empty string, which is skipped, and the npos check ends the loop.
            while (start <= defines.size()) {
                size_t end = defines.find(';', start);
                std::string one = defines.substr(start, end == std::string::npos ? std::string::npos : end - start);
                if (!one.empty()) {
                    // Only the first '=' separates name and value, so "X=a=b" becomes "#define X
                    // a=b".
                    size_t eq = one.find('=');
                    header += "#define " +
                              (eq == std::string::npos ? one : one.substr(0, eq) + " " + one.substr(eq + 1)) + "\n";
                }
                if (end == std::string::npos)
                    break;
                start = end + 1;
            }
        }
    }
    size_t at = headerInsertionPoint(source);
    std::string result = source.substr(0, at);
    // The header must begin on a new line, so a kept directive line that ends without '\n' gets
    // one.
    if (!result.empty() && result.back() != '\n')
        result += '\n';
    return result + header + source.substr(at);
}

// Every built-in location starts at -1, the value glGetUniformLocation returns for an absent
// uniform, so the setters skip them until updateUniforms fills them in.
GLProgram::GLProgram()
    : _linked(false), _program(0), _vertShader(0), _fragShader(0), _generation(0), _failedGeneration(0),
      _builtInUniforms() {
    for (auto& location : _builtInUniforms)
        location = -1;
}

// reset deletes GL objects only when they belong to the current context generation. Handles from
// an older generation are just dropped.
GLProgram::~GLProgram() {
    reset();
}

// Both short overloads pass an empty defines string, which composeSource ignores.
GLProgram* GLProgram::createWithByteArrays(const GLchar* vShaderByteArray, const GLchar* fShaderByteArray) {
    return createWithByteArrays(vShaderByteArray, fShaderByteArray, "");
}

GLProgram* GLProgram::createWithByteArrays(const GLchar* vShaderByteArray, const GLchar* fShaderByteArray,
                                           const std::string& compileTimeDefines) {
    // Without a context, init and link both return true, so creation succeeds with no GL objects
    // yet and the first ensureProgram builds them. updateUniforms then returns early.
    auto* program = new (std::nothrow) GLProgram();
    // init compiles and attaches but does not link, so the link step here is what completes the
    // program and fills the lookup tables.
    if (program && program->initWithByteArrays(vShaderByteArray, fShaderByteArray, compileTimeDefines) &&
        program->link()) {
        program->updateUniforms();
        program->autorelease();
        return program;
    }
    // Reached on any failure. Deleting a null pointer from a failed allocation does nothing.
    delete program;
    return nullptr;
}

GLProgram* GLProgram::createWithFilenames(const std::string& vShaderFilename, const std::string& fShaderFilename) {
    return createWithFilenames(vShaderFilename, fShaderFilename, "");
}

GLProgram* GLProgram::createWithFilenames(const std::string& vShaderFilename, const std::string& fShaderFilename,
                                          const std::string& compileTimeDefines) {
    auto* program = new (std::nothrow) GLProgram();
    if (program && program->initWithFilenames(vShaderFilename, fShaderFilename, compileTimeDefines) &&
        program->link()) {
        program->updateUniforms();
        program->autorelease();
        return program;
    }
    delete program;
    return nullptr;
}

bool GLProgram::initWithByteArrays(const GLchar* vShaderByteArray, const GLchar* fShaderByteArray) {
    return initWithByteArrays(vShaderByteArray, fShaderByteArray, "");
}

bool GLProgram::initWithByteArrays(const GLchar* vShaderByteArray, const GLchar* fShaderByteArray,
                                   const std::string& compileTimeDefines) {
    // Null or empty sources are refused before reset, so a failed call leaves any earlier program
    // untouched.
    if (vShaderByteArray == nullptr || fShaderByteArray == nullptr || *vShaderByteArray == '\0' ||
        *fShaderByteArray == '\0') {
        cocos2d::log("GLProgram: a shader source is empty");
        return false;
    }
    reset();
    // A new source deserves a new attempt, so the failure mark from an earlier source is cleared
    // here, after reset, which leaves it alone.
    _failedGeneration = 0;
    _vertexSource = vShaderByteArray;
    _fragmentSource = fShaderByteArray;
    _defines = compileTimeDefines;
    // Custom bindings belong to the old shaders. Callers must bind again after init and before
    // link.
    _attributeBindings.clear();
    // With no context the sources are only stored. ensureProgram builds them once a context
    // exists.
    if (!GL::isContextAvailable())
        return true;
    // Linking is left out so that bindAttribLocation can still take effect before the caller runs
    // link.
    return buildProgram(false);
}

bool GLProgram::initWithFilenames(const std::string& vShaderFilename, const std::string& fShaderFilename) {
    return initWithFilenames(vShaderFilename, fShaderFilename, "");
}

bool GLProgram::initWithFilenames(const std::string& vShaderFilename, const std::string& fShaderFilename,
                                  const std::string& compileTimeDefines) {
    FileUtils* fileUtils = FileUtils::getInstance();
    std::string vertexSource = fileUtils->getStringFromFile(fileUtils->fullPathForFilename(vShaderFilename));
    std::string fragmentSource = fileUtils->getStringFromFile(fileUtils->fullPathForFilename(fShaderFilename));
    // An empty file is treated like an unreadable one. When both files are empty, only the vertex
    // file name is logged.
    if (vertexSource.empty() || fragmentSource.empty()) {
        cocos2d::log("GLProgram: cannot read shader %s",
                     vertexSource.empty() ? vShaderFilename.c_str() : fShaderFilename.c_str());
        return false;
    }
    // initWithByteArrays copies both strings into members before these locals go out of scope.
    return initWithByteArrays(vertexSource.c_str(), fragmentSource.c_str(), compileTimeDefines);
}

// A handle counts only when it was made under the context generation GL reports now and a context
// is available.
bool GLProgram::hasCurrentProgram() const {
    return _program != 0 && _generation == GL::contextGeneration() && GL::isContextAvailable();
}

// On failure the shader is deleted and *shader becomes 0. In both cases the compiler log is kept
// in *log, so warnings from a successful compile remain readable.
bool GLProgram::compileShader(GLuint* shader, GLenum type, const std::string& source, std::string* log) {
    std::string composed = composeSource(source, type == GL_FRAGMENT_SHADER, _defines);
    const GLchar* text = composed.c_str();
    *shader = glCreateShader(type);
    glShaderSource(*shader, 1, &text, nullptr);
    glCompileShader(*shader);
    GLint status = GL_FALSE;
    glGetShaderiv(*shader, GL_COMPILE_STATUS, &status);
    *log = shaderInfoLog(*shader);
    if (!status) {
        cocos2d::log("GLProgram: the %s shader does not compile: %s", type == GL_VERTEX_SHADER ? "vertex" : "fragment",
                     log->c_str());
        glDeleteShader(*shader);
        *shader = 0;
        return false;
    }
    return true;
}

// Makes the GL objects in the current context: shaders, program, attribute bindings and (when
// linkToo) the link and the uniform lookup.
bool GLProgram::buildProgram(bool linkToo) {
    if (!GL::isContextAvailable())
        return false;
    // Objects are deleted only when they belong to the present generation. Older handles are
    // simply overwritten below, with no GL delete call.
    if (_program != 0 && _generation == GL::contextGeneration()) {
        GL::deleteProgram(_program);
        if (_vertShader)
            glDeleteShader(_vertShader);
        if (_fragShader)
            glDeleteShader(_fragShader);
    }
    _program = _vertShader = _fragShader = 0;
    _linked = false;
    // The generation is recorded before compiling so that a failure below can be stamped into
    // _failedGeneration with the matching value.
    _generation = GL::contextGeneration();
    if (!compileShader(&_vertShader, GL_VERTEX_SHADER, _vertexSource, &_vertexShaderLog) ||
        !compileShader(&_fragShader, GL_FRAGMENT_SHADER, _fragmentSource, &_fragmentShaderLog)) {
        // When the fragment shader fails, compileShader has already cleared it, so only the vertex
        // shader is left to delete.
        if (_vertShader)
            glDeleteShader(_vertShader);
        _vertShader = 0;
        // ensureProgram checks this mark and stops rebuilding in this generation, which keeps a
        // shader that does not compile from being retried on every draw.
        _failedGeneration = _generation;
        return false;
    }
    _program = glCreateProgram();
    glAttachShader(_program, _vertShader);
    glAttachShader(_program, _fragShader);
    // Bindings take effect only at link time, so they must be issued before linking. The custom
    // bindings come after the fixed ones, so for the same name the custom index is the one linked.
    bindPredefinedVertexAttribs();
    for (const auto& binding : _attributeBindings)
        glBindAttribLocation(_program, binding.second, binding.first.c_str());
    if (!linkToo)
        return true;
    if (!linkProgramNow())
        return false;
    updateUniforms();
    return true;
}

void GLProgram::bindPredefinedVertexAttribs() {
    static const struct {
        const char* name;
        GLuint index;
    } attributes[] = {
        {ATTRIBUTE_NAME_POSITION, VERTEX_ATTRIB_POSITION},
        {ATTRIBUTE_NAME_COLOR, VERTEX_ATTRIB_COLOR},
        {ATTRIBUTE_NAME_TEX_COORD, VERTEX_ATTRIB_TEX_COORD},
        {ATTRIBUTE_NAME_TEX_COORD1, VERTEX_ATTRIB_TEX_COORD1},
        {ATTRIBUTE_NAME_TEX_COORD2, VERTEX_ATTRIB_TEX_COORD2},
        {ATTRIBUTE_NAME_TEX_COORD3, VERTEX_ATTRIB_TEX_COORD3},
        {ATTRIBUTE_NAME_NORMAL, VERTEX_ATTRIB_NORMAL},
        {ATTRIBUTE_NAME_BLEND_WEIGHT, VERTEX_ATTRIB_BLEND_WEIGHT},
    };
    for (const auto& attribute : attributes)
        glBindAttribLocation(_program, attribute.index, attribute.name);
}

// Links the already attached shaders. On success it refreshes the attribute and uniform tables,
// but the built-in locations still need updateUniforms, which every caller runs afterwards.
bool GLProgram::linkProgramNow() {
    glLinkProgram(_program);
    GLint status = GL_FALSE;
    glGetProgramiv(_program, GL_LINK_STATUS, &status);
    GLint length = 0;
    glGetProgramiv(_program, GL_INFO_LOG_LENGTH, &length);
    // The program log is stored even after a successful link, so link warnings stay readable
    // through the member.
    _programLog.assign(length > 0 ? static_cast<size_t>(length) : 0, '\0');
    if (length > 0)
        glGetProgramInfoLog(_program, length, nullptr, &_programLog[0]);
    if (!status) {
        cocos2d::log("GLProgram: the program does not link: %s", _programLog.c_str());
        // Only the program is deleted here. The attached shaders stay in _vertShader and
        // _fragShader until the next build or reset removes them.
        GL::deleteProgram(_program);
        _program = 0;
        _failedGeneration = _generation;
        return false;
    }
    _linked = true;
    parseVertexAttribs();
    parseUniforms();
    return true;
}

// Records the binding so that a rebuild in a new context applies it again. A binding that is
// already known has its index replaced instead of being added twice.
void GLProgram::bindAttribLocation(const std::string& attributeName, GLuint index) {
    for (auto& binding : _attributeBindings) {
        if (binding.first == attributeName) {
            binding.second = index;
            // The index is set to the sentinel so that the append below is skipped. A caller
            // passing that same value as a new index also gets no entry.
            index = static_cast<GLuint>(-1);
            break;
        }
    }
    if (index != static_cast<GLuint>(-1))
        _attributeBindings.emplace_back(attributeName, index);
    // Issues the binding on the live program right away. It takes effect only at the next link.
    for (const auto& binding : _attributeBindings) {
        if (binding.first == attributeName && hasCurrentProgram())
            glBindAttribLocation(_program, binding.second, attributeName.c_str());
    }
}

// Returns true without a context, leaving the work to ensureProgram. With no current program it
// builds and links fully, and otherwise it relinks the attached shaders so new bindings apply.
bool GLProgram::link() {
    if (!GL::isContextAvailable())
        return true;
    if (!hasCurrentProgram())
        return buildProgram(true);
    return linkProgramNow();
}

bool GLProgram::ensureProgram() {
    // False without a context or after a failure in this generation. Once the generation changes,
    // a build is tried again.
    if (!GL::isContextAvailable() || _failedGeneration == GL::contextGeneration())
        return false;
    // A program built by init but never linked is linked here on first use.
    if (hasCurrentProgram()) {
        if (_linked)
            return true;
        if (!linkProgramNow())
            return false;
        updateUniforms();
        return true;
    }
    return buildProgram(true);
}

GLuint GLProgram::getProgram() const {
    // const_cast is needed because a const getter may still have to build the program. It returns
    // 0 when no program can be made.
    auto* self = const_cast<GLProgram*>(this);
    return self->ensureProgram() ? _program : 0;
}

// GL::useProgram is called only when a program exists, so use() on a failed program leaves the
// current GL program unchanged.
void GLProgram::use() {
    if (ensureProgram())
        GL::useProgram(_program);
}

void GLProgram::parseVertexAttribs() {
    _vertexAttribs.clear();
    GLint count = 0;
    glGetProgramiv(_program, GL_ACTIVE_ATTRIBUTES, &count);
    GLint maxLength = 0;
    glGetProgramiv(_program, GL_ACTIVE_ATTRIBUTE_MAX_LENGTH, &maxLength);
    // Sized for the longest name plus one, and never smaller than 2 bytes, even when GL reports a
    // length of 0.
    std::vector<GLchar> name(static_cast<size_t>(std::max(maxLength, 1)) + 1);
    for (GLint i = 0; i < count; ++i) {
        VertexAttrib attribute;
        GLsizei length = 0;
        glGetActiveAttrib(_program, static_cast<GLuint>(i), static_cast<GLsizei>(name.size()), &length, &attribute.size,
                          &attribute.type, name.data());
        // length excludes the terminating null, so the name is cut to exactly the characters GL
        // wrote.
        attribute.name = std::string(name.data(), static_cast<size_t>(length));
        // The location is read back instead of assuming the loop index, because active attribute
        // indexes are not attribute locations.
        attribute.index = static_cast<GLuint>(glGetAttribLocation(_program, attribute.name.c_str()));
        _vertexAttribs[attribute.name] = attribute;
    }
}

void GLProgram::parseUniforms() {
    _userUniforms.clear();
    GLint count = 0;
    glGetProgramiv(_program, GL_ACTIVE_UNIFORMS, &count);
    GLint maxLength = 0;
    glGetProgramiv(_program, GL_ACTIVE_UNIFORM_MAX_LENGTH, &maxLength);
    std::vector<GLchar> name(static_cast<size_t>(std::max(maxLength, 1)) + 1);
    for (GLint i = 0; i < count; ++i) {
        Uniform uniform;
        GLsizei length = 0;
        glGetActiveUniform(_program, static_cast<GLuint>(i), static_cast<GLsizei>(name.size()), &length, &uniform.size,
                           &uniform.type, name.data());
        uniform.name = std::string(name.data(), static_cast<size_t>(length));
        // CC_ uniforms are reached through _builtInUniforms, so they are left out of the user
        // table.
        if (uniform.name.compare(0, 3, "CC_") == 0)
            continue; // the engine's own
        // Arrays are reported as "name[0]".
        size_t bracket = uniform.name.find('[');
        // "u_lights[0]" is stored as "u_lights". GL resolves the bare array name to the location
        // of element 0.
        if (bracket != std::string::npos)
            uniform.name.erase(bracket);
        uniform.location = glGetUniformLocation(_program, uniform.name.c_str());
        _userUniforms[uniform.name] = uniform;
    }
}

Uniform* GLProgram::getUniform(const std::string& name) {
    // Building first lets a lazily created program fill the table before the lookup. The returned
    // pointer points into a table that reset and every relink clear.
    ensureProgram();
    auto it = _userUniforms.find(name);
    return it == _userUniforms.end() ? nullptr : &it->second;
}

VertexAttrib* GLProgram::getVertexAttrib(const std::string& name) {
    ensureProgram();
    auto it = _vertexAttribs.find(name);
    return it == _vertexAttribs.end() ? nullptr : &it->second;
}

// Asks GL directly rather than the cached table, and gives -1, GL's not-found value, when there is
// no program.
GLint GLProgram::getAttribLocation(const std::string& attributeName) const {
    GLuint program = getProgram();
    return program ? glGetAttribLocation(program, attributeName.c_str()) : -1;
}

GLint GLProgram::getUniformLocation(const std::string& attributeName) const {
    GLuint program = getProgram();
    return program ? glGetUniformLocation(program, attributeName.c_str()) : -1;
}

// A null name gives -1 instead of building a std::string from null.
GLint GLProgram::getUniformLocationForName(const char* name) const {
    return name ? getUniformLocation(name) : -1;
}

void GLProgram::updateUniforms() {
    if (!hasCurrentProgram())
        return; // done when the program is made
    // The entries must stay in the order of the UNIFORM_ indexes, because names[i] fills
    // _builtInUniforms[i].
    static const char* names[UNIFORM_MAX] = {
        UNIFORM_NAME_P_MATRIX, UNIFORM_NAME_MV_MATRIX, UNIFORM_NAME_MVP_MATRIX, UNIFORM_NAME_NORMAL_MATRIX,
        UNIFORM_NAME_TIME,     UNIFORM_NAME_SIN_TIME,  UNIFORM_NAME_COS_TIME,   UNIFORM_NAME_RANDOM01,
        UNIFORM_NAME_SAMPLER0, UNIFORM_NAME_SAMPLER1,  UNIFORM_NAME_SAMPLER2,   UNIFORM_NAME_SAMPLER3,
    };
    for (int i = 0; i < UNIFORM_MAX; ++i)
        _builtInUniforms[i] = glGetUniformLocation(_program, names[i]);
    // Sampler values are set on the program in use, so this leaves this program bound as a side
    // effect.
    GL::useProgram(_program);
    // CC_Texture0 to CC_Texture3 are bound to texture units 0 to 3. This needs UNIFORM_SAMPLER0 to
    // UNIFORM_SAMPLER3 to be consecutive.
    for (int unit = 0; unit < 4; ++unit) {
        GLint location = _builtInUniforms[UNIFORM_SAMPLER0 + unit];
        if (location >= 0)
            glUniform1i(location, unit);
    }
}

// Uses whatever is on top of the Director's model-view stack at the time of the call.
void GLProgram::setUniformsForBuiltins() {
    setUniformsForBuiltins(Director::getInstance()->getMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_MODELVIEW));
}

void GLProgram::setUniformsForBuiltins(const Mat4& modelView) {
    // glUniform calls act on the program currently in use, so callers must call use() first.
    // Uniforms the shader does not have are skipped.
    if (!hasCurrentProgram())
        return;
    Director* director = Director::getInstance();
    const Mat4& projection = director->getMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_PROJECTION);
    if (_builtInUniforms[UNIFORM_P_MATRIX] >= 0)
        setUniformLocationWithMatrix4fv(_builtInUniforms[UNIFORM_P_MATRIX], projection.m, 1);
    if (_builtInUniforms[UNIFORM_MV_MATRIX] >= 0)
        setUniformLocationWithMatrix4fv(_builtInUniforms[UNIFORM_MV_MATRIX], modelView.m, 1);
    // For example, a projection P and a model-view M give P * M, applied to vertices as P(M v).
    if (_builtInUniforms[UNIFORM_MVP_MATRIX] >= 0) {
        Mat4 mvp = projection * modelView;
        setUniformLocationWithMatrix4fv(_builtInUniforms[UNIFORM_MVP_MATRIX], mvp.m, 1);
    }
    if (_builtInUniforms[UNIFORM_NORMAL_MATRIX] >= 0) {
        // The upper 3x3 of the model-view is enough for the engine's uniform scales.
        const float* m = modelView.m;
        // Takes elements 0-2, 4-6 and 8-10, which drops the fourth value of each group of four
        // along with the translation row and column.
        GLfloat normal[9] = {m[0], m[1], m[2], m[4], m[5], m[6], m[8], m[9], m[10]};
        setUniformLocationWithMatrix3fv(_builtInUniforms[UNIFORM_NORMAL_MATRIX], normal, 1);
    }
    // Time follows the frames, so drawings are the same on every run.
    float time = director->getTotalFrames() * director->getAnimationInterval();
    // For example, 120 frames at an interval of 1/60 give time 2.0, so CC_Time is (0.2, 2, 4, 8)
    // and CC_SinTime is (sin 0.25, sin 0.5, sin 1, sin 2).
    if (_builtInUniforms[UNIFORM_TIME] >= 0)
        setUniformLocationWith4f(_builtInUniforms[UNIFORM_TIME], time / 10.0f, time, time * 2, time * 4);
    if (_builtInUniforms[UNIFORM_SIN_TIME] >= 0)
        setUniformLocationWith4f(_builtInUniforms[UNIFORM_SIN_TIME], std::sin(time / 8.0f), std::sin(time / 4.0f),
                                 std::sin(time / 2.0f), std::sin(time));
    if (_builtInUniforms[UNIFORM_COS_TIME] >= 0)
        setUniformLocationWith4f(_builtInUniforms[UNIFORM_COS_TIME], std::cos(time / 8.0f), std::cos(time / 4.0f),
                                 std::cos(time / 2.0f), std::cos(time));
    // Four separate draws are made on every call, so this value changes each time the uniforms are
    // set.
    if (_builtInUniforms[UNIFORM_RANDOM01] >= 0)
        setUniformLocationWith4f(_builtInUniforms[UNIFORM_RANDOM01], CCRANDOM_0_1(), CCRANDOM_0_1(), CCRANDOM_0_1(),
                                 CCRANDOM_0_1());
}

// Each setter skips -1 locations and calls made without a context, so looking up a missing uniform
// and setting it does nothing.
void GLProgram::setUniformLocationWith1i(GLint location, GLint i1) {
    if (location >= 0 && GL::isContextAvailable())
        glUniform1i(location, i1);
}

void GLProgram::setUniformLocationWith2i(GLint location, GLint i1, GLint i2) {
    if (location >= 0 && GL::isContextAvailable())
        glUniform2i(location, i1, i2);
}

void GLProgram::setUniformLocationWith1f(GLint location, GLfloat f1) {
    if (location >= 0 && GL::isContextAvailable())
        glUniform1f(location, f1);
}

void GLProgram::setUniformLocationWith2f(GLint location, GLfloat f1, GLfloat f2) {
    if (location >= 0 && GL::isContextAvailable())
        glUniform2f(location, f1, f2);
}

void GLProgram::setUniformLocationWith3f(GLint location, GLfloat f1, GLfloat f2, GLfloat f3) {
    if (location >= 0 && GL::isContextAvailable())
        glUniform3f(location, f1, f2, f3);
}

void GLProgram::setUniformLocationWith4f(GLint location, GLfloat f1, GLfloat f2, GLfloat f3, GLfloat f4) {
    if (location >= 0 && GL::isContextAvailable())
        glUniform4f(location, f1, f2, f3, f4);
}

void GLProgram::setUniformLocationWith2fv(GLint location, const GLfloat* floats, unsigned int numberOfArrays) {
    if (location >= 0 && GL::isContextAvailable())
        glUniform2fv(location, static_cast<GLsizei>(numberOfArrays), floats);
}

void GLProgram::setUniformLocationWith3fv(GLint location, const GLfloat* floats, unsigned int numberOfArrays) {
    if (location >= 0 && GL::isContextAvailable())
        glUniform3fv(location, static_cast<GLsizei>(numberOfArrays), floats);
}

void GLProgram::setUniformLocationWith4fv(GLint location, const GLfloat* floats, unsigned int numberOfArrays) {
    if (location >= 0 && GL::isContextAvailable())
        glUniform4fv(location, static_cast<GLsizei>(numberOfArrays), floats);
}

void GLProgram::setUniformLocationWithMatrix3fv(GLint location, const GLfloat* matrixArray,
                                                unsigned int numberOfMatrices) {
    if (location >= 0 && GL::isContextAvailable())
        glUniformMatrix3fv(location, static_cast<GLsizei>(numberOfMatrices), GL_FALSE, matrixArray);
}

void GLProgram::setUniformLocationWithMatrix4fv(GLint location, const GLfloat* matrixArray,
                                                unsigned int numberOfMatrices) {
    if (location >= 0 && GL::isContextAvailable())
        glUniformMatrix4fv(location, static_cast<GLsizei>(numberOfMatrices), GL_FALSE, matrixArray);
}

// Forgets the GL objects and the cached locations and tables, but keeps the sources, defines,
// custom bindings and failure mark. This lets the next ensureProgram rebuild the same program.
void GLProgram::reset() {
    // Objects from another generation are not deleted here, only forgotten.
    if (hasCurrentProgram()) {
        GL::deleteProgram(_program);
        if (_vertShader)
            glDeleteShader(_vertShader);
        if (_fragShader)
            glDeleteShader(_fragShader);
    }
    _program = _vertShader = _fragShader = 0;
    _linked = false;
    for (auto& location : _builtInUniforms)
        location = -1;
    _userUniforms.clear();
    _vertexAttribs.clear();
}

} // namespace cocos2d
