// The redeem-code and exchange dialogs: what an accepted code's price grants, the submit's guards,
// the wait while the redeem server answers, and the exchange form's inputs.
#include "ShopFixture.h"

#include "AppInfoLayer.h"
#include "CDKeyLayer.h"
#include "ExChangeLayer.h"
#include "RedeemReceipt.h"
#include "SaveKeys.h"
#include "ShadeLayer.h"
#include "ZyButton.h"
#include "ZyTextField.h"
#include "Zy_Utils.h"

#include "KelnoServer.h"

#include "kelno/channel/ServerSettings.h"
#include "kelno/core/Workers.h"

#include "platform/HeldFolder.h"

#include <chrono>
#include <filesystem>
#include <functional>
#include <iterator>
#include <sstream>
#include <thread>

#include <fcntl.h>
#include <unistd.h>

USING_NS_CC;

namespace {

class CDKeyLayerTest : public shoptest::ShopTest {
protected:
    CDKeyLayer* openRedeem() {
        CDKeyLayer* dialog = CDKeyLayer::create();
        open(dialog, 100);
        return dialog;
    }
    std::string filled(const char* key, const std::string& value) {
        std::string pattern = text(key);
        for (const char* slot : {"%d", "%s"}) {
            const std::string::size_type at = pattern.find(slot);
            if (at != std::string::npos) {
                return pattern.replace(at, 2, value);
            }
        }
        return pattern;
    }
};

TEST_F(CDKeyLayerTest, AnAcceptedCodeGrantsWhatItsPriceNames) {
    struct Case {
        int price;
        int gems;
        int pigs;
        int kings;
        int keys;
        int power;
        std::string toast; // empty: no toast
    };
    save("k18", 2);
    const std::vector<Case> cases = {
        {1, 0, 0, 0, 0, 5, filled("cdkey_power_succ", "5")},
        {4, 60, 0, 0, 0, 0, filled("cdkey_succ", "60")},
        {10, 20, 1000, 3, 0, 0,
         filled("cdkey_succ", "20") + "," + filled("cdkey_pigcoin_succ", "1000") + "," + filled("cdkey_king_succ", "3")},
        {15, 250, 18000, 0, 8, 0,
         filled("cdkey_succ", "250") + "," + filled("cdkey_pigcoin_succ", "18000") + "," + filled("cdkey_key_succ", "8")},
        {60, 10, 0, 0, 8, 0, filled("cdkey_key_succ", "8") + filled("cdkey_succ", "10")},
        {150, 0, 0, 0, 0, 0, filled("cdkey_succ", "0")},
        {3000, 400, 0, 0, 0, 0, filled("cdkey_succ", "400")},
        {2400, 300, 0, 0, 0, 0, filled("cdkey_succ", "300")},
        {0, 0, 0, 0, 0, 0, text("cdkey_error")},
        {99, 0, 0, 0, 0, 0, text("cdkey_error")},
        {18, 0, 0, 0, 0, 0, ""},
    };
    for (const Case& c : cases) {
        const int before[] = {coins(), pigCoins(), kings(), keys(), power()};
        CDKeyLayer::grantRedeemed(c.price);
        EXPECT_EQ(coins() - before[0], c.gems) << c.price;
        EXPECT_EQ(pigCoins() - before[1], c.pigs) << c.price;
        EXPECT_EQ(kings() - before[2], c.kings) << c.price;
        EXPECT_EQ(keys() - before[3], c.keys) << c.price;
        EXPECT_EQ(power() - before[4], c.power) << c.price;
        const std::vector<std::string> shown = toasts();
        if (c.toast.empty()) {
            EXPECT_TRUE(shown.empty()) << c.price;
        } else {
            ASSERT_EQ(shown.size(), 1u) << c.price;
            EXPECT_EQ(shown[0], c.toast) << c.price;
        }
        runFor(3.0f); // the toast goes
    }
}

// A failure is told by a short toast: a player who did not expect it reads it whole before it goes,
// at no more than four words a second, on every way a code fails here (an empty code, a code the
// server refused, a code the server's answer names nothing for).
TEST_F(CDKeyLayerTest, AFailuresToastCanBeReadBeforeItGoes) {
    constexpr float WORDS_PER_SECOND = 4;
    struct Case {
        const char* name;
        std::function<void()> fail;
    };
    CDKeyLayer* dialog = openRedeem();
    ZyButton* submit = buttonWithTag(dialog, CDKeyLayer::SUBMIT_TAG);
    ASSERT_NE(submit, nullptr);
    const std::vector<Case> cases = {
        {"an empty code", [&] { dialog->onSubmit(submit); }},
        {"a refused code", [] { CDKeyLayer::grantRedeemed(0); }},
        {"an answer that names nothing", [] { CDKeyLayer::grantRedeemed(99); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        advanceWallMillis(400);
        c.fail();
        const std::vector<std::string> shown = toasts();
        ASSERT_EQ(shown.size(), 1u);
        std::istringstream words(shown[0]);
        const auto count =
            std::distance(std::istream_iterator<std::string>(words), std::istream_iterator<std::string>());
        constexpr float FRAME = 1.0f / 60;
        float seconds = 0;
        for (; !toasts().empty() && seconds < 10; seconds += FRAME) {
            runFor(FRAME);
        }
        EXPECT_GE(seconds, 1.4f) << "the toast stays its time";
        EXPECT_LE(static_cast<float>(count), WORDS_PER_SECOND * seconds)
            << "\"" << shown[0] << "\" in " << seconds << " s";
    }
}

TEST_F(CDKeyLayerTest, HeroCodesUnlockTheirHeroesAndTheChapterCodeWritesNothingWhenAllAreOpen) {
    CDKeyLayer::grantRedeemed(27);
    EXPECT_EQ(Zy_Utils::getInstance()->isHeroUnlocked(15), 1);
    EXPECT_EQ(Zy_Utils::getInstance()->isHeroUnlocked(115), 1);
    CDKeyLayer::grantRedeemed(20);
    EXPECT_EQ(Zy_Utils::getInstance()->isHeroUnlocked(13), 1);
    ASSERT_EQ(toasts().size(), 2u);
    EXPECT_EQ(toasts()[1], filled("cdkey_hero_succ", text("tower_name_13")));
    CDKeyLayer::grantRedeemed(8);
    EXPECT_EQ(toasts().back(), text("cdkey_level_all_succ"));
    for (int chapter = 2; chapter <= 5; ++chapter) {
        EXPECT_EQ(saved(("tl" + std::to_string(chapter)).c_str(), -7), -7);
    }
    CDKeyLayer::grantRedeemed(3);
    EXPECT_EQ(saved("k15"), 1);
}

TEST_F(CDKeyLayerTest, SubmitGuardsTheAccessCodeAndTheWaitForTheServer) {
    CDKeyLayer* dialog = openRedeem();
    ZyButton* submit = buttonWithTag(dialog, CDKeyLayer::SUBMIT_TAG);
    ASSERT_NE(submit, nullptr);
    ASSERT_NE(dialog->getCodeInput(), nullptr);
    // An empty code; a second press within 300 ms is dropped.
    dialog->onSubmit(submit);
    advanceWallMillis(299);
    dialog->onSubmit(submit);
    EXPECT_EQ(toasts().size(), 1u);
    EXPECT_TRUE(toasted("cdkey_error"));
    runFor(2.0f);

    advanceWallMillis(400);
    dialog->getCodeInput()->setText(CDKeyLayer::ACCESS_CODE);
    dialog->onSubmit(submit);
    EXPECT_NE(findKind<AppInfoLayer>(scene), nullptr);
    findKind<AppInfoLayer>(scene)->removeFromParent();

    // A code goes to the redeem server (none is set here, so the answer is a failure).
    advanceWallMillis(400);
    dialog->getCodeInput()->setText("GIFT-2026");
    dialog->onSubmit(submit);
    EXPECT_FALSE(dialog->isOpen());
    ASSERT_NE(dialog->getChildByTag(CDKeyLayer::WAIT_TAG), nullptr);
    advanceWallMillis(400);
    dialog->onSubmit(submit); // ignored while the request runs
    // The worker runs on its own: frames go on until its answer is in (at most a few seconds).
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (dialog->getChildByTag(CDKeyLayer::WAIT_TAG) != nullptr && std::chrono::steady_clock::now() < deadline) {
        runFrames(1);
        std::this_thread::yield();
    }
    EXPECT_EQ(dialog->getChildByTag(CDKeyLayer::WAIT_TAG), nullptr);
    EXPECT_TRUE(dialog->isOpen());
    EXPECT_TRUE(toasted("cdkey_error"));
    // The close button takes the dialog away at once.
    advanceWallMillis(400);
    dialog->onSubmit(buttonWithTag(dialog, CDKeyLayer::CLOSE_TAG));
    EXPECT_FALSE(isShown(dialog));
}

// Codes put to the local server, one after the other: its two codes give what they are named after,
// once; a code it answered before ("used"), a code it does not know, and any code while no server
// answers end in the one toast that covers every failure, and grant nothing.
TEST_F(CDKeyLayerTest, TheLocalServersCodesGiveWhatTheyAreNamedAfterOnce) {
    kelnoserver::KelnoServer server(0, 1);
    struct Case {
        std::string code;
        bool serverUp;
        int gems;
        std::string toast;
    };
    const std::vector<Case> cases = {
        {"GEMS60", true, 60, filled("cdkey_succ", "60")},
        {"GEMS140", true, 140, filled("cdkey_succ", "140")},
        {"GEMS60", true, 0, text("cdkey_error")}, // used
        {"GEMS600", true, 0, text("cdkey_error")},
        {"GEMS140", false, 0, text("cdkey_error")},
    };
    CDKeyLayer* dialog = openRedeem();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code + (c.serverUp ? "" : " without a server"));
        // A closed port of this machine stands for a server that does not answer.
        ASSERT_TRUE(kelno::ServerSettings::setServer(c.serverUp ? server.hostAndPort() : "127.0.0.1:1"));
        const int before = coins();
        advanceWallMillis(400);
        dialog->getCodeInput()->setText(c.code.c_str());
        dialog->onSubmit(buttonWithTag(dialog, CDKeyLayer::SUBMIT_TAG));
        ASSERT_NE(dialog->getChildByTag(CDKeyLayer::WAIT_TAG), nullptr);
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(15);
        while (dialog->getChildByTag(CDKeyLayer::WAIT_TAG) != nullptr && std::chrono::steady_clock::now() < deadline) {
            runFrames(1);
            std::this_thread::yield();
        }
        ASSERT_EQ(dialog->getChildByTag(CDKeyLayer::WAIT_TAG), nullptr) << "no answer";
        EXPECT_EQ(coins() - before, c.gems);
        EXPECT_EQ(toasts(), std::vector<std::string>{c.toast});
        runFor(3.0f); // the toast goes
    }
    kelno::ServerSettings::setServer("");
}

// Once the writable folder is no longer the one the game holds (moved away and another put in its
// place, which a second game may hold), the receipt of an accepted code could not be kept: the server
// would use the code up and the player would keep nothing. The code is not sent; the dialog says it
// failed and grants nothing.
TEST_F(CDKeyLayerTest, NoCodeIsSentOnceTheWritableFolderIsNoLongerTheGames) {
    kelnoserver::KelnoServer server(0, 1);
    struct Held {
        explicit Held(const std::string& path) : fd(::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {
            HeldFolder::hold(path, fd, nullptr);
        }
        ~Held() {
            HeldFolder::forget();
            ::close(fd);
            kelno::ServerSettings::setServer("");
        }
        int fd;
    } held(writable->path());
    ASSERT_GE(held.fd, 0);
    ASSERT_TRUE(kelno::ServerSettings::setServer(server.hostAndPort()));
    CDKeyLayer* dialog = openRedeem();
    fwtest::TempFolder elsewhere;
    std::filesystem::rename(writable->path(), elsewhere.path() + "/saves");
    std::filesystem::create_directory(writable->path());
    const int before = coins();
    advanceWallMillis(400);
    dialog->getCodeInput()->setText("GEMS60");
    dialog->onSubmit(buttonWithTag(dialog, CDKeyLayer::SUBMIT_TAG));
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(15);
    while (dialog->getChildByTag(CDKeyLayer::WAIT_TAG) != nullptr && std::chrono::steady_clock::now() < deadline) {
        runFrames(1);
        std::this_thread::yield();
    }
    EXPECT_TRUE(server.http().requests("/dhvm").empty());
    EXPECT_EQ(coins(), before);
    EXPECT_EQ(toasts(), std::vector<std::string>{text("cdkey_error")});
    EXPECT_TRUE(dialog->isOpen()) << "the dialog stays open for another try";
}

// The request is made at the Submit, on the main thread: a worker that starts late (its thread slow
// to come up while the game closes) reads no setting of the process, whose state exit may have
// destroyed by then. Here the server setting is gone before the worker starts, and the code still
// reaches the server it was sent to.
TEST_F(CDKeyLayerTest, TheRedeemWorkerSendsTheRequestMadeAtTheSubmit) {
    kelnoserver::KelnoServer server(0, 1);
    ASSERT_TRUE(kelno::ServerSettings::setServer(server.hostAndPort()));
    struct StartsLate {
        StartsLate() { kelno::setWorkerStartDelay(std::chrono::milliseconds(200)); }
        ~StartsLate() {
            kelno::setWorkerStartDelay(std::chrono::milliseconds(0));
            kelno::ServerSettings::setServer("");
        }
    } startsLate;
    CDKeyLayer* dialog = openRedeem();
    const int before = coins();
    advanceWallMillis(400);
    dialog->getCodeInput()->setText("GEMS60");
    dialog->onSubmit(buttonWithTag(dialog, CDKeyLayer::SUBMIT_TAG));
    kelno::ServerSettings::setServer("");
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(15);
    while (dialog->getChildByTag(CDKeyLayer::WAIT_TAG) != nullptr && std::chrono::steady_clock::now() < deadline) {
        runFrames(1);
        std::this_thread::yield();
    }
    EXPECT_EQ(server.http().requests("/dhvm").size(), 1u);
    EXPECT_EQ(coins() - before, 60);
    EXPECT_EQ(toasts(), std::vector<std::string>{filled("cdkey_succ", "60")});
}

TEST_F(CDKeyLayerTest, ADialogClosedWhileTheServerAnswersDropsTheAnswer) {
    CDKeyLayer* dialog = openRedeem();
    dialog->getCodeInput()->setText("GIFT-2026");
    dialog->onSubmit(buttonWithTag(dialog, CDKeyLayer::SUBMIT_TAG));
    dialog->retain();
    dialog->removeFromParent();
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!dialog->hasAnswer() && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::yield();
    }
    EXPECT_TRUE(dialog->hasAnswer());
    runFor(1.0f);
    EXPECT_TRUE(toasts().empty());
    dialog->release();
}

// A code the server accepted before the game stopped is on disk as a receipt: the next start grants
// it, saves its id with the goods and removes the receipt; a receipt left behind after its grant was
// saved is removed without a second grant.
TEST_F(CDKeyLayerTest, AReceiptLeftBehindIsGrantedAtTheNextStartOnce) {
    const std::string folder = FileUtils::getInstance()->getWritablePath();
    const RedeemReceipt receipt("GEMS60", 600);
    const std::string file = folder + RedeemReceipt::FILE_PREFIX + receipt.getId() + ".txt";
    ASSERT_TRUE(receipt.write(folder));
    ASSERT_TRUE(FileUtils::getInstance()->isFileExist(file));
    const int before = coins();
    for (int start = 0; start < 2; ++start) {
        CDKeyLayer::grantLeftBehind();
        EXPECT_EQ(fwtest::savedOnDisk(*writable, "k1"), std::to_string(before + 60)) << start;
        EXPECT_EQ(fwtest::savedOnDisk(*writable, "k52"), receipt.getId());
        EXPECT_FALSE(FileUtils::getInstance()->isFileExist(file));
        ASSERT_TRUE(receipt.write(folder)); // as if the game stopped before the receipt went
    }
    CDKeyLayer::grantLeftBehind();
    EXPECT_FALSE(FileUtils::getInstance()->isFileExist(file));
    EXPECT_TRUE(toasts().empty()) << "the start grants without a toast";
}

// A receipt file that is not a price and its code, or that is not named after its code, was not
// written by the game: it is kept aside and grants nothing.
TEST_F(CDKeyLayerTest, ReceiptsThatDoNotReadAreKeptAsideAndGrantNothing) {
    const std::string name = RedeemReceipt::FILE_PREFIX + RedeemReceipt("GEMS140", 5).getId() + ".txt";
    const std::string named = FileUtils::getInstance()->getWritablePath() + name;
    for (const std::string content : {"", "600", "x\nGEMS140", "\nGEMS140", "5\nOTHER"}) {
        writable->write(name, content);
        const int before = coins();
        CDKeyLayer::grantLeftBehind();
        EXPECT_EQ(coins(), before) << content;
        EXPECT_FALSE(FileUtils::getInstance()->isFileExist(named)) << content;
        EXPECT_TRUE(FileUtils::getInstance()->isFileExist(named + ".bad")) << content;
        std::remove((named + ".bad").c_str());
    }
}

// A receipt whose price is below 0 names no grant: it is kept aside, as the answer arrives and at a
// later start alike, and never used up (its code is not recorded as granted).
TEST_F(CDKeyLayerTest, AReceiptWithAPriceBelowZeroIsKeptAsideNotUsedUp) {
    const std::string folder = FileUtils::getInstance()->getWritablePath();
    const RedeemReceipt receipt("GEMS140", -5);
    const std::string file = folder + RedeemReceipt::FILE_PREFIX + receipt.getId() + ".txt";
    const int before = coins();
    // As the server's answer arrives: the worker has written the receipt, the dialog grants it.
    ASSERT_TRUE(receipt.write(folder));
    CDKeyLayer::grantReceipt(receipt, folder, true);
    EXPECT_EQ(coins(), before);
    EXPECT_TRUE(toasted("cdkey_error"));
    EXPECT_FALSE(FileUtils::getInstance()->isFileExist(file));
    EXPECT_EQ(FileUtils::getInstance()->getStringFromFile(file + ".bad"), "-5\nGEMS140");
    EXPECT_FALSE(Zy_Utils::getInstance()->isInSavedList(savekey::GRANTED_REDEEM_CODES, receipt.getId()));
    // Left behind by a run that stopped: the next start keeps it aside too, beside the first copy.
    ASSERT_TRUE(receipt.write(folder));
    CDKeyLayer::grantLeftBehind();
    EXPECT_EQ(coins(), before);
    EXPECT_FALSE(FileUtils::getInstance()->isFileExist(file));
    EXPECT_EQ(FileUtils::getInstance()->getStringFromFile(file + ".bad.2"), "-5\nGEMS140");
    EXPECT_FALSE(Zy_Utils::getInstance()->isInSavedList(savekey::GRANTED_REDEEM_CODES, receipt.getId()));
}

// Receipts kept aside never replace one kept before, and a file far larger than a receipt is moved
// aside unread.
TEST_F(CDKeyLayerTest, ReceiptsKeptAsideNeverReplaceAnEarlierCopy) {
    const std::string name = RedeemReceipt::FILE_PREFIX + RedeemReceipt("GEMS140", 5).getId() + ".txt";
    const std::string named = FileUtils::getInstance()->getWritablePath() + name;
    const std::string contents[] = {"x\nGEMS140", std::string(8 * 1024, '7') + "\nGEMS140"};
    for (const std::string& content : contents) {
        writable->write(name, content);
        const int before = coins();
        CDKeyLayer::grantLeftBehind();
        EXPECT_EQ(coins(), before);
        EXPECT_FALSE(FileUtils::getInstance()->isFileExist(named));
    }
    EXPECT_EQ(FileUtils::getInstance()->getStringFromFile(named + ".bad"), contents[0]);
    EXPECT_TRUE(FileUtils::getInstance()->getStringFromFile(named + ".bad.2") == contents[1]);
}

TEST_F(CDKeyLayerTest, TheExchangeFormTakesTheFirstAndFourthInput) {
    ExChangeLayer* form = ExChangeLayer::create();
    open(form, 100);
    ASSERT_EQ(form->getInputs().size(), 4u);
    const char* entries[] = {"李雷", "second", "third", "13800000000"};
    for (int i = 0; i < 4; ++i) {
        form->getInputs()[static_cast<std::size_t>(i)]->setString(entries[i]);
    }
    form->onButton(buttonWithTag(form, 200));
    EXPECT_EQ(form->getFirstText(), "李雷");
    EXPECT_EQ(form->getFourthText(), "13800000000");
    EXPECT_NE(form->getChildByTag(ExChangeLayer::SHADE_TAG), nullptr);
    runFor(1.2f);
    EXPECT_EQ(form->getChildByTag(ExChangeLayer::SHADE_TAG), nullptr) << "the form stays usable";
    form->onButton(buttonWithTag(form, 100));
    runFor(0.5f);
    EXPECT_FALSE(isShown(form));
}

TEST_F(CDKeyLayerTest, ThePassLevelGiftIsNeverOffered) {
    EXPECT_EQ(Zy_Utils::getInstance()->createPassLevelGift(), nullptr);
}

} // namespace
