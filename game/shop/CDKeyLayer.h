// The redeem-code dialog of the main menu: the player types a code, the redeem server judges it on
// a worker thread, and the dialog grants what the answer's price names. A hidden access code opens
// the app information panel instead. An accepted code is on disk as a receipt (RedeemReceipt) from
// the moment its answer arrives until its grant is saved: a code the server has used up is granted
// once, by the dialog or, when the game stopped first (or the dialog went), at the next start.
#pragma once

#include "BaseDialogLayer.h"
#include "RedeemReceipt.h"
#include "TouchListener.h"

#include "kelno/exchange/ExchangeCode.h"

#include "cocos2d.h"
#include "ui/CocosGUI.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

class ZyButton;

class CDKeyLayer : public BaseDialogLayer, public TouchListener {
public:
    static constexpr int CLOSE_TAG = 100;
    static constexpr int SUBMIT_TAG = 200;
    static constexpr int WAIT_TAG = 1;
    static const char* const ACCESS_CODE;

    static CDKeyLayer* create();

    CDKeyLayer();

    void onEnter() override;
    void onExit() override;
    bool onTouchBegan(cocos2d::Touch* touch, cocos2d::Event* event) override;
    bool init() override;

    void onSubmit(ZyButton* sender);
    void checkResult(float dt);
    // Grants what an accepted code of this price gives and says so.
    static void grantRedeemed(int price);
    // Grants the receipt's code once: the goods and the receipt's id in one durable write, then the
    // receipt is removed from the folder. With show, says what was given.
    static void grantReceipt(const RedeemReceipt& receipt, const std::string& folder, bool show);
    // At start: grants the receipts a stop of the game left behind in the writable folder.
    static void grantLeftBehind();

    cocos2d::ui::EditBox* getCodeInput() const { return m_codeInput; }
    // Whether the redeem server's answer to the last code has arrived and waits for the poll.
    bool hasAnswer() const { return m_request && m_request->ready.load(std::memory_order_acquire); }

private:
    // What the worker fills in; shared with it, so that it stays valid for the worker even when
    // the dialog is gone (the dialog's answer is then dropped).
    struct Request {
        kelno::ExchangeResult result;
        // Where the receipt of an accepted code goes (the writable folder, read on the main thread).
        std::string folder;
        std::atomic<bool> ready{false};
    };
    void requestRedeem(const std::shared_ptr<Request>& request, const std::string& code);
    // Grants what the price gives; the text to show and for how long; false when nothing is shown.
    static bool grantPrice(int price, std::string& text, float& seconds);

    cocos2d::ui::EditBox* m_codeInput;
    std::shared_ptr<Request> m_request;
    std::string m_code;
    std::uint32_t m_lastClickMillis;
};
