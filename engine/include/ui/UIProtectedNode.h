#pragma once
// A node with a second list of children kept apart from getChildren(): a widget's own renderers
// (its sprites and labels) live there, so that the children a caller adds, and finds, are only
// its own. Protected children take part in drawing, life cycle, colour and opacity like children:
// drawn protected-first within each side of the node's own drawing (negative z, then the rest).

#include "2d/Node.h"

namespace cocos2d {

class ProtectedNode : public Node {
public:
    static ProtectedNode* create();

    virtual void addProtectedChild(Node* child);
    virtual void addProtectedChild(Node* child, int localZOrder);
    virtual void addProtectedChild(Node* child, int localZOrder, int tag);
    virtual Node* getProtectedChildByTag(int tag);
    virtual void removeProtectedChild(Node* child, bool cleanup = true);
    virtual void removeProtectedChildByTag(int tag, bool cleanup = true);
    virtual void removeAllProtectedChildren();
    virtual void removeAllProtectedChildrenWithCleanup(bool cleanup);
    virtual void reorderProtectedChild(Node* child, int localZOrder);
    virtual void sortAllProtectedChildren();
    Vector<Node*>& getProtectedChildren() { return _protectedChildren; }
    const Vector<Node*>& getProtectedChildren() const { return _protectedChildren; }

    virtual void reorderChild(Node* child, int localZOrder) override;
    /** A protected child leaves through removeProtectedChild (removeFromParent reaches here). */
    virtual void removeChild(Node* child, bool cleanup = true) override;
    virtual void visit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags) override;
    virtual void cleanup() override;
    virtual void onEnter() override;
    virtual void onEnterTransitionDidFinish() override;
    virtual void onExit() override;
    virtual void onExitTransitionDidStart() override;
    virtual void updateDisplayedOpacity(GLubyte parentOpacity) override;
    virtual void updateDisplayedColor(const Color3B& parentColor) override;
    virtual void disableCascadeColor() override;
    virtual void disableCascadeOpacity() override;
    virtual void setCameraMask(unsigned short mask, bool applyChildren = true) override;

    CC_CONSTRUCTOR_ACCESS : ProtectedNode();
    virtual ~ProtectedNode();

protected:
    void insertProtectedChild(Node* child, int z);

    Vector<Node*> _protectedChildren;
    bool _reorderProtectedChildDirty;

private:
    CC_DISALLOW_COPY_AND_ASSIGN(ProtectedNode);
};

} // namespace cocos2d
