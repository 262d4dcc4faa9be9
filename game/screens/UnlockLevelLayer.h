// The chapter unlock screen of a chapter, over the level choice.
#pragma once

#include "BaseDialogLayer.h"

class UnlockLevelLayer : public BaseDialogLayer {
public:
    static UnlockLevelLayer* create(int chapter);

    UnlockLevelLayer();
    virtual bool initWithChapter(int chapter);

    int getChapter() const { return m_chapter; }

private:
    int m_chapter;
};
