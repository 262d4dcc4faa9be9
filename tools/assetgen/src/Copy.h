#pragma once
// Verbatim copies of the hand-written resources (tables, texts, shaders, service files).
#include <string>
#include <vector>

namespace assetgen {

class FileTree;

// Every regular file below the folder, as paths relative to it, sorted.
std::vector<std::string> listFilesRecursive(const std::string& folder);
void copyTree(const std::string& folder, FileTree& out);

} // namespace assetgen
