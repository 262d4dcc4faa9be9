#pragma once
// Where the generator writes: a staging folder that mirrors the package's member names.
#include <string>
#include <vector>

namespace assetgen {

class FileTree {
public:
    explicit FileTree(std::string root);

    // Writes one member; refuses empty contents because a zero-length member reads as missing.
    void write(const std::string& member, const std::string& bytes);
    void write(const std::string& member, const std::vector<unsigned char>& bytes);
    const std::string& root() const { return _root; }
    std::string pathOf(const std::string& member) const { return _root + "/" + member; }

private:
    std::string _root;
};

std::string readTextFile(const std::string& path);
bool fileExists(const std::string& path);
void makeDirectories(const std::string& path);

} // namespace assetgen
