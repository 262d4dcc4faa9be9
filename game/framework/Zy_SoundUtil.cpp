/*
 * Rate-limits plays in front of the audio engine. Each call reads a 32-bit millisecond clock and
 * refuses if it follows the last accepted start too closely, or if too many starts already fall
 * inside the burst window. Otherwise it starts the sound and records its time and engine id. The
 * two deques grow together and are trimmed from the front together. stopAllEffects stops the
 * recorded ids and clears both.
 */
#include "Zy_SoundUtil.h"

#include "Zy_Utils.h"

#include "SimpleAudioEngine.h"

namespace {

// A gap this long starts the bookkeeping afresh.
constexpr std::uint32_t FORGET_AFTER_MS = 10000;
// The window in which at most maximum count + 1 plays of one file start.
constexpr std::uint32_t BURST_WINDOW_MS = 650;

} // namespace

Zy_SoundUtil::Zy_SoundUtil() : m_minInterval(5), m_maxCount(5), m_lastStart(0) {}

Zy_SoundUtil::~Zy_SoundUtil() = default;

int Zy_SoundUtil::getMinInterval() {
    return m_minInterval;
}

void Zy_SoundUtil::setMinInterval(int milliseconds) {
    m_minInterval = milliseconds;
}

int Zy_SoundUtil::getMaxCount() {
    return m_maxCount;
}

void Zy_SoundUtil::setMaxCount(int count) {
    m_maxCount = count;
}

int Zy_SoundUtil::playEffect(const char* file, bool loop) {
    const std::uint32_t now = Zy_Utils::getInstance()->getCurrentMillis();
    if (now < m_lastStart) {
        // The clock stepped back or the 32-bit count wrapped: count from here.
        m_lastStart = now;
    } else if (now - m_lastStart > FORGET_AFTER_MS) {
        m_startTimes.clear();
        m_effectIds.clear();
    }
    // With the default interval 5, a call 5 ms after the last start is refused and one 6 ms after
    // passes. The signed cast compares correctly even for a negative m_minInterval.
    if (static_cast<std::int64_t>(now - m_lastStart) <= m_minInterval) {
        return -1;
    }
    // More than m_maxCount recorded starts means the window is full. With the default 5, a seventh
    // start is refused while the oldest of six is at most 650 ms old; otherwise the oldest is
    // dropped to make room.
    if (static_cast<std::int64_t>(m_startTimes.size()) > m_maxCount) {
        if (now - m_startTimes.front() <= BURST_WINDOW_MS) {
            return -1;
        }
        m_startTimes.pop_front();
        if (!m_effectIds.empty()) {
            m_effectIds.pop_front();
        }
    }
    m_lastStart = now;
    m_startTimes.push_back(now);
    // The full volume, centre pan and unit pitch are passed explicitly, so every limited play
    // sounds the same.
    const unsigned int id = CocosDenshion::SimpleAudioEngine::getInstance()->playEffect(file, loop, 1.0f, 0.0f, 1.0f);
    m_effectIds.push_back(id);
    return static_cast<int>(id);
}

void Zy_SoundUtil::stopAllEffects() {
    for (unsigned int id : m_effectIds) {
        CocosDenshion::SimpleAudioEngine::getInstance()->stopEffect(id);
    }
    m_startTimes.clear();
    m_effectIds.clear();
}
