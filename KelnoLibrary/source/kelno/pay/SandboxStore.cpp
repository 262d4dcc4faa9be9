/*
 * Implements the sandbox store as one process-wide instance that loads its unfinished purchases
 * from a text file in the writable folder when it is first asked for. A purchase runs in three
 * steps: requestProducts takes the next answer and parks it for the payment, addPayment lists a
 * Purchasing transaction and a frame later either opens the player's panel or settles it at once,
 * and settle turns it into Purchased or Failed, saving before any observer hears of a purchase.
 * finishTransaction drops a transaction and rewrites the file. Every deferred step looks the store
 * up again when it runs, so a destroyed store answers nothing.
 */
#include "kelno/pay/SandboxStore.h"

#include "kelno/core/FileUtils.h"
#include "kelno/core/KillPoint.h"
#include "kelno/core/Log.h"
#include "kelno/core/SysConfig.h"
#include "kelno/pay/PayManagerImplApple.h"
#include "kelno/view/OverlayView.h"
#include "kelno/view/ViewHost.h"

#include "base/PercentEscape.h"
#include "cocos2d.h"
#include "platform/DurableFile.h"
#include "platform/HeldFolder.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <random>
#include <sstream>

USING_NS_CC;

namespace kelno {
namespace pay {

namespace {

// getInstance fills it and destroyInstance empties it; each deferred call reads it again when it
// runs rather than keeping a pointer.
std::unique_ptr<SandboxStore> s_instance;

// The store answers on the main thread after the current frame's work, never inside the call.
void later(std::function<void()> function) {
    Director::getInstance()->getScheduler()->performFunctionInCocosThread(function);
}

struct AnswerName {
    SandboxStore::Answer answer;
    const char* name;
};

// A store file larger than this was not written by the store: it is set aside, not read.
constexpr std::size_t MAX_FILE_BYTES = 1 << 20;

// Longer words of the store's file were not written by it.
constexpr std::size_t MAX_ID_BYTES = 64;

// Letters, digits and "-": a transaction id holds no blank (the file's separator) and no ","
// (the game keeps the ids it granted in a list separated by commas).
bool isIdCharacter(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '-';
}

// One table serves both directions: parseAnswer maps a word to its Answer and answerName maps
// back; an Answer left out of it would name as the empty string.
const AnswerName ANSWER_NAMES[] = {
    {SandboxStore::Answer::Ask, "ask"},
    {SandboxStore::Answer::Bought, "bought"},
    {SandboxStore::Answer::Cancelled, "cancelled"},
    {SandboxStore::Answer::Failed, "failed"},
    {SandboxStore::Answer::NoProduct, "no_product"},
    {SandboxStore::Answer::RequestError, "request_error"},
};

} // namespace

bool SandboxStore::parseAnswer(const std::string& text, Answer& answer) {
    for (const AnswerName& entry : ANSWER_NAMES) {
        // The match is exact and case-sensitive: "Bought" or " bought" gives false and leaves
        // answer untouched.
        if (text == entry.name) {
            answer = entry.answer;
            return true;
        }
    }
    return false;
}

const char* SandboxStore::answerName(Answer answer) {
    for (const AnswerName& entry : ANSWER_NAMES) {
        if (entry.answer == answer) {
            return entry.name;
        }
    }
    return "";
}

std::string SandboxStore::newTransactionId() {
    // Seeded once from the system's random source: two stores started in the same millisecond still
    // part ways.
    static std::mt19937_64 generator(std::random_device{}() ^
                                     (static_cast<std::uint64_t>(std::random_device{}()) << 32));
    // Wall-clock milliseconds form the first part; the random part keeps two payments of the same
    // millisecond apart.
    const long long millis =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
            .count();
    char id[48];
    // %016llx pads the random part to 16 hex digits, so a draw of 0x1f gives 000000000000001f; a
    // 13-digit time, the dash and these fit well inside 48 bytes.
    std::snprintf(id, sizeof(id), "%lld-%016llx", millis, static_cast<unsigned long long>(generator()));
    return id;
}

bool SandboxStore::isTransactionId(const std::string& word) {
    // A leading "-" is refused, so neither a bare random part nor a negative number passes; an old
    // id such as "17" passes, as does a new one of digits, one dash and hex digits.
    return !word.empty() && word.size() <= MAX_ID_BYTES && word[0] != '-' &&
           std::all_of(word.begin(), word.end(), isIdCharacter);
}

SandboxStore* SandboxStore::getInstance() {
    if (!s_instance) {
        // load runs only here, on creation, so the file is read once per instance; after
        // destroyInstance the next call reads it again.
        s_instance.reset(new SandboxStore());
        s_instance->load();
    }
    return s_instance.get();
}

std::string SandboxStore::filePath() const {
    return FileUtils::getInstance()->getWritablePath() + FILE_NAME;
}

void SandboxStore::load() {
    const std::string path = filePath();
    std::string content;
    std::string problem;
    // An absent file means nothing is owed; the other outcomes decide whether this run may write
    // the file at all.
    switch (cocos2d::readWholeFile(path, content, problem, MAX_FILE_BYTES)) {
    case cocos2d::StoredFile::Absent:
        return;
    case cocos2d::StoredFile::Unreadable:
        // It may hold purchases the player paid for: the next start that can read it delivers them.
        m_leavesFile = true;
        logTag("SandboxStore",
               "%s cannot be read (%s); its purchases are not delivered in this run and nothing is "
               "written over it",
               path.c_str(), problem.c_str());
        return;
    case cocos2d::StoredFile::TooLarge: {
        const std::string aside = cocos2d::moveAside(path);
        // Once moved aside the path is free, so later saves may write a fresh file; if the move
        // failed the large file stays where it is and is left alone.
        m_leavesFile = aside.empty();
        logTag("SandboxStore", "%s holds %s, more than the store ever writes; it is not read and %s", path.c_str(),
               problem.c_str(),
               aside.empty() ? "could not be moved aside, so nothing is written over it"
                             : ("is kept as " + aside).c_str());
        return;
    }
    case cocos2d::StoredFile::Read:
        break;
    }
    std::istringstream lines(content);
    std::string line;
    int number = 0;
    int skipped = 0;
    // Each line reads "purchased <id> <product> <name>", the last two percent-escaped so blanks
    // inside them cannot split the line; blank lines and lines starting with "#", such as the
    // first line save writes, are passed over.
    while (std::getline(lines, line)) {
        ++number;
        std::istringstream words(line);
        std::string kind;
        if (!(words >> kind) || kind[0] == '#') {
            continue;
        }
        std::string id;
        std::string product;
        std::string name;
        std::string extra;
        // A missing word stays empty, which the checks below rely on: a fifth word fills extra and
        // rejects the line, and a missing product rejects it too.
        words >> id >> product >> name >> extra;
        StoreTransaction transaction;
        // A "next" line is neither kept nor counted as skipped; since save writes only purchased
        // lines, it disappears at the next save.
        if (kind == "next" && !id.empty() && product.empty()) {
            // The counter of earlier versions, whose ids were numbers: new ids need none.
        } else if (kind == "purchased" && isTransactionId(id) && !product.empty() && extra.empty() &&
                   !isUnfinished(id) && cocos2d::percentUnescape(product, transaction.productId) &&
                   cocos2d::percentUnescape(name, transaction.applicationUsername)) {
            // Having passed the isUnfinished check, the id is new to this read, so a repeated line
            // for the same id is skipped rather than delivered twice.
            transaction.id = id;
            transaction.state = StoreTransaction::State::Purchased;
            m_unfinished.push_back(transaction);
            // Kept in both lists: m_unfinished is what the file must go on holding,
            // m_fromEarlierRun what the first observer is to be handed.
            m_fromEarlierRun.push_back(transaction);
        } else {
            logTag("SandboxStore", "%s: line %d does not read and is skipped", path.c_str(), number);
            ++skipped;
        }
    }
    if (skipped > 0) {
        // The file as it was is kept; the store's own then holds only what it reads, so that the next
        // save does not drop the damaged lines unseen and the next start does not copy them again.
        const std::string kept = cocos2d::keepCopyAside(path, content);
        logTag("SandboxStore", "%s as read is kept as %s", path.c_str(),
               kept.empty() ? "(no copy could be made)" : kept.c_str());
        if (!kept.empty()) {
            // Without a copy nothing is rewritten at this step, so the unread lines are still on
            // the file.
            save();
        }
    }
}

bool SandboxStore::save() const {
    if (m_leavesFile) {
        logTag("SandboxStore", "%s was not read at start; nothing is written over it in this run", filePath().c_str());
        return false;
    }
    // Only Purchased transactions are written: a Purchasing or Failed one was never paid and owes
    // nothing at the next start.
    std::string text = "# The sandbox store's purchased transactions that the app has not finished.\n";
    for (const StoreTransaction& transaction : m_unfinished) {
        if (transaction.state == StoreTransaction::State::Purchased) {
            text += "purchased " + transaction.id + " " + cocos2d::percentEscape(transaction.productId) + " " +
                    cocos2d::percentEscape(transaction.applicationUsername) + "\n";
        }
    }
    // The whole file is replaced from m_unfinished each time, so a finished transaction leaves it
    // simply by not being written.
    if (!cocos2d::replaceFileDurably(filePath(), text)) {
        logTag("SandboxStore", "cannot write %s (%s)", filePath().c_str(), std::strerror(errno));
        return false;
    }
    return true;
}

void SandboxStore::destroyInstance() {
    s_instance.reset();
}

void SandboxStore::addTransactionObserver(StoreTransactionObserver* observer) {
    // One entry per observer, so deliver never tells the same observer twice.
    if (std::find(m_observers.begin(), m_observers.end(), observer) == m_observers.end()) {
        m_observers.push_back(observer);
    }
    if (m_fromEarlierRun.empty()) {
        return;
    }
    std::vector<StoreTransaction> again;
    // Swapped out at the first call that finds it non-empty, so the earlier run's transactions are
    // scheduled only once; they reach every observer registered when the next frame runs, not only
    // the one added here.
    again.swap(m_fromEarlierRun);
    later([again]() {
        for (const StoreTransaction& transaction : again) {
            SandboxStore* store = s_instance.get();
            // Only while the app has not finished it meanwhile.
            if (store != nullptr && store->isUnfinished(transaction.id)) {
                store->deliver(transaction);
            }
        }
    });
}

bool SandboxStore::isUnfinished(const std::string& transactionId) const {
    return std::any_of(m_unfinished.begin(), m_unfinished.end(),
                       [transactionId](const StoreTransaction& t) { return t.id == transactionId; });
}

void SandboxStore::removeTransactionObserver(StoreTransactionObserver* observer) {
    // Removes every entry of the observer; an observer that was never added changes nothing.
    m_observers.erase(std::remove(m_observers.begin(), m_observers.end(), observer), m_observers.end());
}

SandboxStore::Answer SandboxStore::takeAnswer() {
    // Queued answers come first, in order, and the default after them: with Cancelled then Failed
    // queued and Bought as default, three calls answer Cancelled, Failed, Bought.
    if (m_queued.empty()) {
        return m_defaultAnswer;
    }
    const Answer answer = m_queued.front();
    m_queued.pop_front();
    return answer;
}

bool SandboxStore::findProduct(const std::string& id, StoreProduct& product) const {
    // Products come from the pay manager's default fee table, so a store asked before any table is
    // loaded sells nothing.
    std::shared_ptr<FeeInfo> fees = PayManagerImplApple::getInstance()->getDefaultFeeInfo();
    if (!fees) {
        return false;
    }
    const std::string prefix = SysConfig::getInstance()->getPackageName() + ".";
    for (const std::shared_ptr<FeeItem>& item : fees->getFeeItems()) {
        // An item with an empty code is passed over, so the bare package name followed by "."
        // never matches.
        if (item->getCode().empty() || prefix + item->getCode() != id) {
            continue;
        }
        char price[32];
        // Fen to yuan: 600 gives "6.00", 1999 gives "19.99".
        std::snprintf(price, sizeof(price), "%d.%02d", item->getPrice() / 100, item->getPrice() % 100);
        product.identifier = id;
        product.localizedTitle = item->getDesc();
        product.localizedDescription = item->getDesc();
        product.description = item->getDesc();
        product.price = price;
        return true;
    }
    return false;
}

int SandboxStore::requestProducts(const std::set<std::string>& ids, StoreProductsDelegate* delegate) {
    // Ids start at 1 and count up for each store instance; a new instance starts over.
    const int requestId = m_nextRequestId++;
    // Every requested id is recorded, in the set's sorted order, whether the store sells it or
    // not.
    m_requestedIds.insert(m_requestedIds.end(), ids.begin(), ids.end());
    // One answer is taken per request, not per product: it decides this request and, parked below,
    // the payment that follows.
    const Answer answer = takeAnswer();
    std::vector<StoreProduct> products;
    std::vector<std::string> invalid;
    for (const std::string& id : ids) {
        StoreProduct product;
        // NoProduct makes every id invalid, known or not.
        if (answer != Answer::NoProduct && findProduct(id, product)) {
            products.push_back(product);
        } else {
            invalid.push_back(id);
        }
    }
    // Only a request that yields a product parks its answer; a request error or an empty result
    // uses up the answer without parking one, so the next payment falls back to the default.
    if (answer != Answer::RequestError && !products.empty()) {
        m_pendingPayments.push_back(answer);
    }
    later([answer, products, invalid, delegate, requestId]() {
        if (answer == Answer::RequestError) {
            delegate->requestFailed(requestId, "The sandbox store cannot be reached.");
        } else {
            delegate->productsReceived(requestId, products, invalid);
        }
        // requestFinished follows in both cases, as the last call for the request.
        delegate->requestFinished(requestId);
    });
    return requestId;
}

void SandboxStore::addPayment(const StoreProduct& product, const std::string& applicationUsername) {
    StoreTransaction transaction;
    transaction.id = newTransactionId();
    transaction.productId = product.identifier;
    transaction.applicationUsername = applicationUsername;
    // Listed as Purchasing from the start so that settle can find it by id; save does not write it
    // until it is Purchased.
    transaction.state = StoreTransaction::State::Purchasing;
    m_unfinished.push_back(transaction);
    Answer answer = m_defaultAnswer;
    // Parked answers are used first in, first out; a payment with no product request before it
    // gets the default, never a queued answer.
    if (!m_pendingPayments.empty()) {
        answer = m_pendingPayments.front();
        m_pendingPayments.pop_front();
    }
    const std::string id = transaction.id;
    if (!cocos2d::HeldFolder::stillHeld()) {
        // Nothing of this run can be written down any more: the payment is not taken, and nobody is
        // asked for it.
        logTag("SandboxStore",
               "transaction %s for %s: the writable folder is no longer the one this game holds, so the "
               "payment is not taken; the purchase fails and nothing is charged",
               id.c_str(), product.identifier.c_str());
        answer = Answer::Failed;
    }
    // Observers first hear the transaction as Purchasing, then its outcome from settle, which
    // after the panel may come frames later.
    later([transaction, answer, product, id]() {
        SandboxStore* store = s_instance.get();
        if (store == nullptr) {
            return;
        }
        store->deliver(transaction);
        if (answer == Answer::Ask) {
            store->askPlayer(product, id);
        } else {
            store->settle(id, answer);
        }
    });
}

void SandboxStore::settle(const std::string& transactionId, Answer answer) {
    // An id the app has finished, or one whose save failed, is no longer listed, and such a call
    // does nothing.
    auto found = std::find_if(m_unfinished.begin(), m_unfinished.end(),
                              [transactionId](const StoreTransaction& t) { return t.id == transactionId; });
    if (found == m_unfinished.end()) {
        return;
    }
    StoreTransaction transaction = *found;
    // Ask counts as bought here; the panel passes the player's own choice, never Ask.
    if (answer == Answer::Bought || answer == Answer::Ask) {
        transaction.state = StoreTransaction::State::Purchased;
        *found = transaction;
        // The payment is on record before anyone hears of it; one the store cannot record it does not
        // take, as a store that cannot complete a payment fails it.
        if (!save()) {
            // Removed before it is delivered as failed, so it is neither on the file nor reported
            // as unfinished.
            m_unfinished.erase(found);
            transaction.state = StoreTransaction::State::Failed;
            transaction.errorCode = ERROR_FAILED;
            logTag("SandboxStore",
                   "transaction %s for %s: the payment cannot be recorded, so it is not taken; the "
                   "purchase fails and nothing is charged",
                   transaction.id.c_str(), transaction.productId.c_str());
            deliver(transaction);
            return;
        }
        // Only a purchase that reached the file becomes the one redeliverLastPurchase repeats.
        m_lastPurchase = transaction;
    } else {
        // Any answer other than Bought, Ask or Cancelled, such as a default of NoProduct or
        // RequestError, fails with ERROR_FAILED; the failed transaction stays listed, though never
        // written, until the app finishes it.
        transaction.state = StoreTransaction::State::Failed;
        transaction.errorCode = answer == Answer::Cancelled ? ERROR_CANCELLED : ERROR_FAILED;
        *found = transaction;
    }
    logTag("SandboxStore", "transaction %s for %s: %s", transaction.id.c_str(), transaction.productId.c_str(),
           answerName(answer));
    if (transaction.state == StoreTransaction::State::Purchased) {
        // The player has paid; the game has not heard of it yet.
        passKillPoint("store-bought");
    }
    deliver(transaction);
}

void SandboxStore::deliver(const StoreTransaction& transaction) {
    // A copy: an observer may change the list while it is told.
    const std::vector<StoreTransactionObserver*> observers = m_observers;
    for (StoreTransactionObserver* observer : observers) {
        // One transaction per call, in a list of one.
        observer->transactionsUpdated({transaction});
    }
}

void SandboxStore::finishTransaction(const std::string& transactionId) {
    // remove_if moves the matching entries to the tail, where their states are checked before
    // erase drops them.
    auto finished = std::remove_if(m_unfinished.begin(), m_unfinished.end(),
                                   [&transactionId](const StoreTransaction& t) { return t.id == transactionId; });
    const bool purchased = std::any_of(finished, m_unfinished.end(), [](const StoreTransaction& t) {
        return t.state == StoreTransaction::State::Purchased;
    });
    m_unfinished.erase(finished, m_unfinished.end());
    // Only finishing a Purchased transaction changes the file; finishing a failed one or an
    // unknown id writes nothing.
    if (purchased && !save()) {
        logTag("SandboxStore",
               "transaction %s is finished in this run but stays on the file: the next start "
               "delivers it again",
               transactionId.c_str());
    }
}

std::vector<std::string> SandboxStore::getUnfinishedIds() const {
    std::vector<std::string> ids;
    // Purchasing and Failed transactions are included too, in the order they were listed.
    for (const StoreTransaction& transaction : m_unfinished) {
        ids.push_back(transaction.id);
    }
    return ids;
}

void SandboxStore::redeliverLastPurchase() {
    // Empty until a purchase of this instance has been saved, so nothing is delivered before the
    // first one.
    if (m_lastPurchase.id.empty()) {
        return;
    }
    StoreTransaction again = m_lastPurchase;
    // A purchase the app has already finished is listed and saved again, so the file owes it once
    // more.
    if (!isUnfinished(again.id)) {
        m_unfinished.push_back(again);
        save();
    }
    // Deferred like every store answer, and dropped if the store is gone by then.
    later([again]() {
        if (SandboxStore* store = s_instance.get()) {
            store->deliver(again);
        }
    });
}

void SandboxStore::askPlayer(const StoreProduct& product, const std::string& transactionId) {
    const Size screen = view::ViewHost::getScreenSize();
    const Vec2 scale = view::ViewHost::designScale();
    // The panel is 560 by 300 design units divided by the design scale; with a scale of 2 it is
    // 280 by 150, centred on the screen.
    const float width = 560 / scale.x;
    const float height = 300 / scale.y;
    const Rect frame((screen.width - width) / 2, (screen.height - height) / 2, width, height);
    view::OverlayView* panel = view::OverlayView::create("store", "sandbox", frame, Color4B(28, 36, 52, 240), true);
    panel->addText("Sandbox store", 26 / scale.y, Vec2(width / 2, height * 0.14f), Color3B(255, 220, 120));
    panel->addText(product.localizedTitle, 24 / scale.y, Vec2(width / 2, height * 0.34f));
    panel->addText("¥" + product.price + "  (nothing is charged)", 20 / scale.y, Vec2(width / 2, height * 0.5f));
    const float buttonWidth = width * 0.26f;
    const float buttonHeight = height * 0.2f;
    const float top = height * 0.68f;
    struct Choice {
        const char* name;
        const char* title;
        Answer answer;
    };
    const Choice choices[] = {
        {"buy", "Buy", Answer::Bought}, {"cancel", "Cancel", Answer::Cancelled}, {"fail", "Fail", Answer::Failed}};
    for (int i = 0; i < 3; ++i) {
        const Choice choice = choices[i];
        // Buttons 0.26 wide with 0.05 gaps from a 0.06 margin end at 0.06 + 3 × 0.26 + 2 × 0.05 =
        // 0.94 of the width, leaving the same 0.06 margin on the right.
        const Rect area(width * 0.06f + i * (buttonWidth + width * 0.05f), top, buttonWidth, buttonHeight);
        // Each button dismisses the panel and settles with its own answer; settle ignores an id
        // that is no longer listed.
        panel->addButton(choice.name, choice.title, area, [panel, transactionId, choice]() {
            panel->dismiss();
            if (SandboxStore* store = s_instance.get()) {
                store->settle(transactionId, choice.answer);
            }
        });
    }
    view::ViewHost::addView(panel, 50);
}

} // namespace pay
} // namespace kelno
