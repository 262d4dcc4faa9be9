/*
 * Loads the record once: the resource file first, then the stored reply parsed over it, unless the
 * file sets Debug to 1.
 */
#include "kelno/channel/MMChnlLocal.h"

#include "kelno/core/FileUtils.h"
#include "kelno/core/Prefs.h"

#include <cstdlib>

namespace kelno {

bool MMChnlLocal::load() {
    if (m_loaded) {
        return true;
    }
    const std::string text = FileUtils::getInstance()->getStringFromFile("MMChnl.xml");
    if (!text.empty() && parse(text)) {
        m_loaded = true;
        const std::string* debug = getValue("Debug");
        if (debug != nullptr && std::atoi(debug->c_str()) == 1) {
            return true;
        }
    }
    // An empty stored value fails parse, so a first start answers false although the file's values
    // are set.
    const std::string stored = Prefs::getInstance()->getString("MMChnl", "");
    if (parse(stored)) {
        m_loaded = true;
        return true;
    }
    return false;
}

} // namespace kelno
