#pragma once
// Programs by name: the engine's built-in programs (GLProgram::SHADER_NAME_*) and any program a
// game adds. The built-in ones are made on first use.

#include <string>
#include <unordered_map>

#include "base/Ref.h"

namespace cocos2d {

class GLProgram;

class GLProgramCache : public Ref {
public:
    static GLProgramCache* getInstance();
    static void destroyInstance();

    void loadDefaultGLPrograms();
    /** Compiles the built-in programs again (their GL objects are also remade on demand). */
    void reloadDefaultGLPrograms();
    /** The program under key, or null. */
    GLProgram* getGLProgram(const std::string& key);
    void addGLProgram(GLProgram* program, const std::string& key);

    CC_CONSTRUCTOR_ACCESS : GLProgramCache();
    ~GLProgramCache();

private:
    std::unordered_map<std::string, GLProgram*> _programs;
    static GLProgramCache* s_instance;
};

} // namespace cocos2d
