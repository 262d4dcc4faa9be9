#include "PurchaseGoods.h"

#include "ConfigData.h"
#include "Zy_Utils.h"

#include "kelno/core/Log.h"
#include "kelno/stats/DataTJ.h"

#include "cocos2d.h"

#include <cmath>

namespace {

// Tag of a row that any order's tag matches.
constexpr int ANY_TAG = -1;
// The quick shops' items give their smaller amount when priced this many yuan.
constexpr int SMALL_ITEM_YUAN = 15;

// Pay types 10 and 11 grant more: a fixed second amount, a rounded-up 30 % share on top, or a
// rounded-up 130 %.
enum class Bonus { NONE, FIXED, SHARE, FACTOR };

struct Row {
    int payId;
    int tag;
    PurchaseGoods::Kind kind;
    int amount;     // a fixed amount, or 0: the amount is an entry of a game configuration list
    int configList; // 7 (shop gem amounts) or 16 (shop pig-coin amounts)
    int configIndex;
    int smallAmount; // when not 0: the amount of an item priced SMALL_ITEM_YUAN
    Bonus bonus;
    int bonusAmount; // Bonus::FIXED
    const char* statsItem;
};

using Kind = PurchaseGoods::Kind;

const Row ROWS[] = {
    // The shop's buy controls.
    {2, 5555, Kind::KING, 10, 0, 0, 0, Bonus::NONE, 0, nullptr},
    {33, 6666, Kind::KING, 5, 0, 0, 0, Bonus::NONE, 0, nullptr},
    {34, 7777, Kind::KING, 3, 0, 0, 0, Bonus::NONE, 0, nullptr},
    {6, 8888, Kind::GEMS, 300, 0, 0, 0, Bonus::FIXED, 390, "buy_gem_400"},
    {4, 9999, Kind::GEMS, 0, 7, 2, 0, Bonus::SHARE, 0, "buy_gem_60"},
    {5, 10000, Kind::GEMS, 0, 7, 3, 0, Bonus::SHARE, 0, "buy_gem_120"},
    {60, 11000, Kind::NONE, 0, 0, 0, 0, Bonus::NONE, 0, nullptr},
    {29, 12000, Kind::PIG_COINS, 30000, 0, 0, 0, Bonus::FIXED, 39000, "buy_pigcoin_40000"},
    {30, 13000, Kind::PIG_COINS, 0, 16, 1, 0, Bonus::FACTOR, 0, "buy_pigcoin_6000"},
    {31, 14000, Kind::PIG_COINS, 0, 16, 2, 0, Bonus::FACTOR, 0, "buy_pigcoin_140000"},
    // The quick shops' items.
    {11, ANY_TAG, Kind::GEMS, 400, 0, 0, 180, Bonus::SHARE, 0, "quickShop"},
    {32, ANY_TAG, Kind::PIG_COINS, 40000, 0, 0, 18000, Bonus::SHARE, 0, "quickShop"},
    // The power dialog's refill and the chapter unlock.
    {1, ANY_TAG, Kind::POWER, 5, 0, 0, 0, Bonus::NONE, 0, "buy_infinite_power"},
    {8, ANY_TAG, Kind::CHAPTER, 0, 0, 0, 0, Bonus::NONE, 0, nullptr},
};

// The row of the pay id whose tag matches; a tag that matches none (an order's data damaged) takes
// the first row of the pay id.
const Row* rowOf(int payId, int tag) {
    const Row* first = nullptr;
    for (const Row& row : ROWS) {
        if (row.payId != payId) {
            continue;
        }
        if (row.tag == ANY_TAG || row.tag == tag) {
            return &row;
        }
        first = first != nullptr ? first : &row;
    }
    return first;
}

int configEntry(int list, int index) {
    const GameConfigInfo config = ConfigData::getInstance()->getGameConfig();
    const std::vector<int>& entries = list == 7 ? config.list7 : config.list16;
    if (index >= static_cast<int>(entries.size())) {
        kelno::logTag("Shop", "the game configuration has no entry %d in column %d", index, list);
        return 0;
    }
    return entries[static_cast<std::size_t>(index)];
}

// Products in single precision, rounded up.
int roundedUp(int amount, float factor) {
    return static_cast<int>(std::ceil(static_cast<float>(amount) * factor));
}

int amountOf(const Row& row, int payType) {
    int base = row.amount != 0 ? row.amount : configEntry(row.configList, row.configIndex);
    if (row.smallAmount != 0 && static_cast<int>(Zy_Utils::getInstance()->getPayPrice(row.payId)) == SMALL_ITEM_YUAN) {
        base = row.smallAmount;
    }
    if (payType != 10 && payType != 11) {
        return base;
    }
    switch (row.bonus) {
    case Bonus::FIXED:
        return row.bonusAmount;
    case Bonus::SHARE:
        return base + roundedUp(base, 0.3f);
    case Bonus::FACTOR:
        return roundedUp(base, 1.3f);
    default:
        return base;
    }
}

} // namespace

bool PurchaseGoods::find(int payId, int tag, int payType, Goods& goods) {
    const Row* row = rowOf(payId, tag);
    if (row == nullptr) {
        return false;
    }
    goods.kind = row->kind;
    goods.amount = row->kind == Kind::CHAPTER ? tag : amountOf(*row, payType);
    // Every counted kind gives something; 0 or less comes only from a table that does not read.
    const bool counted = row->kind != Kind::NONE && row->kind != Kind::CHAPTER;
    goods.readable = !counted || goods.amount > 0;
    return true;
}

bool PurchaseGoods::grant(int payId, int tag, int payType) {
    Goods goods;
    if (!find(payId, tag, payType, goods)) {
        kelno::logTag("Shop", "pay id %d is not sold here; its purchase grants nothing", payId);
        return false;
    }
    if (!goods.readable) {
        kelno::logTag("Shop", "the amount of pay id %d does not read from the game's tables; nothing is granted",
                      payId);
        return false;
    }
    Zy_Utils* utils = Zy_Utils::getInstance();
    const Row* row = rowOf(payId, tag);
    if (row->statsItem != nullptr) {
        kelno::tj::buy(row->statsItem, 1, 0);
    }
    switch (goods.kind) {
    case Kind::GEMS:
        utils->addCoins(goods.amount, 1);
        break;
    case Kind::PIG_COINS:
        utils->addPigCoins(goods.amount, 1);
        break;
    case Kind::KING:
        utils->addKing(goods.amount, 1);
        break;
    case Kind::POWER:
        utils->addPower(goods.amount);
        break;
    case Kind::CHAPTER:
        kelno::tj::buy(cocos2d::StringUtils::format("unlock_theme_%d", goods.amount), 1, 0);
        utils->setChapterUnlocked(goods.amount, 1);
        break;
    case Kind::NONE:
        break;
    }
    return true;
}

int PurchaseGoods::shopPayId(int tag) {
    for (const Row& row : ROWS) {
        if (row.tag == tag) {
            return row.payId;
        }
    }
    return 0;
}
