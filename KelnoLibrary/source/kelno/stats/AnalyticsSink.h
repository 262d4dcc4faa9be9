// The analytics SDK of this platform: a sink that appends one JSON line per report to
// "analytics.jsonl" in the writable folder once it has been started with an application key. The
// file is opened without following links, through the folder the process holds, and must be a plain
// file (or is made new); anything else there (a link, a folder) is left alone, and no report is
// written in that run. A file that also goes by another name (a backup of the folder made with
// cp -al) is first replaced by a copy of the game's own, so that the other name's file never changes.
// Each line holds the call's name and its arguments in the SDK's order. Started or not, every
// report is also handed to an observer, which tests install to see what was reported.
#pragma once

#include <functional>
#include <map>
#include <string>

namespace kelno {
namespace tj {

// One report as the SDK received it.
struct Record {
    std::string call;  // "init", "signIn", "signOff", "setLevel", "pay", "payItem", "buy", "use",
                       // "bonusCoins", "bonus", "startLevel", "finishLevel", "failLevel", "event"
    std::string id;    // event id, level, item or user id
    std::string label; // event label; the channel of "init"
    int amount = 0;    // item amount; the level of "setLevel"
    double price = 0;
    int source = 0;
    double cash = 0;
    double coin = 0;
    std::map<std::string, std::string> attributes;
    int counter = 0;
};
using Sink = std::function<void(const Record&)>;
// Installs the observer of every report; an empty function removes it.
void setSink(Sink sink);

class AnalyticsSink {
public:
    static AnalyticsSink* getInstance();
    // Forgets the started state (tests).
    static void destroyInstance();

    // The file's name in the writable folder, and the size past which it is moved aside to
    // FILE_NAME + ".1" (replacing an older one) so that it never grows without bound.
    static const char* const FILE_NAME;
    static constexpr long MAX_FILE_BYTES = 4L * 1024 * 1024;

    // The key itself is never written anywhere.
    void start(const std::string& appKey, const std::string& channel);
    bool isStarted() const { return m_started; }

    void signIn(const std::string& userId);
    void signOff();
    void setLevel(int level);
    void onPay(double cash, int source, double coin);
    void onPayItem(double cash, int source, const std::string& item, int amount, double price);
    void onPurchase(const std::string& item, int amount, double price);
    void onUse(const std::string& item, int amount, double price);
    void onReward(double coin, int source);
    void onRewardItem(const std::string& item, int amount, double price, int source);
    void onBegin(const std::string& level);
    void onCompleted(const std::string& level);
    void onFailed(const std::string& level);
    void onEvent(const std::string& id, const std::string& label);
    void onEvent(const std::string& id, const std::map<std::string, std::string>& attributes);
    void onEvent(const std::string& id, const std::map<std::string, std::string>& attributes, int counter);

private:
    class Entry;

    AnalyticsSink() = default;
    // Hands the record to the observer and, once started, writes its line.
    void report(const Entry& entry);
    void append(const std::string& line);
    // The file of that name in the folder open at folder, a plain file of one name opened for appending
    // (moved aside first when it is full); -1 with one log line when there is none.
    int openOwnFile(int folder, const std::string& path);

    bool m_started = false;
    // The file of that name was found not to be the game's own (a link, a folder): nothing more is
    // written in this run.
    bool m_refused = false;
    std::string m_channel;
};

} // namespace tj
} // namespace kelno
