/*
 * Masks a node's children with the shape of a separate stencil node, using one bit of the stencil
 * buffer per nesting level. Inside one render group, visit queues a callback that saves the GL
 * stencil state and clears this node's bit, then the stencil draw that sets the bit, then a
 * callback that limits drawing to pixels where this bit and all outer bits are set, then the
 * children, and finally a callback that restores the saved state. The file-level s_layer tracks
 * the deepest active bit while those callbacks run. The stencil is not a child, so its enter and
 * exit events and its camera mask are forwarded by hand.
 */
#include "2d/ClippingNode.h"

#include "base/Director.h"
#include "renderer/GLProgram.h"
#include "renderer/GLProgramCache.h"
#include "renderer/GLProgramState.h"
#include "renderer/Protocols.h"
#include "renderer/Renderer.h"
#include "renderer/ccGLStateCache.h"

namespace cocos2d {

namespace {
// The stencil bit of the clipping node being drawn (-1: none); nested nodes take the next bit.
int s_layer = -1;

int stencilBits() {
    GLint bits = 0;
    // Reads the bit depth of the current stencil buffer; with 8 bits, at most 8 clipping nodes can
    // be nested.
    glGetIntegerv(GL_STENCIL_BITS, &bits);
    return bits;
}
} // namespace

ClippingNode* ClippingNode::create() {
    auto* node = new (std::nothrow) ClippingNode();
    if (node && node->init()) {
        node->autorelease();
        return node;
    }
    delete node;
    return nullptr;
}

ClippingNode* ClippingNode::create(Node* stencil) {
    auto* node = new (std::nothrow) ClippingNode();
    if (node && node->init(stencil)) {
        node->autorelease();
        return node;
    }
    delete node;
    return nullptr;
}

ClippingNode::ClippingNode()
    : _stencil(nullptr), _alphaThreshold(1.0f), _inverted(false), _alphaTestState(nullptr),
      _savedStencilEnabled(GL_FALSE), _savedWriteMask(0), _savedFunc(GL_ALWAYS), _savedRef(0), _savedValueMask(0),
      _savedFail(GL_KEEP), _savedDepthFail(GL_KEEP), _savedPass(GL_KEEP), _savedDepthWriteMask(GL_TRUE), _layer(-1) {}

ClippingNode::~ClippingNode() {
    // Stops the stencil's actions before this node drops its reference to it.
    if (_stencil)
        _stencil->stopAllActions();
    CC_SAFE_RELEASE(_stencil);
    CC_SAFE_RELEASE(_alphaTestState);
}

bool ClippingNode::init() {
    return init(nullptr);
}

bool ClippingNode::init(Node* stencil) {
    if (!Node::init())
        return false;
    setStencil(stencil);
    _alphaThreshold = 1.0f;
    _inverted = false;
    return true;
}

void ClippingNode::setStencil(Node* stencil) {
    if (_stencil == stencil)
        return;
    // The stencil is no child, so its life-cycle follows this node's by hand.
    if (_stencil && _stencil->isRunning()) {
        _stencil->onExitTransitionDidStart();
        _stencil->onExit();
    }
    CC_SAFE_RETAIN(stencil);
    CC_SAFE_RELEASE(_stencil);
    _stencil = stencil;
    // The new stencil enters only when this node is already running, and it gets the
    // transition-finished event only if this node has had it.
    if (_stencil && isRunning()) {
        _stencil->onEnter();
        if (_isTransitionFinished)
            _stencil->onEnterTransitionDidFinish();
    }
}

void ClippingNode::onEnter() {
    Node::onEnter();
    // On enter, this node goes first and then the stencil; the exit handlers below run the stencil
    // first, mirroring that order.
    if (_stencil)
        _stencil->onEnter();
}

void ClippingNode::onEnterTransitionDidFinish() {
    Node::onEnterTransitionDidFinish();
    if (_stencil)
        _stencil->onEnterTransitionDidFinish();
}

void ClippingNode::onExitTransitionDidStart() {
    if (_stencil)
        _stencil->onExitTransitionDidStart();
    Node::onExitTransitionDidStart();
}

void ClippingNode::onExit() {
    if (_stencil)
        _stencil->onExit();
    Node::onExit();
}

void ClippingNode::setCameraMask(unsigned short mask, bool applyChildren) {
    Node::setCameraMask(mask, applyChildren);
    // Keeps the stencil visible to the same cameras as the children.
    if (_stencil)
        _stencil->setCameraMask(mask, applyChildren);
}

void ClippingNode::visitChildren(Renderer* renderer, uint32_t flags) {
    // Children with a negative local z are drawn before this node's own draw and the rest after
    // it; the stencil test set up in visit covers both.
    sortAllChildren();
    ssize_t i = 0;
    for (; i < _children.size(); ++i) {
        Node* child = _children.at(i);
        if (child->getLocalZOrder() >= 0)
            break;
        child->visit(renderer, _modelViewTransform, flags);
    }
    draw(renderer, _modelViewTransform, flags);
    for (; i < _children.size(); ++i)
        _children.at(i)->visit(renderer, _modelViewTransform, flags);
}

// Textured stencil nodes get the alpha-test program, so their clear pixels mark nothing.
void ClippingNode::applyAlphaThreshold(Node* node) {
    // The alpha-test program state is made once, retained and reused on every later call; if the
    // program is missing, nothing is changed.
    if (!_alphaTestState) {
        GLProgram* program =
            GLProgramCache::getInstance()->getGLProgram(GLProgram::SHADER_NAME_POSITION_TEXTURE_ALPHA_TEST_NO_MV);
        if (!program)
            return;
        _alphaTestState = GLProgramState::create(program);
        CC_SAFE_RETAIN(_alphaTestState);
    }
    _alphaTestState->setUniformFloat(GLProgram::UNIFORM_NAME_ALPHA_TEST_VALUE, _alphaThreshold);
    // Only nodes that take a texture get the program, but the walk still descends into every
    // child.
    if (dynamic_cast<TextureProtocol*>(node))
        node->setGLProgramState(_alphaTestState);
    for (Node* child : node->getChildren())
        applyAlphaThreshold(child);
}

void ClippingNode::visit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags) {
    // Returns before any matrix push, so there is nothing to undo.
    if (!_visible || !hasContent())
        return;
    uint32_t flags = processParentFlags(parentTransform, parentFlags);
    Director* director = Director::getInstance();
    director->pushMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_MODELVIEW);
    director->loadMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_MODELVIEW, _modelViewTransform);

    // Without a GL context the children are still visited, but without any stencil commands.
    if (!GL::isContextAvailable()) {
        visitChildren(renderer, flags);
        director->popMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_MODELVIEW);
        return;
    }

    // The group keeps the stencil callbacks, the stencil draw and the children together in one
    // queue, so they run in this order.
    _groupCommand.init(_globalZOrder);
    renderer->addCommand(&_groupCommand);
    renderer->pushGroup(_groupCommand.getRenderQueueID());

    _beforeVisitCmd.init(_globalZOrder);
    // The lambdas capture this, so the node must still exist when the renderer runs the queued
    // commands.
    _beforeVisitCmd.func = [this]() { onBeforeVisit(); };
    renderer->addCommand(&_beforeVisitCmd);
    if (_stencil && _stencil->isVisible()) {
        // At the default threshold of 1, the stencil keeps its own programs.
        if (_alphaThreshold < 1.0f)
            applyAlphaThreshold(_stencil);
        _stencil->visit(renderer, _modelViewTransform, flags);
    }
    _afterDrawStencilCmd.init(_globalZOrder);
    _afterDrawStencilCmd.func = [this]() { onAfterDrawStencil(); };
    renderer->addCommand(&_afterDrawStencilCmd);

    visitChildren(renderer, flags);

    _afterVisitCmd.init(_globalZOrder);
    _afterVisitCmd.func = [this]() { onAfterVisit(); };
    renderer->addCommand(&_afterVisitCmd);
    renderer->popGroup();
    director->popMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_MODELVIEW);
}

