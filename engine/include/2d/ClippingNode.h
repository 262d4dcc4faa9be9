#pragma once
// Draws its children only where its stencil node draws (or, inverted, only where it does not),
// through the stencil buffer: each nested clipping node uses one stencil bit. An invisible
// stencil marks nothing: the children then show nowhere, or everywhere when inverted. With an
// alpha threshold below 1, stencil pixels whose alpha is at most the threshold do not count.
// Headless the children are visited unclipped (there is nothing to clip).

#include "2d/Node.h"
#include "renderer/CustomCommand.h"
#include "renderer/GroupCommand.h"

namespace cocos2d {

class GLProgramState;

class ClippingNode : public Node {
public:
    static ClippingNode* create();
    static ClippingNode* create(Node* stencil);

    Node* getStencil() const { return _stencil; }
    void setStencil(Node* stencil);
    /** Whether there are children to clip. */
    virtual bool hasContent() const { return !_children.empty(); }
    GLfloat getAlphaThreshold() const { return _alphaThreshold; }
    void setAlphaThreshold(GLfloat alphaThreshold) { _alphaThreshold = alphaThreshold; }
    bool isInverted() const { return _inverted; }
    void setInverted(bool inverted) { _inverted = inverted; }

    virtual void onEnter() override;
    virtual void onEnterTransitionDidFinish() override;
    virtual void onExitTransitionDidStart() override;
    virtual void onExit() override;
    virtual void visit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags) override;
    virtual void setCameraMask(unsigned short mask, bool applyChildren = true) override;

    CC_CONSTRUCTOR_ACCESS : ClippingNode();
    virtual ~ClippingNode();
    virtual bool init() override;
    virtual bool init(Node* stencil);

protected:
    void onBeforeVisit();
    void onAfterDrawStencil();
    void onAfterVisit();
    void applyAlphaThreshold(Node* node);
    void visitChildren(Renderer* renderer, uint32_t flags);

    Node* _stencil;
    GLfloat _alphaThreshold;
    bool _inverted;
    GLProgramState* _alphaTestState;

    GroupCommand _groupCommand;
    CustomCommand _beforeVisitCmd;
    CustomCommand _afterDrawStencilCmd;
    CustomCommand _afterVisitCmd;

    // The stencil state found before this node's pass, restored after it.
    GLboolean _savedStencilEnabled;
    GLuint _savedWriteMask;
    GLenum _savedFunc;
    GLint _savedRef;
    GLuint _savedValueMask;
    GLenum _savedFail;
    GLenum _savedDepthFail;
    GLenum _savedPass;
    GLboolean _savedDepthWriteMask;
    int _layer;

private:
    CC_DISALLOW_COPY_AND_ASSIGN(ClippingNode);
};

} // namespace cocos2d
