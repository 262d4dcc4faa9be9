#include "kelno/pay/SandboxStore.h"

#include "kelno/core/KillPoint.h"
#include "kelno/core/Log.h"
#include "kelno/core/SysConfig.h"
#include "kelno/pay/PayManagerImplApple.h"
#include "kelno/view/OverlayView.h"
#include "kelno/view/ViewHost.h"

#include "cocos2d.h"

#include <algorithm>
#include <cstdio>
#include <memory>

USING_NS_CC;

namespace kelno {
namespace pay {

namespace {

std::unique_ptr<SandboxStore> s_instance;

// The store answers on the main thread after the current frame's work, never inside the call.
void later(std::function<void()> function) {
    Director::getInstance()->getScheduler()->performFunctionInCocosThread(function);
}

struct AnswerName {
    SandboxStore::Answer answer;
    const char* name;
};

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

SandboxStore* SandboxStore::getInstance() {
    if (!s_instance) {
        s_instance.reset(new SandboxStore());
    }
    return s_instance.get();
}

void SandboxStore::destroyInstance() {
    s_instance.reset();
}

void SandboxStore::addTransactionObserver(StoreTransactionObserver* observer) {
    if (std::find(m_observers.begin(), m_observers.end(), observer) == m_observers.end()) {
        m_observers.push_back(observer);
    }
}

void SandboxStore::removeTransactionObserver(StoreTransactionObserver* observer) {
    m_observers.erase(std::remove(m_observers.begin(), m_observers.end(), observer), m_observers.end());
}

SandboxStore::Answer SandboxStore::takeAnswer() {
    if (m_queued.empty()) {
        return m_defaultAnswer;
    }
    const Answer answer = m_queued.front();
    m_queued.pop_front();
    return answer;
}

bool SandboxStore::findProduct(const std::string& id, StoreProduct& product) const {
    std::shared_ptr<FeeInfo> fees = PayManagerImplApple::getInstance()->getDefaultFeeInfo();
    if (!fees) {
        return false;
    }
    const std::string prefix = SysConfig::getInstance()->getPackageName() + ".";
    for (const std::shared_ptr<FeeItem>& item : fees->getFeeItems()) {
        if (item->getCode().empty() || prefix + item->getCode() != id) {
            continue;
        }
        char price[32];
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
    const int requestId = m_nextRequestId++;
    m_requestedIds.insert(m_requestedIds.end(), ids.begin(), ids.end());
    const Answer answer = takeAnswer();
    std::vector<StoreProduct> products;
    std::vector<std::string> invalid;
    for (const std::string& id : ids) {
        StoreProduct product;
        if (answer != Answer::NoProduct && findProduct(id, product)) {
            products.push_back(product);
        } else {
            invalid.push_back(id);
        }
    }
    if (answer != Answer::RequestError && !products.empty()) {
        m_pendingPayments.push_back(answer);
    }
    later([answer, products, invalid, delegate, requestId]() {
        if (answer == Answer::RequestError) {
            delegate->requestFailed(requestId, "The sandbox store cannot be reached.");
        } else {
            delegate->productsReceived(requestId, products, invalid);
        }
        delegate->requestFinished(requestId);
    });
    return requestId;
}

void SandboxStore::addPayment(const StoreProduct& product, const std::string& applicationUsername) {
    StoreTransaction transaction;
    transaction.id = m_nextTransactionId++;
    transaction.productId = product.identifier;
    transaction.applicationUsername = applicationUsername;
    transaction.state = StoreTransaction::State::Purchasing;
    m_unfinished.push_back(transaction);
    Answer answer = m_defaultAnswer;
    if (!m_pendingPayments.empty()) {
        answer = m_pendingPayments.front();
        m_pendingPayments.pop_front();
    }
    const int id = transaction.id;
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

void SandboxStore::settle(int transactionId, Answer answer) {
    auto found = std::find_if(m_unfinished.begin(), m_unfinished.end(),
                              [transactionId](const StoreTransaction& t) { return t.id == transactionId; });
    if (found == m_unfinished.end()) {
        return;
    }
    StoreTransaction transaction = *found;
    if (answer == Answer::Bought || answer == Answer::Ask) {
        transaction.state = StoreTransaction::State::Purchased;
        m_lastPurchase = transaction;
    } else {
        transaction.state = StoreTransaction::State::Failed;
        transaction.errorCode = answer == Answer::Cancelled ? ERROR_CANCELLED : ERROR_FAILED;
    }
    *found = transaction;
    logTag("SandboxStore", "transaction %d for %s: %s", transaction.id, transaction.productId.c_str(),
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
        observer->transactionsUpdated({transaction});
    }
}

void SandboxStore::finishTransaction(int transactionId) {
    m_unfinished.erase(std::remove_if(m_unfinished.begin(), m_unfinished.end(),
                                      [transactionId](const StoreTransaction& t) { return t.id == transactionId; }),
                       m_unfinished.end());
}

std::vector<int> SandboxStore::getUnfinishedIds() const {
    std::vector<int> ids;
    for (const StoreTransaction& transaction : m_unfinished) {
        ids.push_back(transaction.id);
    }
    return ids;
}

void SandboxStore::redeliverLastPurchase() {
    if (m_lastPurchase.id == 0) {
        return;
    }
    StoreTransaction again = m_lastPurchase;
    m_unfinished.push_back(again);
    later([again]() {
        if (SandboxStore* store = s_instance.get()) {
            store->deliver(again);
        }
    });
}

void SandboxStore::askPlayer(const StoreProduct& product, int transactionId) {
    const Size screen = view::ViewHost::getScreenSize();
    const Vec2 scale = view::ViewHost::designScale();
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
    const Choice choices[] = {{"buy", "Buy", Answer::Bought},
                              {"cancel", "Cancel", Answer::Cancelled},
                              {"fail", "Fail", Answer::Failed}};
    for (int i = 0; i < 3; ++i) {
        const Choice choice = choices[i];
        const Rect area(width * 0.06f + i * (buttonWidth + width * 0.05f), top, buttonWidth, buttonHeight);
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