void ClippingNode::onBeforeVisit() {
    // Takes the bit after the enclosing clipping node's: the outermost gets bit 0 and the one
    // inside it bit 1.
    _layer = s_layer + 1;
    if (_layer >= stencilBits()) {
        // No bit left: the children are drawn unclipped rather than not at all.
        static bool logged = false;
        if (!logged) {
            logged = true;
            log("ClippingNode: not enough stencil bits for %d nested clipping nodes", _layer + 1);
        }
        _layer = -1;
        return;
    }
    // Saving the state below lets onAfterVisit put back whatever an outer clipping node or other
    // code had set.
    s_layer = _layer;
    GLint value = 0;
    _savedStencilEnabled = glIsEnabled(GL_STENCIL_TEST);
    glGetIntegerv(GL_STENCIL_WRITEMASK, &value);
    _savedWriteMask = static_cast<GLuint>(value);
    glGetIntegerv(GL_STENCIL_FUNC, &value);
    _savedFunc = static_cast<GLenum>(value);
    glGetIntegerv(GL_STENCIL_REF, &_savedRef);
    glGetIntegerv(GL_STENCIL_VALUE_MASK, &value);
    _savedValueMask = static_cast<GLuint>(value);
    glGetIntegerv(GL_STENCIL_FAIL, &value);
    _savedFail = static_cast<GLenum>(value);
    glGetIntegerv(GL_STENCIL_PASS_DEPTH_FAIL, &value);
    _savedDepthFail = static_cast<GLenum>(value);
    glGetIntegerv(GL_STENCIL_PASS_DEPTH_PASS, &value);
    _savedPass = static_cast<GLenum>(value);
    glGetBooleanv(GL_DEPTH_WRITEMASK, &_savedDepthWriteMask);

    GLuint bit = 1u << _layer;
    glEnable(GL_STENCIL_TEST);
    // Depth writes are off, so the stencil geometry cannot hide what is drawn later.
    glDepthMask(GL_FALSE);
    // A 1 in this node's bit means "show": start with everything shown when inverted, nothing otherwise.
    glStencilMask(bit);
    glClearStencil(_inverted ? 0xFF : 0);
    // glClear honours the stencil write mask, so only this node's bit is reset and the outer
    // nodes' bits survive.
    glClear(GL_STENCIL_BUFFER_BIT);
    // The stencil's own pixels never reach the colour buffer; they only flip the bit.
    glStencilFunc(GL_NEVER, static_cast<GLint>(bit), bit);
    // With GL_NEVER every stencil pixel takes the fail path: REPLACE writes the reference and sets
    // the bit, while the inverted mode's ZERO clears it.
    glStencilOp(_inverted ? GL_ZERO : GL_REPLACE, GL_KEEP, GL_KEEP);
}

