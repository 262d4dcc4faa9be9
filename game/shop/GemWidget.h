// The gem balance with its add button, which opens the quick gem shop.
#pragma once

#include "CurrencyWidget.h"

class GemWidget : public CurrencyWidget {
public:
    static GemWidget* create(int layout);

    virtual bool init(int layout);

protected:
    int getBalance() override;
    int getMessageId() const override;
    bool countsInProportion() const override { return false; }
    cocos2d::Node* createQuickShop() override;
};
