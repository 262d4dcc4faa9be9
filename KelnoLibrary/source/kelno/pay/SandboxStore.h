// The platform's in-app store on this system: a sandbox that sells the products of the fee table
// (product id = package name + "." + the item's code). It answers product requests and payments
// a frame later on the main thread, like the real store, and asks the player in the game window
// whether to buy (bought, cancelled or failed); with a scripted answer it asks nobody, which is how
// headless runs and tests use it. Nothing is charged and no receipt exists.
//
// Like the real store it does not forget a payment: a purchased transaction stays on its list,
// written durably to "SandboxStore.txt" in the writable folder before anyone is told of it, until
// the app finishes it; at the next start the first observer of the payment queue is given every
// such transaction again. A payment it cannot write down is not taken: the purchase fails.
//
// Transaction ids are texts that no lost, damaged or replaced file can make the store give twice:
// the time of the payment and a random part ("1765636652123-9f3a2c1b4e5d6a7f"). Files of earlier
// versions, which numbered transactions from 1, still read: their numeric ids stay as they are.
#pragma once

#include <deque>
#include <set>
#include <string>
#include <vector>

namespace kelno {
namespace pay {

struct StoreProduct {
    std::string identifier;
    std::string localizedTitle;
    std::string localizedDescription;
    std::string description;
    std::string price; // yuan, "6.00"
};

struct StoreTransaction {
    enum class State { Purchasing, Purchased, Failed, Restored, Deferred };
    std::string id;
    State state = State::Purchasing;
    std::string productId;
    // What the app named the payment with (the payment's application user name), kept with the
    // transaction: it tells the app which of its purchases a transaction answers.
    std::string applicationUsername;
    // For a failed transaction: 2 when the player cancelled, else another code.
    int errorCode = 0;
};

// The answers to a products request, each with the id requestProducts gave the request.
class StoreProductsDelegate {
public:
    virtual void productsReceived(int requestId, const std::vector<StoreProduct>& products,
                                  const std::vector<std::string>& invalidIds) = 0;
    virtual void requestFailed(int requestId, const std::string& errorDescription) = 0;
    virtual void requestFinished(int requestId) = 0;

protected:
    ~StoreProductsDelegate() = default;
};

class StoreTransactionObserver {
public:
    virtual void transactionsUpdated(const std::vector<StoreTransaction>& transactions) = 0;

protected:
    ~StoreTransactionObserver() = default;
};

class SandboxStore {
public:
    // How the store answers a purchase: ask the player, or a scripted outcome.
    enum class Answer { Ask, Bought, Cancelled, Failed, NoProduct, RequestError };
    // "ask", "bought", "cancelled", "failed", "no_product", "request_error"; false for other text.
    static bool parseAnswer(const std::string& text, Answer& answer);
    static const char* answerName(Answer answer);

    // The error code of a cancelled payment, and of any other failure.
    static constexpr int ERROR_CANCELLED = 2;
    static constexpr int ERROR_FAILED = 0;

    // Made on first use, with the unfinished transactions its file holds.
    static SandboxStore* getInstance();
    // Drops every pending answer and the settings; the file stays (a stop of the process).
    static void destroyInstance();

    static constexpr const char* FILE_NAME = "SandboxStore.txt";

    // The answer of every purchase without a queued one (Bought until set).
    void setDefaultAnswer(Answer answer) { m_defaultAnswer = answer; }
    Answer getDefaultAnswer() const { return m_defaultAnswer; }
    // Answers for the next purchases, in order, ahead of the default.
    void queueAnswer(Answer answer) { m_queued.push_back(answer); }

    // Adding an observer twice keeps one. The first observer is given, in the next frame, the
    // purchased transactions an earlier run left unfinished.
    void addTransactionObserver(StoreTransactionObserver* observer);
    void removeTransactionObserver(StoreTransactionObserver* observer);
    // Answers the request's id; the delegate's answers carry it.
    int requestProducts(const std::set<std::string>& ids, StoreProductsDelegate* delegate);
    // A payment for the product; its transaction keeps the application user name.
    void addPayment(const StoreProduct& product, const std::string& applicationUsername = std::string());
    void finishTransaction(const std::string& transactionId);

    // Delivers the last purchased transaction again, as the store does for one it thinks
    // unfinished.
    void redeliverLastPurchase();
    // What was asked of the store so far (product ids of requests).
    const std::vector<std::string>& getRequestedIds() const { return m_requestedIds; }
    // Transactions delivered but not finished.
    std::vector<std::string> getUnfinishedIds() const;
    bool isUnfinished(const std::string& transactionId) const;
    // A new transaction id: the time in milliseconds and 64 random bits, "-" between them.
    static std::string newTransactionId();
    // Whether a word of the store's file is a transaction id: a new one, or an earlier version's
    // number.
    static bool isTransactionId(const std::string& word);
    // The product the store sells under an id; false when it has none.
    bool findProduct(const std::string& id, StoreProduct& product) const;

private:
    SandboxStore() = default;
    std::string filePath() const;
    void load();
    // Writes the purchased transactions not yet finished; false (and a log line) when the file could
    // not be written, or is one this run leaves as it is.
    bool save() const;
    Answer takeAnswer();
    void deliver(const StoreTransaction& transaction);
    void settle(const std::string& transactionId, Answer answer);
    void askPlayer(const StoreProduct& product, const std::string& transactionId);

    Answer m_defaultAnswer = Answer::Bought;
    std::deque<Answer> m_queued;
    // The answer chosen when the product was requested, for the payment that follows.
    std::deque<Answer> m_pendingPayments;
    std::vector<StoreTransactionObserver*> m_observers;
    std::vector<StoreTransaction> m_unfinished;
    // Read from the file at start: given to the first observer.
    std::vector<StoreTransaction> m_fromEarlierRun;
    StoreTransaction m_lastPurchase;
    int m_nextRequestId = 1;
    // The file is there but was not read (it cannot be read, or it is too large and could not be
    // moved aside): it may hold purchases, so nothing is written over it in this run.
    bool m_leavesFile = false;
    std::vector<std::string> m_requestedIds;
};

} // namespace pay
} // namespace kelno
