// One loadable ad of a placement.
#pragma once

namespace kelno {
namespace ad {

class ADSourceItem {
public:
    // 0 new, 1 loading, 3 ready, 4 load failed, 6 opening, 7 shown, 8 closed, 9 hidden.
    int getStatus() const { return m_status; }
    void setStatus(int status) { m_status = status; }

private:
    int m_status = 0;
};

} // namespace ad
} // namespace kelno
