// A tutorial step in which a hero (with a portrait and a voice) or the narrator (a bar at the
// bottom, heroId 0) speaks a line.
#pragma once

#include "GuideBase.h"

class StoryLine : public GuideBase {
public:
    StoryLine();

    // 0 for the narrator's bar; 1 to 5 the portrait beside the line.
    virtual int getHeroId() const;
    virtual void setHeroId(int heroId);

private:
    int m_heroId;
};
