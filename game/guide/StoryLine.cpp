/*
 * Stores a story step's hero id, 0 at construction, and sets the step's guide type.
 */
#include "StoryLine.h"

StoryLine::StoryLine() : m_heroId(0) {
    setGuideType(TYPE_STORY_LINE);
}

int StoryLine::getHeroId() const {
    return m_heroId;
}

void StoryLine::setHeroId(int heroId) {
    m_heroId = heroId;
}
