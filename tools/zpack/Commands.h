// The commands of the zpack tool. Each answers the process exit status: 0 done, 1 failed (lines
// on standard error say why); nothing is left half-written.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace zpacktool {

struct Options {
    bool compress = false;
    std::uint32_t chunkSize = 0; // 0: the package's own
    std::uint32_t entrySize = 48;
    // pack: files that ship beside the package, recorded in its digest list by their own names.
    std::vector<std::string> beside;
};

// The package library's reports go to standard error with the command's own messages, each
// naming the package (never a temporary copy) and the member.
void takeLibraryReports();

int createPackage(const std::string& package, const Options& options);
int addMember(const std::string& package, const std::string& name, const std::string& file, const Options& options);
int packFolder(const std::string& folder, const std::string& package, const Options& options);
int listMembers(const std::string& package);
int catMember(const std::string& package, const std::string& name);
int extractAll(const std::string& package, const std::string& folder);
int removeMember(const std::string& package, const std::string& name);
int defragPackage(const std::string& package);
int verifyPackage(const std::string& package);

} // namespace zpacktool
