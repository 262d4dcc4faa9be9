/*
 * Keeps an ordered list of non-owning delegator pointers and calls each of them with a posted id.
 * Delegators register and unregister themselves, as DelegatorLayer does in onEnter and onExit.
 */
#include "MessageCenter.h"

#include <algorithm>

MessageCenter* MessageCenter::getInstance() {
    static MessageCenter instance;
    return &instance;
}

void MessageCenter::addDelegator(MessageDelegator* delegator) {
    // The linear search keeps each pointer listed at most once, so a repeated add does not double
    // its calls.
    if (!hasDelegator(delegator)) {
        m_delegators.push_back(delegator);
    }
}

void MessageCenter::removeDelegator(MessageDelegator* delegator) {
    // Only the first match is erased; the add rule leaves no second one.
    auto found = std::find(m_delegators.begin(), m_delegators.end(), delegator);
    if (found != m_delegators.end()) {
        m_delegators.erase(found);
    }
}

void MessageCenter::postMessage(int id) {
    // By position, re-reading the length after every call: handlers change the list.
    for (std::size_t position = 0; position < m_delegators.size(); ++position) {
        MessageDelegator* delegator = m_delegators[position];
        // A null pointer added through addDelegator stays listed but is skipped here.
        if (delegator != nullptr) {
            delegator->onMessage(id);
        }
    }
}

bool MessageCenter::hasDelegator(const MessageDelegator* delegator) const {
    return std::find(m_delegators.begin(), m_delegators.end(), delegator) != m_delegators.end();
}
