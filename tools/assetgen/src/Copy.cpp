/*
 * Lists every regular file below a folder as sorted relative paths, then copies each one byte for
 * byte into the staging tree under the same relative name.
 */
#include "Copy.h"

#include "FileTree.h"

#include <algorithm>
#include <dirent.h>
#include <functional>
#include <stdexcept>
#include <sys/stat.h>

namespace assetgen {

std::vector<std::string> listFilesRecursive(const std::string& folder) {
    std::vector<std::string> files;
    std::function<void(const std::string&)> walk = [&](const std::string& relative) {
        std::string path = relative.empty() ? folder : folder + "/" + relative;
        DIR* dir = ::opendir(path.c_str());
        if (!dir)
            throw std::runtime_error("cannot list " + path);
        std::vector<std::string> names;
        while (dirent* entry = ::readdir(dir)) {
            std::string name = entry->d_name;
            if (name != "." && name != "..")
                names.push_back(name);
        }
        ::closedir(dir);
        // The names are gathered and the handle closed before recursing, so at most one directory
        // handle is open at a time.
        for (const std::string& name : names) {
            std::string child = relative.empty() ? name : relative + "/" + name;
            struct stat info {};
            // stat follows symbolic links, so a link to a folder is walked; unreadable entries,
            // and anything neither folder nor file, are skipped.
            if (::stat((folder + "/" + child).c_str(), &info) != 0)
                continue;
            if (S_ISDIR(info.st_mode))
                walk(child);
            else if (S_ISREG(info.st_mode))
                files.push_back(child);
        }
    };
    walk("");
    // Byte order on whole paths: "a.txt" sorts before "a/b.txt" because '.' precedes '/'.
    std::sort(files.begin(), files.end());
    return files;
}

void copyTree(const std::string& folder, FileTree& out) {
    // An empty source file makes FileTree::write throw, which ends the copy.
    for (const std::string& file : listFilesRecursive(folder))
        out.write(file, readTextFile(folder + "/" + file));
}

} // namespace assetgen
