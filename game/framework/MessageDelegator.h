// A receiver of the message centre's broadcasts.
#pragma once

class MessageDelegator {
public:
    virtual ~MessageDelegator() = default;
    virtual void onMessage(int id) = 0;
};
