#include "ResourcePackageCheck.h"

#include "kelno/core/zpack/zpack.h"

#include <filesystem>
#include <system_error>
#include <vector>

namespace {

// The first problem the package library reports while it is set, and the count of them.
class ReportCollector {
public:
    ReportCollector() {
        zp::setReportHandler([this](const std::string&, const std::string& member, const std::string& problem) {
            if (m_first.empty()) {
                m_first = member.empty() ? problem : member + ": " + problem;
            }
        });
    }
    ~ReportCollector() { zp::setReportHandler(nullptr); }
    ReportCollector(const ReportCollector&) = delete;
    ReportCollector& operator=(const ReportCollector&) = delete;
    const std::string& first() const { return m_first; }

private:
    std::string m_first;
};

// True when the member reads whole.
bool readsWhole(zp::IPackage& package, const char* name, zp::u32 size) {
    zp::ReadFilePtr file = zp::openReadFile(package, name);
    if (!file || file->size() != size) {
        return false;
    }
    std::vector<zp::u8> buffer(64 * 1024);
    zp::u32 total = 0;
    while (total < size) {
        const zp::u32 read = file->read(buffer.data(), static_cast<zp::u32>(buffer.size()));
        if (read == 0) {
            return false;
        }
        total += read;
    }
    return total == size;
}

// The first table under the tables folder that does not read whole; "" when all do.
std::string unreadableTable(zp::IPackage& package) {
    const std::string folder = ResourcePackageCheck::TABLES_FOLDER;
    char name[zp::MAX_FILENAME_LEN + 1];
    for (zp::u32 i = 0; i < package.getFileCount(); ++i) {
        zp::u32 size = 0;
        zp::u32 flags = 0;
        if (!package.getFileInfo(i, name, sizeof name, &size, nullptr, &flags) || (flags & zp::FILE_DELETE) != 0) {
            continue;
        }
        if (std::string(name).compare(0, folder.size(), folder) == 0 && !readsWhole(package, name, size)) {
            return name;
        }
    }
    return std::string();
}

} // namespace

std::string ResourcePackageCheck::problemWith(const std::string& path) {
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error)) {
        return "the resource package " + path + " is not found";
    }
    const std::string cannotOpen = "the resource package " + path + " cannot be opened: ";
    ReportCollector reports;
    std::shared_ptr<zp::IPackage> package = zp::openPackage(path.c_str(), zp::OPEN_READONLY);
    if (!package) {
        return cannotOpen + (reports.first().empty() ? "it is not a readable package" : reports.first());
    }
    // Members that reach past the end or over the tables: a package cut short or written over.
    if (zp::checkLayout(*package) > 0) {
        return cannotOpen + reports.first();
    }
    const std::string table = unreadableTable(*package);
    if (!table.empty()) {
        return cannotOpen + "its member " + table + " does not read whole (the package is damaged)";
    }
    return std::string();
}
