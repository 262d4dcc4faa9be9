#include "kelno/stats/AnalyticsSink.h"

#include "kelno/core/FileUtils.h"
#include "kelno/core/Log.h"
#include "kelno/core/ServiceClock.h"

#include "platform/DurableFile.h"
#include "platform/HeldFolder.h"

#include <nlohmann/json.hpp>

#include <cerrno>
#include <cstring>
#include <memory>
#include <mutex>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kelno {
namespace tj {

namespace {

using Json = nlohmann::ordered_json;

Sink& currentSink() {
    static Sink sink;
    return sink;
}

std::mutex s_instanceMutex;
std::unique_ptr<AnalyticsSink> s_instance;

// The analytics file in the folder open at folder, opened for appending, never through a link: the
// file of that name, or a new one when there is none. What is there and is not a plain file (a link,
// a folder) is not opened: refusal says what it is. -1 with refusal empty: it cannot be opened (errno).
// The file's size and number of names come back in status.
int openFile(int folder, std::string& refusal, struct stat& status) {
    // O_NONBLOCK: a pipe of that name fails at once instead of waiting for a reader.
    const int flags = O_WRONLY | O_APPEND | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC;
    const char* const name = AnalyticsSink::FILE_NAME;
    int fd = -1;
    for (int attempt = 0; attempt < 2 && fd < 0; ++attempt) {
        fd = ::openat(folder, name, flags);
        if (fd < 0 && errno == ENOENT) {
            // O_EXCL: made new here, or not at all (a link put there meanwhile is not followed).
            fd = ::openat(folder, name, flags | O_CREAT | O_EXCL, 0666);
            if (fd < 0 && errno == EEXIST) {
                continue;
            }
        }
        break;
    }
    if (fd < 0) {
        if (errno == ELOOP) {
            refusal = "it is a symbolic link";
        } else if (errno == EISDIR) {
            refusal = "it is a folder";
        } else if (errno == ENXIO) {
            refusal = "it is not a regular file";
        }
        return -1;
    }
    if (::fstat(fd, &status) != 0) {
        const int error = errno;
        ::close(fd);
        errno = error;
        return -1;
    }
    if (!S_ISREG(status.st_mode)) {
        refusal = "it is not a regular file";
        ::close(fd);
        return -1;
    }
    return fd;
}

} // namespace

// One report, built field by field in the order of the SDK's call: each field goes into the
// observer's record and, under its name, into the line.
class AnalyticsSink::Entry {
public:
    explicit Entry(const char* call) {
        record.call = call;
        line["call"] = call;
    }
    Entry& channel(const std::string& value) { return text(record.label, "channel", value); }
    Entry& time(long long millis) {
        line["time"] = millis;
        return *this;
    }
    Entry& user(const std::string& value) { return text(record.id, "user", value); }
    Entry& id(const std::string& value) { return text(record.id, "id", value); }
    Entry& item(const std::string& value) { return text(record.id, "item", value); }
    Entry& level(const std::string& value) { return text(record.id, "level", value); }
    // setLevel's level is a number.
    Entry& level(int value) { return number(record.amount, "level", value); }
    Entry& label(const std::string& value) { return text(record.label, "label", value); }
    Entry& amount(int value) { return number(record.amount, "amount", value); }
    Entry& price(double value) { return number(record.price, "price", value); }
    Entry& source(int value) { return number(record.source, "source", value); }
    Entry& cash(double value) { return number(record.cash, "cash", value); }
    Entry& coin(double value) { return number(record.coin, "coin", value); }
    Entry& attributes(const std::map<std::string, std::string>& value) {
        record.attributes = value;
        line["attributes"] = value;
        return *this;
    }
    Entry& counter(int value) { return number(record.counter, "counter", value); }

    // Texts of the game are UTF-8; anything else is written with replacement characters.
    std::string dump() const { return line.dump(-1, ' ', false, Json::error_handler_t::replace); }

    Record record;

private:
    Entry& text(std::string& field, const char* name, const std::string& value) {
        field = value;
        line[name] = value;
        return *this;
    }
    template <typename T>
    Entry& number(T& field, const char* name, T value) {
        field = value;
        line[name] = value;
        return *this;
    }

