// The channel configuration of this installation: the resource file "MMChnl.xml" overlaid with
// the last server reply kept in the preferences store (key "MMChnl").
#pragma once

#include "kelno/channel/MMChnl.h"

namespace kelno {

class MMChnlLocal : public MMChnl {
public:
    // True when the record was read; false also on a first start, when there is no stored reply
    // to overlay, although the resource file loaded the record.
    bool load() override;
    virtual bool isLoaded() const { return m_loaded; }

private:
    bool m_loaded = false;
};

} // namespace kelno
