// Device and app identity: Info.plist, the fee file, the identifiers, boot time, network, JSON.
#include "ServicesFixture.h"

#include "kelno/core/Platform.h"
#include "kelno/core/SysConfigApple.h"
#include "kelno/core/ZpFileCache.h"

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>

using namespace testsupport;

namespace {

// While it lives, no regular file of the process grows past the limit: a write past it fails (EFBIG),
// as on a full disk.
class FileSizeLimit {
public:
    // SIGXFSZ is ignored first so a write past the limit fails with EFBIG instead of ending the
    // process. Only the soft limit is lowered, which leaves the hard limit high enough for the
    // destructor to raise it back.
    explicit FileSizeLimit(rlim_t bytes) : m_previousSignal(std::signal(SIGXFSZ, SIG_IGN)) {
        ::getrlimit(RLIMIT_FSIZE, &m_previous);
        rlimit limit = m_previous;
        limit.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    // The limit is restored before the old signal handler, so no write made in between can trigger
    // the signal's default action.
    ~FileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &m_previous);
        std::signal(SIGXFSZ, m_previousSignal);
    }
    // Not copyable, so only one object restores the saved limit and handler.
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit m_previous{};
    void (*m_previousSignal)(int);
};

// The comment and the <true/> between keys make init pair each key with its own following value.
// WeChatSecret must still be read after the boolean.
const char* const INFO_PLIST = R"(<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">
<plist version="1.0">
<dict>
    <key>CFBundleIdentifier</key>
    <string>com.kelno.towerdefense</string>
    <key>CFBundleVersion</key>
    <string>1.2.3</string>
    <!-- the share keys -->
    <key>WeChatOpenID</key>
    <string>wx-open</string>
    <key>UIStatusBarHidden</key>
    <true/>
    <key>WeChatSecret</key>
    <string>wx-secret</string>
    <key>AppDownloadURL</key>
    <string>http://example.invalid/app</string>
</dict>
</plist>
)";

// The appid argument is all that differs between files, so it shows which candidate file init
// picked. prjid "prj-7" and appname "Tower" are fixed.
std::string feeFile(const std::string& appId) {
    return "<data><appid>" + appId +
           "</appid><prjid>prj-7</prjid><appname>Tower</appname>"
           "<feeinfo><ID>1</ID><price>600</price></feeinfo></data>";
}

class Identity : public ServicesFixture {
protected:
    // A machine id written to a temp folder makes vendorIdentifier depend on a file the test
    // controls. TearDown points the platform back at the system path.
    void SetUp() override {
        ServicesFixture::SetUp();
        writeFile(machineId.file("machine-id"), "3d1219c7c4c5404aaa1f6d2a48adfda4\n");
        kelno::Platform::setMachineIdPath(machineId.file("machine-id"));
        bundleFile("Info.plist", INFO_PLIST);
    }
    void TearDown() override {
        kelno::Platform::setMachineIdPath("/etc/machine-id");
        ServicesFixture::TearDown();
    }
    TempDir machineId;
};

// Exposes the protected m_mobile so the JSON test can put a quote and a backslash into a field.
struct Fields : kelno::SysConfigApple {
    using kelno::SysConfigApple::m_mobile;
};

} // namespace

// Both a file named after the bundle identifier and the generic one exist; "app-specific" shows
// the specific name wins. imsi, channel and device type are fixed values, and isAppInstalled
// answers true even for an empty name.
TEST_F(Identity, InitFillsEveryFieldFromItsSource) {
    bundleFile("feedata_apple.com.kelno.towerdefense.xml", feeFile("app-specific"));
    bundleFile("feedata_apple.xml", feeFile("app-generic"));
    kelno::SysConfigApple config;
    config.init();
    EXPECT_EQ(config.getPackageName(), "com.kelno.towerdefense");
    EXPECT_EQ(config.getAppVersion(), "1.2.3");
    EXPECT_EQ(config.getWeChatOpenId(), "wx-open");
    EXPECT_EQ(config.getWeChatSecret(), "wx-secret");
    EXPECT_EQ(config.getAppDownloadUrl(), "http://example.invalid/app");
    EXPECT_EQ(config.getAppId(), "app-specific");
    EXPECT_EQ(config.getPrjId(), "prj-7");
    EXPECT_EQ(config.getAppName(), "Tower");
    EXPECT_EQ(config.getImsi(), "1000");
    EXPECT_EQ(config.getChannelId(), "0000");
    EXPECT_EQ(config.getDeviceType(), "IPhone");
    EXPECT_EQ(config.getMobile(), "");
    EXPECT_EQ(config.getMmAppId(), "");
    EXPECT_EQ(config.getReservedA() + config.getReservedB() + config.getReservedC(), "");
    EXPECT_EQ(config.getCyclePays(), 0);
    EXPECT_TRUE(config.isAppInstalled(""));
    EXPECT_TRUE(config.isAppInstalled("com.other.app"));
    const std::regex uuid("[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}");
    EXPECT_TRUE(std::regex_match(config.getImei(), uuid)) << config.getImei();
    // lsn is the decimal elfHash of the vendor identifier.
    EXPECT_EQ(config.getLsn(), std::to_string(kelno::SysConfig::elfHash(kelno::SysConfigApple::vendorIdentifier())));
}

