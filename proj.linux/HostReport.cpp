/*
 * Gathers the state that `--report` prints at exit. A per-frame scheduler callback takes a
 * snapshot of the screen switcher's id, the class of the running scene's screen layer, the game's
 * own layers in the scene and, during a live battle, its gold, lives, wave and heroes on the map.
 * text() joins that last snapshot with every stored key, escaping control bytes. Plain keys are
 * read as they are and all others through SaveData. Without watch() no snapshot is taken, so
 * text() shows screen=-1 and "none" for the layers.
 */
#include "HostReport.h"

#include "BaseFort.h"
#include "GameLayer.h"
#include "GameManager.h"
#include "LayerManager.h"
#include "Protege.h"
#include "SaveData.h"
#include "Zy_Utils.h"

#include "base/UserDefault.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <set>
#include <typeinfo>

USING_NS_CC;

namespace {

// The key lets this scheduler entry on this object be told apart from the target's other entries.
const char* const SCHEDULE_KEY = "HostReport";
// battleLines scans the hero tower types from this one through LAST_HERO_TYPE, both included.
constexpr int FIRST_HERO_TYPE = 11;
constexpr int LAST_HERO_TYPE = 15;

// The review prompt's keys are stored plain; every other value is scrambled save data.
const std::set<std::string>& plainKeys() {
    // Built once on the first call and shared by every report afterwards.
    static const std::set<std::string> keys = {"GoComment", "PlayGameSecondTime", "LeaveCommentTime",
                                               "HaveComment"};
    return keys;
}

} // namespace

void HostReport::watch() {
    // Interval 0 and not paused runs the callback every frame. The lambda captures this, so the
    // object must outlive the scheduled entry.
    Director::getInstance()->getScheduler()->schedule([this](float) { takeFrame(); }, this, 0, false, SCHEDULE_KEY);
}

void HostReport::takeFrame() {
    m_screen = LayerManager::getInstance()->getLayerType();
    Scene* scene = Director::getInstance()->getRunningScene();
    Node* screen = screenLayerOf(scene);
    m_layer = className(screen);
    // Taken from the whole scene rather than the screen layer alone, so layers added beside it
    // also count.
    m_layers = gameLayersBelow(scene);
    m_battle = battleLines(screen);
}

// From the scene's build until its end: walks and tests follow the battle's economy by these.
std::string HostReport::battleLines(Node* screenLayer) {
    auto* battle = dynamic_cast<GameLayer*>(screenLayer);
    // A screen that is not a GameLayer, a battle not built yet, or one already over all give no
    // battle lines, so the report leaves them out.
    if (battle == nullptr || !battle->isBuilt() || battle->isBattleOver()) {
        return "";
    }
    GameManager* manager = GameManager::getInstance();
    const Protege* protege = manager->getProtege();
    // The hero types standing on the map, in type order.
    std::string heroes;
    for (int type = FIRST_HERO_TYPE; type <= LAST_HERO_TYPE; ++type) {
        const BaseFort* hero = manager->findHeroTower(type);
        // A tower with no parent is not on the map and is skipped. For example, types 11 and 13
        // standing give "11,13".
        if (hero != nullptr && hero->getParent() != nullptr) {
            heroes += (heroes.empty() ? "" : ",") + std::to_string(type);
        }
    }
    // Lives read "none" when the manager has no protege.
    return "battle.gold=" + std::to_string(Zy_Utils::getInstance()->getBattleGold()) +
           "\nbattle.lives=" + (protege != nullptr ? std::to_string(protege->getLife()) : std::string("none")) +
           "\nbattle.wave=" + std::to_string(manager->getCurrentWave()) + "/" +
           std::to_string(manager->getTotalWaves()) + "\nbattle.heroes=" + (heroes.empty() ? "none" : heroes) + "\n";
}

Node* HostReport::screenLayerOf(Scene* scene) {
    if (scene == nullptr) {
        return nullptr;
    }
    if (Node* screen = scene->getChildByTag(LayerManager::SCREEN_TAG)) {
        return screen;
    }
    // Falls back to the first child when no child has the screen tag, and returns null for an
    // empty scene.
    return scene->getChildren().empty() ? nullptr : scene->getChildren().front();
}

std::string HostReport::qualifiedClassName(const Node& node) {
    const char* mangled = typeid(node).name();
    int status = 0;
    // __cxa_demangle returns a malloc'd buffer, which the unique_ptr frees with std::free. On a
    // nonzero status the raw mangled name is returned instead.
    std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(mangled, nullptr, nullptr, &status),
                                                      std::free);
    return status == 0 && demangled ? demangled.get() : mangled;
}

std::string HostReport::className(const Node* node) {
    if (node == nullptr) {
        return "none";
    }
    const std::string name = qualifiedClassName(*node);
    // Keeps only the part after the last "::", so "cocos2d::Layer" becomes "Layer".
    const std::size_t scope = name.rfind("::");
    return scope == std::string::npos ? name : name.substr(scope + 2);
}

std::string HostReport::gameLayersBelow(const Node* node) {
    std::string names;
    if (node != nullptr) {
        addGameLayers(*node, names);
    }
    return names.empty() ? "none" : names;
}

void HostReport::addGameLayers(const Node& node, std::string& names) {
    for (const Node* child : node.getChildren()) {
        // The prefix test skips the engine's own layer classes. The recursion below still descends
        // into them, so game layers nested under engine layers are listed too.
        if (dynamic_cast<const Layer*>(child) != nullptr && qualifiedClassName(*child).rfind("cocos2d::", 0) != 0) {
            names += (names.empty() ? "" : ",") + className(child);
        }
        addGameLayers(*child, names);
    }
}

std::string HostReport::printable(const std::string& value) {
    std::string out;
    for (unsigned char c : value) {
        // Only C0 control bytes and DEL are escaped, so a newline becomes "\x0A". Bytes of 0x80
        // and above pass through, which keeps UTF-8 text intact.
        if (c < 0x20 || c == 0x7f) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\x%02X", c);
            out += escaped;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

std::string HostReport::text() const {
    // m_battle is either empty or already ends in a newline, so it is appended without a
    // separator.
    std::string report =
        "screen=" + std::to_string(m_screen) + "\nlayer=" + m_layer + "\nlayers=" + m_layers + "\n" + m_battle;
    UserDefault* store = UserDefault::getInstance();
    for (const std::string& key : store->getKeys()) {
        // Review-prompt keys are stored plain. Every other key is read back through SaveData so
        // its decoded value is printed.
        const std::string value = plainKeys().count(key) != 0
                                      ? store->getStringForKey(key.c_str(), "")
                                      : SaveData::getInstance()->getStringForKey(key.c_str(), "");
        report += key + "=" + printable(value) + "\n";
    }
    return report;
}
