#include "ResourcePackageCheck.h"

#include "kelno/core/PackageDigests.h"
#include "kelno/core/TextUtils.h"
#include "kelno/core/zpack/zpack.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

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

// Spelt as the package finds names: the case of A to Z and "\\" against "/" do not matter.
bool isTable(const std::string& name) {
    std::string folded = kelno::asciiLower(name.substr(0, std::string(ResourcePackageCheck::TABLES_FOLDER).size()));
    std::replace(folded.begin(), folded.end(), '\\', '/');
    return folded == kelno::asciiLower(ResourcePackageCheck::TABLES_FOLDER);
}

// The first table under the tables folder that does not read whole, is not recorded in the
// package's digest list, differs from what the list records, or is recorded and missing; "" when
// every table is the one packed.
std::string tableProblem(zp::IPackage& package, const kelno::PackageDigests& digests) {
    for (const std::string& name : kelno::PackageDigests::liveMembers(package)) {
        if (!isTable(name)) {
            continue;
        }
        std::string digest;
        if (!kelno::PackageDigests::digestOf(package, name, digest)) {
            return "its member " + name + " does not read whole (the package is damaged)";
        }
        const std::string recorded = digests.find(name);
        if (recorded.empty()) {
            return "its member " + name + " is not in its digest list; the package was changed after it was packed";
        }
        if (digest != recorded) {
            return "its member " + name + " does not match its digest list; the package is damaged or was changed";
        }
    }
    for (const std::string& name : digests.names()) {
        if (isTable(name) && !package.hasFile(name.c_str())) {
            return "its member " + name + ", named in its digest list, is missing";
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
    // The tables every grant reads must be the ones the build packed: one changed after packing can
    // read whole and still grant the wrong amount. A package without a digest list was not packed by
    // this game's build, so its tables cannot be told from changed ones: it is refused as well.
    kelno::PackageDigests digests;
    std::string listProblem;
    switch (digests.load(*package, listProblem)) {
    case kelno::PackageDigests::Load::Absent:
        return cannotOpen + "it has no digest list " + kelno::PackageDigests::MEMBER_NAME +
               "; it was not packed by this game's build";
    case kelno::PackageDigests::Load::Unreadable:
        return cannotOpen + "its digest list does not read: " + listProblem;
    case kelno::PackageDigests::Load::Read:
        break;
    }
    const std::string problem = tableProblem(*package, digests);
    return problem.empty() ? problem : cannotOpen + problem;
}
