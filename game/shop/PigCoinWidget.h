// The pig-coin balance with its add button, which opens the quick pig-coin shop. Large changes
// count in steps of a 150th of the distance.
#pragma once

#include "CurrencyWidget.h"

class PigCoinWidget : public CurrencyWidget {
public:
    static PigCoinWidget* create(int layout);

    virtual bool init(int layout);

protected:
    int getBalance() override;
    int getMessageId() const override;
    bool countsInProportion() const override { return true; }
    cocos2d::Node* createQuickShop() override;
};
