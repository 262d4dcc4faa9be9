// The common reward pop-up: shows a reward of a type (gems, pig coins, keys, a hero, ...) that the
// caller has already granted and saved.
#pragma once

#include "BaseDialogLayer.h"

class LotteryTipLayer : public BaseDialogLayer {
public:
    static LotteryTipLayer* create(int type, int value, int extra);

    LotteryTipLayer();
    virtual bool init(int type, int value, int extra);

    int getType() const { return m_type; }
    int getValue() const { return m_value; }
    int getExtra() const { return m_extra; }

private:
    int m_type;
    int m_value;
    int m_extra;
};
