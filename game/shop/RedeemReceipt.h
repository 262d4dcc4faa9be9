// A redeem code the server has accepted and the game has not yet granted, kept on disk from the
// moment the answer arrives. The redeem worker writes it, durably, as a file of its own in the
// writable folder ("RedeemReceipt-ID.txt") before it hands the answer on, so that a stop of the game
// after the server has used the code up does not lose it; the grant removes it once the goods and
// the receipt's id are saved together, and the next start grants any receipt left behind. The id
// is a hash of the code: the server accepts a code once.
#pragma once

#include <string>
#include <vector>

class RedeemReceipt {
public:
    RedeemReceipt() = default;
    RedeemReceipt(const std::string& code, int price);

    const std::string& getId() const { return m_id; }
    const std::string& getCode() const { return m_code; }
    int getPrice() const { return m_price; }

    // Writes the receipt into the folder ("/"-terminated); false, with a log line, when it could not
    // be written. Safe on a worker thread: it touches nothing but its own file.
    bool write(const std::string& folder) const;
    void remove(const std::string& folder) const;
    // Whether a grant can use the receipt up: a price below 0 is no answer the server gives for a
    // grant, so such a receipt is kept (keepAside) for someone to look at, never used up.
    bool isGrantable() const;
    // Moves the receipt's file aside as ".bad", ".bad.2", ... (never replacing an earlier copy), with
    // a log line.
    void keepAside(const std::string& folder) const;
    // Every grantable receipt in the folder, in the order of their ids; a file that does not read,
    // whose name is not its code's or whose price is below 0 is kept aside, with a log line.
    static std::vector<RedeemReceipt> readAll(const std::string& folder);

    static constexpr const char* FILE_PREFIX = "RedeemReceipt-";

private:
    std::string fileIn(const std::string& folder) const;

    std::string m_id;
    std::string m_code;
    int m_price = 0;
};
