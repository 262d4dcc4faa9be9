/*
 * Writes members into a staging folder, creating each member's parent folders on demand, with
 * helpers to read a whole file, test whether a path exists and create nested folders.
 */
#include "FileTree.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <sys/stat.h>

namespace assetgen {

FileTree::FileTree(std::string root) : _root(std::move(root)) { makeDirectories(_root); }

void FileTree::write(const std::string& member, const std::string& bytes) {
    if (bytes.empty())
        throw std::runtime_error("refusing to write an empty member: " + member);
    // Any "..", even inside a name such as "a..b.png", is refused, as are an empty name and a
    // leading slash.
    if (member.find("..") != std::string::npos || member.empty() || member[0] == '/')
        throw std::runtime_error("bad member name: " + member);
    std::string path = pathOf(member);
    // pathOf always inserts a '/', so rfind finds at least that one: "root/img/a.png" creates
    // "root/img".
    makeDirectories(path.substr(0, path.rfind('/')));
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out)
        throw std::runtime_error("cannot write " + path);
}

void FileTree::write(const std::string& member, const std::vector<unsigned char>& bytes) {
    write(member, std::string(bytes.begin(), bytes.end()));
}

std::string readTextFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw std::runtime_error("cannot read " + path);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Also true for directories.
bool fileExists(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0;
}

void makeDirectories(const std::string& path) {
    std::string partial;
    // Running i one past the end treats the path's end as a final separator: "out/a/b" creates
    // "out", "out/a", then "out/a/b", and a folder that already exists (EEXIST) is accepted.
    for (size_t i = 0; i <= path.size(); ++i) {
        if (i == path.size() || path[i] == '/') {
            if (!partial.empty() && ::mkdir(partial.c_str(), 0755) != 0 && errno != EEXIST)
                throw std::runtime_error("cannot create " + partial + ": " + std::strerror(errno));
        }
        if (i < path.size())
            partial += path[i];
    }
}

} // namespace assetgen
