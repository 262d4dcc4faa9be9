// One process-wide broadcast of integer message ids, by which Zy_Utils and the towers tell every
// interested screen, widget and battle object that a value changed. The centre owns nothing: each
// delegator adds itself when it enters the scene and removes itself when it leaves.
#pragma once

#include "MessageDelegator.h"

#include <vector>

// The message ids (all posted on the main thread).
enum MessageId {
    MSG_BATTLE_GOLD = 0,
    MSG_COINS = 1,
    MSG_POWER = 2,
    MSG_HERO_ENERGY_FULL = 3,
    MSG_KING = 4,
    MSG_KEYS = 5,
    MSG_UNLOCK_PAUSE_ON = 6,
    MSG_DIALOG_PAUSE_ON = 7,
    MSG_UNLOCK_PAUSE_OFF = 8,
    MSG_DIALOG_PAUSE_OFF = 9,
    MSG_PIG_COINS = 10,
};

class MessageCenter {
public:
    static MessageCenter* getInstance();

    // Appends the delegator unless it is listed already.
    void addDelegator(MessageDelegator* delegator);
    // Erases the first entry equal to the delegator, keeping the order of the rest.
    void removeDelegator(MessageDelegator* delegator);
    // Calls every listed delegator in the order they were added. A handler may add or remove
    // delegators: one added meanwhile is called by the same broadcast; removing an entry at or
    // before the current one makes the broadcast pass over the entry that followed it.
    void postMessage(int id);

    bool hasDelegator(const MessageDelegator* delegator) const;
    std::size_t getDelegatorCount() const { return m_delegators.size(); }

private:
    MessageCenter() = default;

    std::vector<MessageDelegator*> m_delegators;
};