// Once the package is added to ZpFileCache before init, its member wins over the loose file of the
// same name.
TEST_F(Identity, FeeFileComesFromThePackageFirstAndFallsBackToTheGenericName) {
    bundlePackage("001.zpk", {{"feedata_apple.xml", feeFile("packaged"), false}});
    bundleFile("feedata_apple.xml", feeFile("on-disk"));
    ZpFileCache::getInstance()->addPackage("001.zpk");
    kelno::SysConfigApple config;
    config.init();
    EXPECT_EQ(config.getAppId(), "packaged");
}

TEST_F(Identity, FeeFileWithoutDataOrThatDoesNotParseLeavesOnlyTheFeeFieldsEmpty) {
    for (const char* content : {"<other><appid>x</appid></other>", "<data><appid>broken", ""}) {
        bundleFile("feedata_apple.xml", content);
        kelno::SysConfigApple config;
        config.init();
        EXPECT_EQ(config.getAppId() + config.getPrjId() + config.getAppName(), "") << content;
        EXPECT_EQ(config.getPackageName(), "com.kelno.towerdefense") << content;
        EXPECT_EQ(config.getImsi(), "1000") << content;
    }
}

// Worked: "A" gives 65. "AB" gives 65*16+66 = 1106, since each byte shifts the sum left four bits
// and adds itself while the top bits are still zero.
TEST_F(Identity, LsnIsTheElfHashInDecimal) {
    EXPECT_EQ(kelno::SysConfig::elfHash(""), 0u);
    EXPECT_EQ(kelno::SysConfig::elfHash("A"), 65u);
    EXPECT_EQ(kelno::SysConfig::elfHash("AB"), 65u * 16 + 66);
    // Long enough for the top four bits to be folded back in many times (values computed apart from
    // this code, from the System V definition).
    EXPECT_EQ(kelno::SysConfig::elfHash("abcdefghij"), 180004458u);
    EXPECT_EQ(kelno::SysConfig::elfHash("6F1C3D52-8A4E-4B7F-9C21-3E5D7A9B0C14"), 30305076u);
    // Long texts keep the top four bits clear, so the decimal form is never negative.
    EXPECT_LT(kelno::SysConfig::elfHash(std::string(200, '\xFF')), 0x10000000u);
}

// Repeated calls return the same values. The advertising identifier follows the Documents path,
// and the vendor identifier follows the machine-id file.
TEST_F(Identity, IdentifiersStayTheSameAcrossRunsAndFollowTheirSources) {
    const std::string advertising = kelno::SysConfigApple::advertisingIdentifier();
    const std::string vendor = kelno::SysConfigApple::vendorIdentifier();
    EXPECT_EQ(kelno::SysConfigApple::advertisingIdentifier(), advertising);
    EXPECT_EQ(kelno::SysConfigApple::vendorIdentifier(), vendor);
    EXPECT_NE(advertising, vendor);

    // Another writable folder is another installation: a new advertising identifier.
    TempDir otherDocuments;
    kelno::Platform::setDocumentsPath(otherDocuments.path());
    EXPECT_NE(kelno::SysConfigApple::advertisingIdentifier(), advertising);
    EXPECT_EQ(kelno::SysConfigApple::vendorIdentifier(), vendor);
    // Another machine: a new vendor identifier.
    writeFile(machineId.file("machine-id"), "0123456789abcdef0123456789abcdef\n");
    EXPECT_NE(kelno::SysConfigApple::vendorIdentifier(), vendor);
}

// A write that fails (the disk full: here no file of the process may grow past 8 bytes) leaves the
// file as it was, never an empty or cut one; the run goes on with a fresh identifier, and a later run
// keeps one.
TEST_F(Identity, AnIdentifierThatCannotBeWrittenLeavesTheFileAsItWas) {
    // The identifier lives in a hidden file in Documents. The loop also checks that no ".tmp" file
    // is left beside it.
    const std::string path = documents.file(".kelno-advertising-id");
    const std::regex uuid("[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}");
    for (const char* before : {"", "damaged"}) {
        std::filesystem::remove(path);
        if (*before != '\0') {
            writeFile(path, before);
        }
        {
            // Under the 8-byte cap the 36-character identifier plus newline cannot be stored, yet
            // the call still returns a well-formed one.
            FileSizeLimit full(8);
            EXPECT_TRUE(std::regex_match(kelno::SysConfigApple::advertisingIdentifier(), uuid)) << before;
        }
        // Once the cap is lifted, the file exists only if it did before, and holds the same bytes.
        EXPECT_EQ(fileExists(path), *before != '\0') << before;
        if (*before != '\0') {
            EXPECT_EQ(readFile(path), before);
        }
        EXPECT_FALSE(fileExists(path + ".tmp")) << before;
    }
    // Without the cap, the next call stores a fresh identifier followed by "\n", and the call
    // after it reads the same one back.
    const std::string kept = kelno::SysConfigApple::advertisingIdentifier();
    EXPECT_EQ(readFile(path), kept + "\n");
    EXPECT_EQ(kelno::SysConfigApple::advertisingIdentifier(), kept);
}

