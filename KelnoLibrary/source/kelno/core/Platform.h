// Where this platform keeps the application's folders: the bundle (read-only resources, Info.plist)
// and Documents (the writable folder). The host sets them from its options; tests point them at
// temporary folders. Until set, the bundle is "bundle" beside the executable and Documents is
// $XDG_DATA_HOME/tdgame (~/.local/share/tdgame).
#pragma once

#include <string>

namespace kelno {

class Platform {
public:
    static void setBundlePath(const std::string& path);
    // Without a trailing "/".
    static std::string getBundlePath();

    static void setDocumentsPath(const std::string& path);
    // Without a trailing "/"; the default folder is created when it is missing.
    static std::string getDocumentsPath();

    // The machine identity the vendor identifier is derived from (default /etc/machine-id).
    static void setMachineIdPath(const std::string& path);
    static std::string getMachineIdPath();
};

} // namespace kelno