void ClippingNode::onAfterDrawStencil() {
    if (_layer < 0)
        return;
    // Children pass where this bit and the bits of all enclosing clipping nodes are set.
    GLuint bit = 1u << _layer;
    // Example: at layer 1, bit is 2 and bitsUpToHere is 3, so children pass only where bits 0 and
    // 1 are both 1.
    GLuint bitsUpToHere = bit | (bit - 1);
    glStencilFunc(GL_EQUAL, static_cast<GLint>(bitsUpToHere), bitsUpToHere);
    glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
    // A write mask of 0 keeps the children from changing the mask for later siblings.
    glStencilMask(0);
}

void ClippingNode::onAfterVisit() {
    if (_layer < 0)
        return;
    // Restores the state saved in onBeforeVisit, and disables the test only if it was off before.
    glStencilFunc(_savedFunc, _savedRef, _savedValueMask);
    glStencilOp(_savedFail, _savedDepthFail, _savedPass);
    glStencilMask(_savedWriteMask);
    glDepthMask(_savedDepthWriteMask);
    if (!_savedStencilEnabled)
        glDisable(GL_STENCIL_TEST);
    // Hands the layer back, so the next sibling at this depth reuses the same bit.
    s_layer = _layer - 1;
    _layer = -1;
}

} // namespace cocos2d
