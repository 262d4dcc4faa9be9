// What each priced item gives when its purchase is paid, by pay id and the order's tag: the goods,
// how many (pay types 10 and 11 add a bonus), and the statistics of the purchase. The dialogs that
// sell grant through it, and so does Zy_Utils for a purchase that reaches the game without its
// dialog (the store delivers again one the game had not yet kept when it stopped).
#pragma once

class PurchaseGoods {
public:
    enum class Kind { NONE, GEMS, PIG_COINS, KING, POWER, CHAPTER };
    struct Goods {
        Kind kind = Kind::NONE;
        int amount = 0; // the chapter's number for Kind::CHAPTER
        // False when the amount does not read: the game configuration lacks its entry or gives
        // none above 0 (a damaged table); such goods are not granted.
        bool readable = true;
    };

    // The goods of a purchase; false for a pay id the game does not sell. A shop item is found by
    // its tag; another purchase's tag is the chapter of a chapter unlock and is not read otherwise.
    static bool find(int payId, int tag, int payType, Goods& goods);
    // Grants the goods (source flag 1, bought) and reports the purchase's statistics; false, with
    // nothing granted, for a pay id the game does not sell or goods whose amount does not read.
    static bool grant(int payId, int tag, int payType);
    // The pay id a shop buy control of that tag orders; 0 for another tag.
    static int shopPayId(int tag);
};
