// The ad configuration of the ad manager: reading the ConfigAD format, choosing the configuration
// at start-up (stored server reply, then the resource files), and asking the ad-configuration
// server for a new one once the network channel configuration names its address.
#include "kelno/ad/ADManagerImpl.h"

#include "kelno/channel/MMChnlManager.h"
#include "kelno/channel/MMChnlNet.h"
#include "kelno/channel/ReplyLimits.h"
#include "kelno/core/FileUtils.h"
#include "kelno/core/Log.h"
#include "kelno/core/MainThread.h"
#include "kelno/core/Net.h"
#include "kelno/core/Prefs.h"
#include "kelno/core/SysConfig.h"
#include "kelno/core/TextUtils.h"
#include "kelno/core/Workers.h"

#include <boost/property_tree/ptree.hpp>
#include <boost/property_tree/xml_parser.hpp>

#include <algorithm>
#include <exception>
#include <sstream>

namespace kelno {
namespace ad {

namespace {

using Tree = boost::property_tree::ptree;

// Seconds passed as net::Options::timeout for the configuration request.
constexpr int CONFIG_TIMEOUT_SECONDS = 120;

// An element is skipped when it carries no attribute at all.
const Tree* attributesOf(const Tree& element) {
    // Boost's XML reader stores an element's attributes under the <xmlattr> child.
    const auto found = element.find("<xmlattr>");
    return found == element.not_found() ? nullptr : &found->second;
}

std::string attribute(const Tree* attributes, const char* name) {
    // A missing attribute, or a missing attribute set, reads as an empty string.
    return attributes == nullptr ? std::string() : attributes->get<std::string>(name, "");
}

int intAttribute(const Tree* attributes, const char* name) {
    if (attributes == nullptr) {
        return 0;
    }
    // get_optional yields none both when the attribute is absent and when its text is not an
    // integer, so both read as 0.
    const boost::optional<int> value = attributes->get_optional<int>(name);
    return value ? *value : 0;
}

// Each attribute of the element's first `extraparam` child.
template <typename Owner>
void readExtraParams(const Tree& element, Owner& owner) {
    // find returns only the first extraparam child; later ones are ignored.
    const auto extra = element.find("extraparam");
    if (extra == element.not_found()) {
        return;
    }
    // Each attribute is passed by name and value to setExtraParam; an extraparam without
    // attributes adds nothing.
    if (const Tree* attributes = attributesOf(extra->second)) {
        for (const auto& pair : *attributes) {
            owner.setExtraParam(pair.first, pair.second.data());
        }
    }
}

} // namespace

bool ADManagerImpl::parseSources(const void* element, ADSourceList& sources) {
    // element must point to the ptree of an adsources element, as parseConfig passes it.
    const Tree& list = *static_cast<const Tree*>(element);
    // The placements of the sources read before, by earlier `adsources` elements.
    std::size_t placementCount = 0;
    // The cap counts placements across all adsources elements. Example: with 299 already read, a
    // source with 3 placements keeps 1 and drops 2.
    for (const std::shared_ptr<ADSource>& source : sources) {
        placementCount += source->placements.size();
    }
    int droppedSources = 0;
    int droppedPlacements = 0;
    for (const auto& child : list) {
        if (child.first != "adsource") {
            continue;
        }
        // An adsource with no attributes is skipped and is not counted as dropped.
        const Tree* attributes = attributesOf(child.second);
        if (attributes == nullptr) {
            continue;
        }
        // Past MAX_SOURCES, each further source is counted and skipped; its placements are not
        // counted as dropped.
        if (sources.size() >= static_cast<std::size_t>(MAX_SOURCES)) {
            ++droppedSources;
            continue;
        }
        auto source = std::make_shared<ADSource>(attribute(attributes, "agent"), attribute(attributes, "appid"),
                                                 attribute(attributes, "appkey"));
        for (const auto& placementNode : child.second) {
            if (placementNode.first != "placement") {
                continue;
            }
            if (placementCount >= static_cast<std::size_t>(MAX_PLACEMENTS)) {
                ++droppedPlacements;
                continue;
            }
            ++placementCount;
            // A placement without attributes is still kept, with empty type, code and limitname.
            const Tree* placementAttributes = attributesOf(placementNode.second);
            auto placement = std::make_shared<ADSource::placement>();
            placement->type = attribute(placementAttributes, "type");
            placement->code = attribute(placementAttributes, "code");
            placement->limitname = attribute(placementAttributes, "limitname");
            readExtraParams(placementNode.second, *placement);
            source->addPlacement(placement);
        }
        // A source is kept even when all its placements were dropped.
        sources.push_back(source);
    }
    if (droppedSources > 0 || droppedPlacements > 0) {
        logTag("ADLog", "the ad configuration holds too much: %d sources past %d and %d placements past %d are dropped",
               droppedSources, MAX_SOURCES, droppedPlacements, MAX_PLACEMENTS);
    }
    // Always true, so an adsources element counts as read even when it adds nothing.
    return true;
}

bool ADManagerImpl::parsePositions(const void* element, ADPositionList& positions) {
    const Tree& list = *static_cast<const Tree*>(element);
    int droppedPositions = 0;
    int droppedAgents = 0;
    for (const auto& child : list) {
        if (child.first != "adposition") {
            continue;
        }
        const Tree* attributes = attributesOf(child.second);
        if (attributes == nullptr) {
            continue;
        }
        if (positions.size() >= static_cast<std::size_t>(MAX_POSITIONS)) {
            ++droppedPositions;
            continue;
        }
        auto position = std::make_shared<ADPosition>();
        position->name = attribute(attributes, "name");
        position->type = attribute(attributes, "type");
        position->rate = intAttribute(attributes, "rate");
        position->delaytime = intAttribute(attributes, "delaytime");
        position->setAgents(attribute(attributes, "agent"));
        position->setPercents(attribute(attributes, "agentpecent"));
        const std::size_t most = static_cast<std::size_t>(MAX_POSITION_AGENTS);
        // Agents and shares are cut to the cap separately. Example: 305 agents and 302 shares
        // count 5 as dropped, and both lists end at 300.
        if (position->agents.size() > most || position->percents.size() > most) {
            droppedAgents += static_cast<int>(std::max(position->agents.size(), position->percents.size()) - most);
            position->agents.resize(std::min(position->agents.size(), most));
            position->percents.resize(std::min(position->percents.size(), most));
        }
        readExtraParams(child.second, *position);
        positions.push_back(position);
    }
    if (droppedPositions > 0 || droppedAgents > 0) {
        logTag("ADLog",
               "the ad configuration holds too much: %d positions past %d and %d agents or shares past %d "
               "of a position are dropped",
               droppedPositions, MAX_POSITIONS, droppedAgents, MAX_POSITION_AGENTS);
    }
    return true;
}

bool ADManagerImpl::parseConfig(const std::string& text, ADSourceList& sources, ADPositionList& positions,
                                int& videoLimitNum) {
    // Empty text, or text past the reply limits, is refused before any parsing.
    if (text.empty() || !isReplyWithinLimits(text, "ADLog", "the ad configuration")) {
        return false;
    }
    bool sourcesRead = false;
    bool positionsRead = false;
    try {
        std::istringstream stream(text);
        Tree document;
        // Throws on malformed XML, and get_child throws when there is no root element; both end in
        // the catch and return false.
        boost::property_tree::read_xml(stream, document);
        const Tree& root = document.get_child("root");
        for (const auto& child : root) {
            if (child.first == "adsources") {
                // Several adsources or adpositions elements add to the same lists, and any one of
                // them sets its flag.
                sourcesRead = parseSources(&child.second, sources) || sourcesRead;
            } else if (child.first == "adpositions") {
                positionsRead = parsePositions(&child.second, positions) || positionsRead;
            } else if (child.first == "VideoLimitNum" || child.first == "Debug") {
                // Non-integer content stops the whole walk, so adsources or adpositions after it
                // are not read; values taken before it stay.
                const boost::optional<int> value = child.second.get_value_optional<int>();
                if (!value) {
                    // The reading ends at a value that is not an integer.
                    break;
                }
                if (child.first == "Debug") {
                    // Debug is written to the manager at once, even if the parse later fails or
                    // its result is not taken.
                    m_debug = *value;
                } else {
                    videoLimitNum = *value;
                }
            }
        }
    } catch (const std::exception& error) {
        logTag("ADLog", "the ad configuration does not read: %s", error.what());
        return false;
    }
    // When false is returned, sources and positions may still hold partial results.
    return sourcesRead && positionsRead;
}

// Replaces the whole configuration and marks it loaded; items already loaded and ads already open
// are left as they are.
void ADManagerImpl::takeConfig(ADSourceList sources, ADPositionList positions, int videoLimitNum) {
    m_sources = std::move(sources);
    m_positions = std::move(positions);
    m_videoLimitNum = videoLimitNum;
    m_configLoaded = true;
}

void ADManagerImpl::loadConfig() {
    // An existing configuration is never replaced here; only the first successful read is taken.
    if (!m_configLoaded) {
        ADSourceList sources;
        ADPositionList positions;
        int videoLimitNum = 0;
        const std::string stored = Prefs::getInstance()->getString("ConfigAD", "");
        // A stored server reply wins over the resource files.
        if (!stored.empty() && parseConfig(stored, sources, positions, videoLimitNum)) {
            takeConfig(sources, positions, videoLimitNum);
            logTag("ADLog", "ADConfig Use Local Saved");
        } else {
            // parseConfig may have left partial lists from the stored text, so they are cleared
            // before the files are read.
            sources.clear();
            positions.clear();
            videoLimitNum = 0;
            FileUtils* files = FileUtils::getInstance();
            std::string text =
                files->getStringFromFile("ConfigAD." + SysConfig::getInstance()->getPackageName() + ".xml");
            if (text.empty()) {
                text = files->getStringFromFile("ConfigAD.xml");
            }
            if (!text.empty() && parseConfig(text, sources, positions, videoLimitNum)) {
                takeConfig(sources, positions, videoLimitNum);
                logTag("ADLog", "ADConfig Use Local Default");
            }
        }
    }
    // Ads start loading only once there is a configuration; otherwise a later net reply may start
    // them.
    if (m_configLoaded) {
        loadAdInitial();
    }
    // The listener reaches the manager through current(), so it does nothing once the manager is
    // gone.
    MMChnlManager::getInstance()->addMMChnlChangedListener([](MMChnl* record) {
        if (ADManagerImpl* manager = current()) {
            manager->onMMChnlChanged(record);
        }
    });
}

void ADManagerImpl::onMMChnlChanged(MMChnl* record) {
    // The local channel file never asks for a configuration.
    if (record == nullptr || dynamic_cast<MMChnlNet*>(record) == nullptr) {
        return;
    }
    if (const std::string* address = record->getValue("apiGet")) {
        setApiGet(*address);
    }
}

void ADManagerImpl::setApiGet(const std::string& address) {
    // An empty address sends no request and keeps the previous m_apiGet.
    if (address.empty()) {
        return;
    }
    m_apiGet = address;
    SysConfig* config = SysConfig::getInstance();
    // The parameters are joined as written, without URL encoding, and the whole string is then
    // base64-encoded as the body.
    std::string parameters = "appid=" + config->getAppId() + "&pid=" + config->getPrjId() + "&lsn=" +
                             config->getLsn() + "&imei=" + config->getImei() + "&imsi=" + config->getImsi() +
                             "&child=" + config->getChannelId() + "&mmappid=" + config->getMmAppId();
    const std::string agents = getAgents();
    if (!agents.empty()) {
        parameters += "&adagents=" + agents;
    }
    std::string supported;
    try {
        // ConfigKelno.xml may be absent: missing, oversized or unreadable content leaves supported
        // empty, and adnames is left out of the request.
        const std::string kelnoConfig = FileUtils::getInstance()->getStringFromFile("ConfigKelno.xml");
        if (!kelnoConfig.empty() && isReplyWithinLimits(kelnoConfig, "ADLog", "ConfigKelno.xml")) {
            std::istringstream stream(kelnoConfig);
            Tree document;
            boost::property_tree::read_xml(stream, document);
            supported = document.get<std::string>("ConfigKelno.SupportAdPositions", "");
        }
    } catch (const std::exception&) {
        supported.clear();
    }
    if (!supported.empty()) {
        parameters += "&adnames=" + supported;
    }
    const std::string body = base64Encode(parameters);
    ADManagerImpl* owner = this;
    // The address and the body are made above, on the main thread: the worker reads no process state.
    startWorker("the ad configuration's request", [address, body, owner]() {
        // Redirects are not followed, and the request waits up to CONFIG_TIMEOUT_SECONDS.
        net::Options options;
        options.cacheResolved = true;
        options.followRedirects = false;
        options.timeout = CONFIG_TIMEOUT_SECONDS;
        const net::Response response = net::post(address, body, options);
        // Any status other than 200 drops the reply without a log.
        if (response.status != 200) {
            return;
        }
        const std::string reply = response.body;
        // The manager (and its Debug value) is looked at on the main thread, where it lives.
        runOnMainThread([owner, reply]() {
            ADManagerImpl* manager = current();
            // A replaced manager, or Debug 1, leaves the reply unused and unsaved.
            if (manager != owner || manager->getDebug() == 1) {
                return;
            }
            // A reply past MAX_REPLY_BYTES is neither stored nor parsed.
            if (reply.size() > MAX_REPLY_BYTES) {
                logTag("ADLog", "an ad configuration of %zu bytes is not kept", reply.size());
                return;
            }
            Prefs* prefs = Prefs::getInstance();
            // Saved before parsing, so even a reply that fails to parse replaces the stored one.
            // At the next start loadConfig tries it first and falls back to the files if it fails.
            prefs->setString("ConfigAD", reply);
            prefs->save();
            logTag("ADLog", "ADConfig Save Net %s", reply.c_str());
            // With a configuration already in use, the new reply only takes effect at the next
            // start, through the stored path.
            if (manager->m_configLoaded) {
                return;
            }
            ADSourceList sources;
            ADPositionList positions;
            int videoLimitNum = 0;
            // Parsed into fresh lists, so a failed parse leaves the manager unconfigured, with at
            // most m_debug changed.
            if (manager->parseConfig(reply, sources, positions, videoLimitNum)) {
                manager->takeConfig(sources, positions, videoLimitNum);
                logTag("ADLog", "ADConfig Use Net");
                // No earlier configuration existed here, so loadAdInitial's call_once has not yet
                // run, and this call performs the initial load.
                manager->loadAdInitial();
            }
        });
    });
}

} // namespace ad
} // namespace kelno
