#include "UnlockLevelLayer.h"

#include "TwoPhaseCreate.h"

UnlockLevelLayer* UnlockLevelLayer::create(int chapter) {
    return createAutoreleasedWith<UnlockLevelLayer>(
        [&](UnlockLevelLayer& layer) { return layer.initWithChapter(chapter); });
}

UnlockLevelLayer::UnlockLevelLayer() : m_chapter(0) {}

bool UnlockLevelLayer::initWithChapter(int chapter) {
    if (!BaseDialogLayer::init(0)) {
        return false;
    }
    m_chapter = chapter;
    runScaleBigAction();
    return true;
}