    Json line;
};

const char* const AnalyticsSink::FILE_NAME = "analytics.jsonl";

void setSink(Sink sink) {
    currentSink() = std::move(sink);
}

AnalyticsSink* AnalyticsSink::getInstance() {
    std::lock_guard<std::mutex> lock(s_instanceMutex);
    if (!s_instance) {
        s_instance.reset(new AnalyticsSink());
    }
    return s_instance.get();
}

void AnalyticsSink::destroyInstance() {
    std::lock_guard<std::mutex> lock(s_instanceMutex);
    s_instance.reset();
}

void AnalyticsSink::start(const std::string& appKey, const std::string& channel) {
    if (appKey.empty()) {
        return;
    }
    m_started = true;
    m_channel = channel;
    report(Entry("init").channel(channel).time(ServiceClock::wallMicros() / 1000));
}

void AnalyticsSink::signIn(const std::string& userId) {
    report(Entry("signIn").user(userId));
}

void AnalyticsSink::signOff() {
    report(Entry("signOff"));
}

void AnalyticsSink::setLevel(int level) {
    report(Entry("setLevel").level(level));
}

void AnalyticsSink::onPay(double cash, int source, double coin) {
    report(Entry("pay").cash(cash).source(source).coin(coin));
}

void AnalyticsSink::onPayItem(double cash, int source, const std::string& item, int amount, double price) {
    report(Entry("payItem").cash(cash).source(source).item(item).amount(amount).price(price));
}

void AnalyticsSink::onPurchase(const std::string& item, int amount, double price) {
    report(Entry("buy").item(item).amount(amount).price(price));
}

void AnalyticsSink::onUse(const std::string& item, int amount, double price) {
    report(Entry("use").item(item).amount(amount).price(price));
}

void AnalyticsSink::onReward(double coin, int source) {
    report(Entry("bonusCoins").coin(coin).source(source));
}

void AnalyticsSink::onRewardItem(const std::string& item, int amount, double price, int source) {
    report(Entry("bonus").item(item).amount(amount).price(price).source(source));
}

void AnalyticsSink::onBegin(const std::string& level) {
    report(Entry("startLevel").level(level));
}

void AnalyticsSink::onCompleted(const std::string& level) {
    report(Entry("finishLevel").level(level));
}

void AnalyticsSink::onFailed(const std::string& level) {
    report(Entry("failLevel").level(level));
}

void AnalyticsSink::onEvent(const std::string& id, const std::string& label) {
    report(Entry("event").id(id).label(label));
}

void AnalyticsSink::onEvent(const std::string& id, const std::map<std::string, std::string>& attributes) {
    report(Entry("event").id(id).attributes(attributes));
}

void AnalyticsSink::onEvent(const std::string& id, const std::map<std::string, std::string>& attributes, int counter) {
    report(Entry("event").id(id).attributes(attributes).counter(counter));
}

void AnalyticsSink::report(const Entry& entry) {
    if (currentSink()) {
        currentSink()(entry.record);
    }
    // An SDK that was never started keeps nothing.
    if (m_started) {
        append(entry.dump());
    }
}

void AnalyticsSink::append(const std::string& line) {
    if (m_refused || !cocos2d::HeldFolder::stillHeld()) {
        return;
    }
    const std::string path = FileUtils::getInstance()->getWritablePath() + FILE_NAME;
    const cocos2d::FolderOfFile folder(path);
    const int fd = folder.fd() < 0 ? -1 : openOwnFile(folder.fd(), path);
    if (fd < 0) {
        return;
    }
    if (!cocos2d::writeAll(fd, line + '\n')) {
        logTag("DataTJ", "the analytics file %s cannot be written (%s)", path.c_str(), std::strerror(errno));
    }
    ::close(fd);
}

int AnalyticsSink::openOwnFile(int folder, const std::string& path) {
    std::string refusal;
    struct stat status {};
    int fd = openFile(folder, refusal, status);
    if (fd >= 0 && status.st_size >= MAX_FILE_BYTES) {
        // A rename, which keeps the file's content whatever other names it has.
        ::close(fd);
        const std::string aside = std::string(FILE_NAME) + ".1";
        ::renameat(folder, FILE_NAME, folder, aside.c_str());
        fd = openFile(folder, refusal, status);
    }
    if (fd >= 0 && status.st_nlink > 1) {
        // Another name of the file (a backup of the folder made with cp -al) keeps it as it is: the
        // lines go on in a copy of the game's own.
        ::close(fd);
        fd = -1;
        if (cocos2d::keepOwnCopy(folder, FILE_NAME, MAX_FILE_BYTES)) {
            logTag("DataTJ",
                   "the analytics file %s has another name too (a hard link); its other name keeps the file as it "
                   "is, and the reports go on in a copy of the game's own",
                   path.c_str());
            fd = openFile(folder, refusal, status);
        }
        if (fd >= 0 && status.st_nlink > 1) {
            ::close(fd);
            fd = -1;
            errno = EMLINK;
        }
    }
    if (fd < 0) {
        if (!refusal.empty()) {
            // Writing there would add the events to another file; none is written in this run.
            m_refused = true;
            logTag("DataTJ", "the analytics file %s is not the game's own (%s); no statistics are written in this run",
                   path.c_str(), refusal.c_str());
        } else {
            logTag("DataTJ", "the analytics file %s cannot be written (%s)", path.c_str(), std::strerror(errno));
        }
    }
    return fd;
}

} // namespace tj
} // namespace kelno
