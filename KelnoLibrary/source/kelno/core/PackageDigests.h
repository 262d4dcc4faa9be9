// The digest list of a zpack package: a member of its own, "SHA256SUMS", that records the SHA-256 of
// every other member's content when the package was packed, one line a member in the form sha256sum
// prints ("<64 hex digits>  <name>"), the names in byte order. The package format does not know of
// it: the packing tool writes it and keeps it up to date, and the game's start checks its tables
// against it, so that a member changed after packing (a damaged disk, an edit by hand) is found
// even when it still reads whole. An extracted package checks with `sha256sum -c SHA256SUMS`.
#pragma once

#include "kelno/core/zpack/zpack.h"

#include <map>
#include <string>
#include <vector>

namespace kelno {

class PackageDigests {
public:
    static constexpr const char* MEMBER_NAME = "SHA256SUMS";

    enum class Load { Read, Absent, Unreadable };
    // Reads the package's list. Unreadable (problem says why) when the member does not read whole, a
    // line is not a digest and a name, or two lines name one member (however it is spelt).
    Load load(zp::IPackage& package, std::string& problem);
    bool parse(const std::string& text, std::string& problem);
    std::string text() const;

    // The digest recorded for a member, found as the package finds names (the case of A to Z and "\"
    // against "/" do not matter); empty when there is none.
    std::string find(const std::string& name) const;
    void set(const std::string& name, const std::string& digest);
    void erase(const std::string& name);
    // The names recorded, in byte order.
    std::vector<std::string> names() const;

    // The digests of every live member but the list itself, in place of what the list held; false
    // (problem names the member) when one does not read whole.
    bool recordAll(zp::IPackage& package, std::string& problem);
    // Writes the list into the writable package as its member, replacing an older one.
    bool store(zp::IPackage& package) const;

    // The digest of a live member's content; false when it is absent or does not read whole.
    static bool digestOf(zp::IPackage& package, const std::string& name, std::string& digest);
    // Every byte of a member through a reader; false when it cannot all be read.
    static bool readWhole(zp::IPackage& package, const std::string& name, std::string& content);
    // Whether a name is the list's own (however it is spelt).
    static bool isListName(const std::string& name);
    // The names of the live members, in entry order.
    static std::vector<std::string> liveMembers(zp::IPackage& package);

private:
    struct Line {
        std::string name;
        std::string digest;
    };
    // By name hash: one line per member, however its name is spelt.
    std::map<zp::u64, Line> m_lines;
};

} // namespace kelno
