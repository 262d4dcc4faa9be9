#include "RedeemReceipt.h"

#include "kelno/core/Log.h"

#include "platform/DurableFile.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace {

// A receipt file holds the price, a line break and the code: anything longer was not written here.
constexpr std::size_t MAX_RECEIPT_BYTES = 4096;

// FNV-1a of the code, as 8 hex digits.
std::string hashOf(const std::string& code) {
    std::uint32_t hash = 2166136261u;
    for (unsigned char c : code) {
        hash = (hash ^ c) * 16777619u;
    }
    char text[9];
    std::snprintf(text, sizeof text, "%08x", hash);
    return text;
}

const char* const SUFFIX = ".txt";

// A receipt file the game did not write goes aside under a name no receipt has, beside the copies
// kept before (never replacing one), with a log line.
void moveAsideWithLog(const std::string& path, const std::string& why) {
    const std::string aside = cocos2d::moveAside(path);
    kelno::logTag("Shop", "the redeem receipt %s does not read (%s); %s", path.c_str(), why.c_str(),
                  aside.empty() ? "it could not be moved aside" : ("it is kept as " + aside).c_str());
}

} // namespace

RedeemReceipt::RedeemReceipt(const std::string& code, int price) : m_id(hashOf(code)), m_code(code), m_price(price) {}

std::string RedeemReceipt::fileIn(const std::string& folder) const {
    return folder + FILE_PREFIX + m_id + SUFFIX;
}

bool RedeemReceipt::write(const std::string& folder) const {
    if (!cocos2d::replaceFileDurably(fileIn(folder), std::to_string(m_price) + "\n" + m_code)) {
        kelno::logTag("Shop", "cannot write the receipt of an accepted redeem code to %s", fileIn(folder).c_str());
        return false;
    }
    return true;
}

bool RedeemReceipt::isGrantable() const {
    return m_price >= 0;
}

void RedeemReceipt::keepAside(const std::string& folder) const {
    moveAsideWithLog(fileIn(folder), "its price " + std::to_string(m_price) + " is below 0, which no grant pays");
}

void RedeemReceipt::remove(const std::string& folder) const {
    // Through the folder the game holds, or not at all: a folder that is no longer the game's may hold
    // another game's receipt of the same code.
    cocos2d::removeFileDurably(fileIn(folder));
}

std::vector<RedeemReceipt> RedeemReceipt::readAll(const std::string& folder) {
    std::vector<RedeemReceipt> receipts;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind(FILE_PREFIX, 0) != 0 || name.size() < std::strlen(SUFFIX) ||
            name.compare(name.size() - std::strlen(SUFFIX), std::string::npos, SUFFIX) != 0) {
            continue;
        }
        std::string content;
        std::string problem;
        const cocos2d::StoredFile read =
            cocos2d::readWholeFile(entry.path().string(), content, problem, MAX_RECEIPT_BYTES);
        const std::size_t lineEnd = content.find('\n');
        char* end = nullptr;
        const long price = lineEnd == std::string::npos ? 0 : std::strtol(content.c_str(), &end, 10);
        if (read != cocos2d::StoredFile::Read || lineEnd == 0 || lineEnd == std::string::npos ||
            end != content.c_str() + lineEnd || price < -1000000 || price > 1000000) {
            moveAsideWithLog(entry.path().string(), problem.empty() ? "it is not a price and a code" : problem);
            continue;
        }
        RedeemReceipt receipt(content.substr(lineEnd + 1), static_cast<int>(price));
        if (name != FILE_PREFIX + receipt.m_id + SUFFIX) {
            moveAsideWithLog(entry.path().string(), "it is not named after its code");
            continue;
        }
        if (!receipt.isGrantable()) {
            receipt.keepAside(folder);
            continue;
        }
        receipts.push_back(receipt);
    }
    std::sort(receipts.begin(), receipts.end(),
              [](const RedeemReceipt& a, const RedeemReceipt& b) { return a.m_id < b.m_id; });
    return receipts;
}
