#include "ResourcePackageCheck.h"

#include "ConfigLimits.h"
#include "GameFileView.h"
#include "kelno/core/BoundedParse.h"
#include "kelno/core/PackageDigests.h"
#include "kelno/core/Sha256.h"
#include "kelno/core/SysConfigApple.h"
#include "kelno/core/TextUtils.h"
#include "kelno/core/zpack/zpack.h"
#include "kelno/pay/FeeInfo.h"

#include <boost/property_tree/ptree.hpp>

#include <algorithm>
#include <exception>
#include <filesystem>
#include <memory>
#include <set>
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

// Spelt as the package finds names: the case of A to Z and "\\" against "/" do not matter.
bool isTable(const std::string& name) {
    std::string folded = kelno::asciiLower(name.substr(0, std::string(ResourcePackageCheck::TABLES_FOLDER).size()));
    std::replace(folded.begin(), folded.end(), '\\', '/');
    return folded == kelno::asciiLower(ResourcePackageCheck::TABLES_FOLDER);
}

// Compares the content the package gives for a recorded name, found as the game finds it (by the
// hash of the name), with the list's digest of it.
std::string recordedTableProblem(zp::IPackage& package, const std::string& name, const std::string& recorded) {
    if (!package.hasFile(name.c_str())) {
        return "its member " + name + ", named in its digest list, is missing";
    }
    std::string digest;
    if (!kelno::PackageDigests::digestOf(package, name, digest)) {
        return "its member " + name + " does not read whole (the package is damaged)";
    }
    if (digest != recorded) {
        return "its member " + name + " does not match its digest list; the package is damaged or was changed";
    }
    return std::string();
}

// The first table under the tables folder that does not read whole, is not recorded in the
// package's digest list, differs from what the list records, or is recorded and missing; "" when
// every table is the one packed. A table the list names is read by its name, as the game reads it:
// a member stored under another name with the same hash answers in its place and is compared too.
std::string tableProblem(zp::IPackage& package, const kelno::PackageDigests& digests) {
    // Name hashes already compared (a lookup goes by the hash alone).
    std::set<zp::u64> compared;
    for (const std::string& name : kelno::PackageDigests::liveMembers(package)) {
        if (!isTable(name)) {
            continue;
        }
        const std::string recorded = digests.find(name);
        if (recorded.empty()) {
            return "its member " + name + " is not in its digest list; the package was changed after it was packed";
        }
        const std::string problem = recordedTableProblem(package, name, recorded);
        if (!problem.empty()) {
            return problem;
        }
        compared.insert(zp::stringHash(name));
    }
    for (const std::string& name : digests.names()) {
        if (!isTable(name) || compared.count(zp::stringHash(name)) > 0) {
            continue;
        }
        const std::string problem = recordedTableProblem(package, name, digests.find(name));
        if (!problem.empty()) {
            return problem;
        }
    }
    return std::string();
}

// What is wrong with one priced item as the game's fee reader took it (node: its element, position:
// its place in the file, from 1): "" when its ID and price are whole numbers in their ranges.
std::string feeItemProblem(const kelno::pay::FeeItem& item, const boost::property_tree::ptree& node,
                           std::size_t position) {
    const std::string most = std::to_string(ConfigLimits::MAX_VALUE);
    const std::string code = " (code \"" + item.getCode() + "\")";
    if (item.getId() < 0 || item.getId() > ConfigLimits::MAX_VALUE) {
        return "holds an item the game cannot sell: its item " + std::to_string(position) + code + " has the ID \"" +
               node.get<std::string>("ID", "") + "\", not a whole number from 0 to " + most;
    }
    if (item.getPrice() < 1 || item.getPrice() > ConfigLimits::MAX_VALUE) {
        return "holds a price the game cannot take: the item of ID " + std::to_string(item.getId()) + code +
               " has the price \"" + node.get<std::string>("price", "") + "\", not a whole number from 1 to " + most +
               " (the game reads " + std::to_string(item.getPrice()) + ")";
    }
    return std::string();
}

// The priced items of the fee file as the game's reader takes them: each needs an ID and a price
// that read whole and lie in their ranges (a price that does not read whole is 0, no price, and the
// quick shops then give their larger amount for it).
std::string feeNumbersProblem(const std::string& from, const std::string& text) {
    boost::property_tree::ptree document;
    try {
        kelno::readXml(text, document);
        document.get_child("data");
    } catch (const std::exception& error) {
        return "the fee file, " + from + ", does not read whole: " + error.what();
    }
    const std::vector<std::shared_ptr<kelno::pay::FeeItem>> items = kelno::pay::readFeeInfo(text)->getFeeItems();
    std::size_t position = 0;
    for (const auto& child : document.get_child("data")) {
        if (child.first != "feeinfo" || position >= items.size()) {
            continue;
        }
        const std::string problem = feeItemProblem(*items[position], child.second, position + 1);
        ++position;
        if (!problem.empty()) {
            return "the fee file, " + from + ", " + problem;
        }
    }
    return std::string();
}

// The fee file, found as the game finds it: the one of the application's package name (from the
// Info.plist beside the package), else the plain one, each in the package first and then beside
// it, an empty one counting as none. It sets every price, and a price picks what a purchase gives:
// it must be the one the build recorded in the package's digest list, and its prices must read.
std::string feeFileProblem(const GameFileView& files, const std::string& folder, const kelno::PackageDigests& digests) {
    const std::string applicationId =
        kelno::SysConfigApple::readPropertyList(folder + "/Info.plist")["CFBundleIdentifier"];
    const std::string plain = ResourcePackageCheck::FEE_FILE;
    for (const std::string& name : {"feedata_apple." + applicationId + ".xml", plain}) {
        const std::string text = files.text(name);
        if (text.empty()) {
            continue;
        }
        const std::string from = files.from(name);
        const std::string recorded = digests.find(name);
        if (recorded.empty()) {
            return "the fee file, " + from + ", is not in its digest list; it was not shipped with this package";
        }
        if (kelno::Sha256::hexOf(text) != recorded) {
            return "the fee file, " + from + ", does not match its digest list; it was changed or damaged";
        }
        return feeNumbersProblem(from, text);
    }
    if (!digests.find(plain).empty()) {
        return "the fee file " + plain + ", named in its digest list, is missing beside it";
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
    // A member listed under one name that a lookup of another name finds (its entry carries that
    // name's hash) would be read in that name's place, unseen by any check that goes by names.
    if (zp::checkNames(*package) > 0) {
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
    std::string problem = tableProblem(*package, digests);
    if (!problem.empty()) {
        return cannotOpen + problem;
    }
    // The fee file and the tables, read through the game's own file access.
    const std::filesystem::path located(path);
    const std::string folder = located.has_parent_path() ? located.parent_path().string() : ".";
    const GameFileView files(folder, located.filename().string());
    problem = feeFileProblem(files, folder, digests);
    // A table recorded anew (zpack add) is the packer's word that it is meant: it must still be there
    // and read whole, and its numbers are held to what the game can pay and grant.
    if (problem.empty()) {
        problem = ConfigLimits::problemWithTables([&files](const std::string& name) { return files.table(name); });
    }
    return problem.empty() ? problem : cannotOpen + problem;
}
