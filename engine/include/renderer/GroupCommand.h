#pragma once
// A command that stands for a whole render queue: between Renderer::pushGroup(id) and popGroup()
// commands go into that queue, which is drawn where the group command sits (clipping nodes,
// render textures).

#include <unordered_map>
#include <vector>

#include "base/Ref.h"
#include "renderer/RenderCommand.h"

namespace cocos2d {

class Renderer;

class GroupCommandManager : public Ref {
public:
    /** A free render queue id (made when none is free). */
    int getGroupID();
    void releaseGroupID(int groupID);

    /** The renderer that makes the queues (null once it is gone). */
    void setRenderer(Renderer* renderer) { _renderer = renderer; }

    CC_CONSTRUCTOR_ACCESS : explicit GroupCommandManager(Renderer* renderer);
    ~GroupCommandManager();

protected:
    Renderer* _renderer;
    std::unordered_map<int, bool> _groupMapping;
    std::vector<int> _unusedIDs;
};

class GroupCommand : public RenderCommand {
public:
    GroupCommand();
    ~GroupCommand() override;

    void init(float globalOrder);
    int getRenderQueueID() const { return _renderQueueID; }

protected:
    int _renderQueueID;
    GroupCommandManager* _manager; // retained: the id belongs to that renderer
};

} // namespace cocos2d