// Keys come in a fixed order, with " : " inside each pair and no space after the commas. imsi
// "1000" and mmChannel "0000" are the fixed values init sets.
TEST_F(Identity, JsonCarriesEightPairsInOrder) {
    bundleFile("feedata_apple.xml", feeFile("app-1"));
    Fields config;
    config.init();
    const std::string expected = "{\"lsn\" : \"" + config.getLsn() +
                                 "\",\"imsi\" : \"1000\",\"mobile\" : \"\",\"lorpPrjId\" : \"prj-7\","
                                 "\"lorpAppId\" : \"app-1\",\"mmChannel\" : \"0000\",\"version\" : \"1.2.3\","
                                 "\"packageName\" : \"com.kelno.towerdefense\"}";
    EXPECT_EQ(config.toJson(), expected);
    // The quote and the backslash each get one escaping backslash in the output.
    config.m_mobile = "a\"b\\c";
    EXPECT_NE(config.toJson().find("\"mobile\" : \"a\\\"b\\\\c\""), std::string::npos) << config.toJson();
}

// /proc/uptime gives seconds; scaled by 1000, it must be within 2000 ms of getBootMillis.
TEST_F(Identity, BootMillisIsTheUptime) {
    kelno::SysConfigApple config;
    std::ifstream uptimeFile("/proc/uptime");
    double uptime = 0;
    uptimeFile >> uptime;
    const std::int64_t millis = config.getBootMillis();
    EXPECT_NEAR(static_cast<double>(millis), uptime * 1000.0, 2000.0);
}

TEST_F(Identity, NetworkAndMacComeFromTheInterfaces) {
    // Read independently from the kernel's view of the interfaces.
    bool anyUp = false;
    std::vector<std::string> macs;
    for (const auto& entry : std::filesystem::directory_iterator("/sys/class/net")) {
        const std::string name = entry.path().filename().string();
        std::ifstream flagsFile(entry.path() / "flags");
        std::ifstream addressFile(entry.path() / "address");
        unsigned flags = 0;
        flagsFile >> std::hex >> flags;
        std::string address;
        addressFile >> address;
        if ((flags & 0x8) != 0) { // loopback
            continue;
        }
        anyUp = anyUp || (flags & 0x1) != 0;
        for (char& c : address) {
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        }
        macs.push_back(address);
    }
    kelno::SysConfigApple config;
    // Network type is 2 when any non-loopback interface is up, otherwise 0.
    EXPECT_EQ(config.getNetworkType(), anyUp ? 2 : 0);
    const std::string mac = kelno::SysConfigApple::readMacAddress();
    // An empty MAC is allowed only when there is no non-loopback interface. Otherwise it must be
    // uppercase colon-separated hex and match one of them.
    if (mac.empty()) {
        EXPECT_TRUE(macs.empty());
    } else {
        EXPECT_TRUE(std::regex_match(mac, std::regex("([0-9A-F]{2}:){5}[0-9A-F]{2}"))) << mac;
        EXPECT_NE(std::find(macs.begin(), macs.end(), mac), macs.end()) << mac;
    }
}

TEST_F(Identity, CountryCodeComesFromTheLocale) {
    // LANG is saved for restoring. LC_ALL and LC_MESSAGES are unset because they take precedence
    // over LANG.
    const char* saved = std::getenv("LANG");
    const std::string savedLang = saved ? saved : "";
    unsetenv("LC_ALL");
    unsetenv("LC_MESSAGES");
    // The expected country is the part after "_", ending at "." or "@". "C.UTF-8" and "en" have
    // none, so they give an empty code.
    const std::pair<const char*, const char*> cases[] = {
        {"de_DE.UTF-8", "DE"}, {"zh_CN", "CN"}, {"C.UTF-8", ""}, {"en", ""}, {"sr_RS@latin", "RS"}};
    for (const auto& [lang, country] : cases) {
        setenv("LANG", lang, 1);
        EXPECT_EQ(kelno::SysConfigApple::localeCountryCode(), country) << lang;
    }
    // Puts LANG back as it was, or removes it if it was unset.
    if (saved) {
        setenv("LANG", savedLang.c_str(), 1);
    } else {
        unsetenv("LANG");
    }
}
