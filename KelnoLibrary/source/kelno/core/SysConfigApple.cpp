/*
 * Fills the identity fields on this platform. init reads the bundle's Info.plist first, then the
 * fee file, then derives the device identifiers and the locale's country. The advertising
 * identifier is a random UUID kept in a file of the documents folder. The vendor identifier is a
 * name-based SHA-1 UUID of the machine id, or a kept random UUID when there is no machine id, and
 * its ELF hash in decimal becomes the lsn. The network type and the MAC address come from the
 * interface list of getifaddrs.
 */
#include "kelno/core/SysConfigApple.h"

#include "kelno/core/BoundedParse.h"
#include "kelno/core/FileUtils.h"
#include "kelno/core/Log.h"
#include "kelno/core/Platform.h"
#include "kelno/core/TextUtils.h"

#include "platform/DurableFile.h"

#include <boost/property_tree/ptree.hpp>
#include <boost/property_tree/xml_parser.hpp>
#include <uuid/uuid.h>

#include <ifaddrs.h>
#include <linux/if_packet.h>
#include <net/if.h>
#include <sys/socket.h>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <sstream>

namespace kelno {

namespace {

// Name space of the vendor identifiers: one per machine, the same for every app of this maker.
const char* const VENDOR_NAMESPACE = "6f1c3d52-8a4e-4b7f-9c21-3e5d7a9b0c14";
const char* const ADVERTISING_ID_FILE = ".kelno-advertising-id";
const char* const VENDOR_ID_FILE = ".kelno-vendor-id";
// An identifier file holds one line of 36 characters; a larger file is no identifier.
constexpr std::size_t MAX_ID_FILE_BYTES = 4096;

// Only the first line is kept, with its blanks trimmed; a file that cannot be opened reads
// nothing, so the result is the empty string.
std::string firstLine(const std::string& path) {
    std::ifstream in(path);
    std::string line;
    std::getline(in, line);
    return trimBlanks(line);
}

bool isUuidText(const std::string& text) {
    uuid_t parsed;
    return text.size() == 36 && uuid_parse(text.c_str(), parsed) == 0;
}

std::string unparseUpper(const uuid_t uuid) {
    char text[37];
    uuid_unparse_upper(uuid, text);
    return text;
}

// A random UUID kept in a file of the writable folder, so it stays the same across runs.
std::string storedRandomUuid(const std::string& filename) {
    const std::string path = Platform::getDocumentsPath() + "/" + filename;
    std::string content, problem;
    const cocos2d::StoredFile stored = cocos2d::readWholeFile(path, content, problem, MAX_ID_FILE_BYTES);
    if (stored == cocos2d::StoredFile::Read) {
        // Only the first line counts, trimmed of its line end and of the blanks around it.
        const std::string line = trimBlanks(content.substr(0, content.find('\n')));
        if (isUuidText(line)) {
            return line;
        }
    }
    uuid_t uuid;
    uuid_generate_random(uuid);
    const std::string text = unparseUpper(uuid);
    if (stored == cocos2d::StoredFile::Unreadable) {
        // It may well hold the identifier: it is not written over, and the next run reads it again.
        log("Error: %s cannot be read (%s); an identifier of this run only is used", path.c_str(), problem.c_str());
        return text;
    }
    // Written whole and synced before it takes the old file's place: a full disk or a crash leaves
    // the old file as it was, never an empty one.
    if (!cocos2d::replaceFileDurably(path, text + "\n")) {
        log("Error: could not keep the identifier in %s (%s); the file is left as it was", path.c_str(),
            std::strerror(errno));
    }
    return text;
}

} // namespace

std::map<std::string, std::string> SysConfigApple::readPropertyList(const std::string& path) {
    std::map<std::string, std::string> values;
    boost::property_tree::ptree tree;
    try {
        readXmlFile(path, tree);
    } catch (const std::exception& error) {
        // The log line is written only when the file can be opened, so a missing property list
        // gives an empty map without a log line.
        std::ifstream probe(path);
        if (probe.good()) {
            log("Error: %s is not a property list (%s)", path.c_str(), error.what());
        }
        return values;
    }
    // Only the dictionary at the top of <plist> is read; a file without one gives an empty map.
    const auto dict = tree.get_child_optional("plist.dict");
    if (!dict) {
        return values;
    }
    // A dictionary is a flat run of <key> elements, each followed by its value element.
    std::string key;
    bool haveKey = false;
    for (const auto& child : *dict) {
        if (!isChildElement(child.first)) {
            continue;
        }
        if (child.first == "key") {
            key = child.second.data();
            haveKey = true;
            continue;
        }
        if (haveKey) {
            // A boolean is an empty element whose name is its value, so the name is stored: "true"
            // or "false".
            if (child.first == "true" || child.first == "false") {
                values[key] = child.first;
            } else if (child.second.empty()) {
                values[key] = child.second.data();
            }
            haveKey = false;
        }
    }
    return values;
}

void SysConfigApple::init() {
    if (m_initialised) {
        return;
    }
    SysConfig::init();
    // Keys that are missing read as empty strings through operator[].
    std::map<std::string, std::string> info = readPropertyList(Platform::getBundlePath() + "/Info.plist");
    m_packageName = info["CFBundleIdentifier"];
    m_weChatOpenId = info["WeChatOpenID"];
    m_weChatSecret = info["WeChatSecret"];
    m_appDownloadUrl = info["AppDownloadURL"];

    // This comes after Info.plist because the fee file's name is built from m_packageName.
    readFeeFile();

    m_imsi = "1000";
    m_imei = advertisingIdentifier();
    m_lsn = std::to_string(elfHash(vendorIdentifier()));
    m_mac = readMacAddress();

    m_channelId = "0000";
    m_version = info["CFBundleVersion"];
    m_deviceType = "IPhone";
    m_countryCode = localeCountryCode();
    m_initialised = true;
}

void SysConfigApple::readFeeFile() {
    FileUtils* files = FileUtils::getInstance();
    // The package's own fee file is tried first, then the shared one; an empty text means neither
    // gave anything.
    std::string text = files->getStringFromFile("feedata_apple." + m_packageName + ".xml");
    if (text.empty()) {
        text = files->getStringFromFile("feedata_apple.xml");
    }
    if (text.empty()) {
        return;
    }
    try {
        boost::property_tree::ptree tree;
        readXml(text, tree);
        const auto data = tree.get_child_optional("data");
        if (data) {
            m_appId = data->get<std::string>("appid", "");
            m_prjId = data->get<std::string>("prjid", "");
            m_appName = data->get<std::string>("appname", "");
        }
    } catch (const std::exception& error) {
        // On a parse failure the three ids end up empty, as they do when there is no fee file.
        log("Error: the fee file does not parse (%s)", error.what());
        m_appId.clear();
        m_prjId.clear();
        m_appName.clear();
    }
}

int SysConfigApple::getNetworkType() {
    struct ifaddrs* interfaces = nullptr;
    if (getifaddrs(&interfaces) != 0) {
        return 0;
    }
    int type = 0;
    for (struct ifaddrs* it = interfaces; it != nullptr; it = it->ifa_next) {
        if ((it->ifa_flags & IFF_UP) != 0 && (it->ifa_flags & IFF_LOOPBACK) == 0) {
            type = 2;
            break;
        }
    }
    freeifaddrs(interfaces);
    return type;
}

std::int64_t SysConfigApple::getBootMillis() {
    struct timespec now;
    if (clock_gettime(CLOCK_BOOTTIME, &now) != 0) {
        return 0;
    }
    // Seconds and nanoseconds become milliseconds: 5 s and 250000000 ns give 5250.
    return static_cast<std::int64_t>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

std::string SysConfigApple::readMacAddress() {
    struct ifaddrs* interfaces = nullptr;
    if (getifaddrs(&interfaces) != 0) {
        log("Error: getifaddrs error");
        return {};
    }
    std::string mac;
    // The mac.empty() test in the loop condition ends the walk at the first usable interface.
    for (struct ifaddrs* it = interfaces; it != nullptr && mac.empty(); it = it->ifa_next) {
        // Only link-layer (AF_PACKET) entries carry a hardware address, and loopback is skipped.
        if (it->ifa_addr == nullptr || it->ifa_addr->sa_family != AF_PACKET || (it->ifa_flags & IFF_LOOPBACK) != 0) {
            continue;
        }
        const auto* link = reinterpret_cast<const struct sockaddr_ll*>(it->ifa_addr);
        // Only 6-byte addresses are taken, the length that the format below prints.
        if (link->sll_halen != 6) {
            continue;
        }
        char text[18];
        std::snprintf(text, sizeof(text), "%02X:%02X:%02X:%02X:%02X:%02X", link->sll_addr[0], link->sll_addr[1],
                      link->sll_addr[2], link->sll_addr[3], link->sll_addr[4], link->sll_addr[5]);
        mac = text;
    }
    freeifaddrs(interfaces);
    if (mac.empty()) {
        log("Error: no network interface with a hardware address");
    }
    return mac;
}

std::string SysConfigApple::advertisingIdentifier() {
    return storedRandomUuid(ADVERTISING_ID_FILE);
}

std::string SysConfigApple::vendorIdentifier() {
    const std::string machineId = firstLine(Platform::getMachineIdPath());
    // Without a machine id the vendor identifier falls back to a kept random UUID of its own.
    if (machineId.empty()) {
        return storedRandomUuid(VENDOR_ID_FILE);
    }
    uuid_t nameSpace, uuid;
    uuid_parse(VENDOR_NAMESPACE, nameSpace);
    // A name-based SHA-1 UUID: the same machine id always gives the same identifier, so every app
    // using this name space on the machine gets the same value.
    uuid_generate_sha1(uuid, nameSpace, machineId.data(), machineId.size());
    return unparseUpper(uuid);
}

std::string SysConfigApple::localeCountryCode() {
    // The first variable that is set and not empty decides alone; later ones are not looked at,
    // even when it holds no country.
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(variable);
        if (value == nullptr || value[0] == 0) {
            continue;
        }
        // language[_COUNTRY][.encoding][@modifier]
        const std::string locale = value;
        const std::size_t underscore = locale.find('_');
        if (underscore == std::string::npos) {
            return {};
        }
        // With "en_US.UTF-8" the underscore is at 2 and the dot at 5, so 5 - 2 - 1 = 2 characters
        // are taken from 3: "US". Without a dot or @ the count is huge and substr stops at the
        // end.
        const std::string country =
            locale.substr(underscore + 1, locale.find_first_of(".@", underscore) - underscore - 1);
        // Anything but two upper-case letters, such as "es_419", gives the empty string.
        if (country.size() == 2 && std::isupper(static_cast<unsigned char>(country[0])) &&
            std::isupper(static_cast<unsigned char>(country[1]))) {
            return country;
        }
        return {};
    }
    return {};
}

} // namespace kelno
