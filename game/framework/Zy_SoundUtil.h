// A per-file rate limiter of sound effects: it refuses a play that follows the previous one too
// closely or that would exceed a few plays within 650 ms, so that many towers firing at once do
// not pile up the same sound.
#pragma once

#include <cstdint>
#include <deque>

class Zy_SoundUtil {
public:
    Zy_SoundUtil();
    virtual ~Zy_SoundUtil();

    virtual int getMinInterval();
    virtual void setMinInterval(int milliseconds);
    virtual int getMaxCount();
    virtual void setMaxCount(int count);

    // The engine effect id, or -1 when refused.
    int playEffect(const char* file, bool loop);
    // Stops every kept effect and forgets them.
    void stopAllEffects();

private:
    int m_minInterval;
    int m_maxCount;
    std::uint32_t m_lastStart;
    std::deque<std::uint32_t> m_startTimes;
    std::deque<unsigned int> m_effectIds;
};
