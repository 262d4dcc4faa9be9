// This platform's answers of the file layer: the writable folder is the Documents folder and
// relative names are looked up in the application bundle (the resource folder, see Platform).
#pragma once

#include "kelno/core/FileUtils.h"

namespace kelno {

class FileUtilsApple : public FileUtils {
public:
    FileUtilsApple();

    std::string getNativeWritablePath() override;

protected:
    bool isFileExistInternal(const std::string& filename) const override;
    std::string getFullPathForDirectoryAndFilename(const std::string& directory,
                                                   const std::string& filename) const override;

private:
    // The bundle lookup: the resource's path when something exists there, else "".
    std::string pathForResource(const std::string& name, const std::string& subFolder) const;
};

} // namespace kelno
