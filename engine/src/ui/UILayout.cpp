/*
 * Container widget that places its children in a vertical or horizontal line, paints an optional
 * colour or gradient layer and a background picture behind them, and can clip drawing to its
 * bounds with the scissor test. Adding, removing, resizing or changing the type marks the layout
 * dirty, and visit runs doLayout once for each dirty state before drawing. Children get a layout
 * parameter of the kind the layout type needs when they are added or when the type changes.
 * Clipping queues render commands before and after the children; they set the scissor to the rect
 * shared with the nearest clipping ancestor and then restore the previous scissor state.
 */
#include "ui/UILayout.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "2d/LayerColor.h"
#include "2d/Sprite.h"
#include "UIImageRenderer.h"
#include "base/Director.h"
#include "math/AffineTransform.h"
#include "platform/GL.h"
#include "platform/GLView.h"
#include "renderer/Renderer.h"

namespace cocos2d {
namespace ui {

namespace {
// Both backgrounds sit below children at z 0, with the colour layer under the picture.
const int kBackGroundColorZ = -2;
const int kBackGroundImageZ = -1;

// The background colour layer. Solid, it is one colour; as a gradient its corners run from the
// start colour to the end colour along a direction, the corner furthest back getting the start
// colour and the one furthest ahead the end colour.
class BackGroundColorLayer : public LayerColor {
public:
    static BackGroundColorLayer* create(const Color4B& color) {
        auto* layer = new (std::nothrow) BackGroundColorLayer();
        if (layer && layer->initWithColor(color)) {
            layer->autorelease();
            return layer;
        }
        delete layer;
        return nullptr;
    }

    // Switches the layer to gradient mode and recomputes the vertex colours at once.
    void setGradient(const Color3B& start, const Color3B& end, const Vec2& along) {
        _gradient = true;
        _start = start;
        _end = end;
        _along = along;
        updateColor();
    }

protected:
    void updateColor() override {
        // The base computes solid colours and alpha; gradient mode then overwrites only the RGB of
        // the four vertices.
        LayerColor::updateColor();
        if (!_gradient)
            return;
        Vec2 along = _along;
        const float length = along.length();
        // A zero vector falls back to (0, -1), the layout's default direction.
        along = length > 0 ? along / length : Vec2(0.0f, -1.0f);
        // Corners in the order of the layer's vertices, in half sizes from the centre.
        static const Vec2 kCorners[4] = {Vec2(-1, -1), Vec2(1, -1), Vec2(-1, 1), Vec2(1, 1)};
        // The largest projection of a corner on the direction, so dividing by it puts the furthest
        // corners at exactly -1 and +1. Along (0,-1) reach is 1: the bottom corners get t 1 (end
        // colour) and the top ones t 0 (start). Along (1,1) reach is about 1.414: corner (1,1)
        // gets t 1, (-1,-1) gets t 0 and the other two get 0.5.
        const float reach = std::fabs(along.x) + std::fabs(along.y);
        for (int i = 0; i < 4; ++i) {
            const float t = (kCorners[i].dot(along) / reach + 1.0f) / 2.0f;
            auto channel = [t](GLubyte from, GLubyte to, GLubyte shade) {
                // The interpolated channel is scaled by the displayed colour, so tinting the layer
                // still shades the gradient; a white layer leaves it as given.
                return (from + (to - from) * t) / 255.0f * (shade / 255.0f);
            };
            _squareColors[i].r = channel(_start.r, _end.r, _displayedColor.r);
            _squareColors[i].g = channel(_start.g, _end.g, _displayedColor.g);
            _squareColors[i].b = channel(_start.b, _end.b, _displayedColor.b);
        }
    }

private:
    bool _gradient = false;
    Color3B _start;
    Color3B _end;
    Vec2 _along;
};

} // namespace

Layout* Layout::create() {
    auto* layout = new (std::nothrow) Layout();
    if (layout && layout->init()) {
        layout->autorelease();
        return layout;
    }
    delete layout;
    return nullptr;
}

// Defaults: gradient direction (0,-1), absolute layout, scissor clipping, and dirty so that the
// first visit lays out.
Layout::Layout()
    : _backGroundScale9Enabled(false), _backGroundImage(nullptr), _colorType(BackGroundColorType::NONE),
      _bgImageTexType(TextureResType::LOCAL), _backGroundImageColor(Color3B::WHITE), _backGroundImageOpacity(255),
      _colorRender(nullptr), _cColor(Color3B::WHITE), _gStartColor(Color3B::WHITE), _gEndColor(Color3B::WHITE),
      _alongVector(0.0f, -1.0f), _cOpacity(255), _clippingEnabled(false), _layoutType(Type::ABSOLUTE),
      _clippingType(ClippingType::SCISSOR), _doLayoutDirty(true), _scissorOldState(false) {}

Layout::~Layout() {}

bool Layout::init() {
    if (!Widget::init())
        return false;
    // Layouts keep a custom size, starting at zero and anchored at the bottom-left corner.
    ignoreContentAdaptWithSize(false);
    setContentSize(Size::ZERO);
    setAnchorPoint(Vec2::ZERO);
    return true;
}

std::string Layout::getDescription() const {
    return "<Layout | Tag = " + std::to_string(_tag) + ">";
}

// Children ----------------------------------------------------------------------------------------

void Layout::addChild(Node* child, int localZOrder, int tag) {
    if (auto* widget = dynamic_cast<Widget*>(child))
        supplyTheLayoutParameterLackToChild(widget);
    Widget::addChild(child, localZOrder, tag);
    _doLayoutDirty = true;
}

void Layout::addChild(Node* child, int localZOrder, const std::string& name) {
    if (auto* widget = dynamic_cast<Widget*>(child))
        supplyTheLayoutParameterLackToChild(widget);
    Widget::addChild(child, localZOrder, name);
    _doLayoutDirty = true;
}

void Layout::removeChild(Node* child, bool cleanup) {
    Widget::removeChild(child, cleanup);
    _doLayoutDirty = true;
}

void Layout::removeAllChildren() {
    removeAllChildrenWithCleanup(true);
}

void Layout::removeAllChildrenWithCleanup(bool cleanup) {
    Widget::removeAllChildrenWithCleanup(cleanup);
    _doLayoutDirty = true;
}

void Layout::supplyTheLayoutParameterLackToChild(Widget* child) {
    if (!child)
        return;
    // Only a missing parameter, or one of the wrong kind, is replaced; a fitting one keeps its
    // margins and gravity. Absolute and other types leave children as they are.
    switch (_layoutType) {
    case Type::VERTICAL:
    case Type::HORIZONTAL: {
        auto* parameter = dynamic_cast<LinearLayoutParameter*>(child->getLayoutParameter());
        if (!parameter)
            child->setLayoutParameter(LinearLayoutParameter::create());
        break;
    }
    case Type::RELATIVE: {
        auto* parameter = dynamic_cast<RelativeLayoutParameter*>(child->getLayoutParameter());
        if (!parameter)
            child->setLayoutParameter(RelativeLayoutParameter::create());
        break;
    }
    default:
        break;
    }
}

void Layout::setLayoutType(Type type) {
    _layoutType = type;
    // Children already present get fitting parameters too.
    for (Node* child : _children)
        if (auto* widget = dynamic_cast<Widget*>(child))
            supplyTheLayoutParameterLackToChild(widget);
    _doLayoutDirty = true;
}

// Placement ---------------------------------------------------------------------------------------

void Layout::forceDoLayout() {
    // Marks the layout dirty first, so doLayout runs even when nothing has changed.
    _doLayoutDirty = true;
    doLayout();
}

void Layout::doLayout() {
    if (!_doLayoutDirty)
        return;
    // Cleared before the type check, so non-linear layouts are marked done without moving their
    // children.
    _doLayoutDirty = false;
    if (_layoutType != Type::VERTICAL && _layoutType != Type::HORIZONTAL)
        return;
    // Sorting first places children in z order, then in the order they were added.
    sortAllChildren();
    const Size& size = _contentSize;
    // Vertical layouts stack from the top edge downwards; horizontal layouts run from the left
    // edge.
    float cursor = _layoutType == Type::VERTICAL ? size.height : 0.0f;
    for (Node* child : _children) {
        auto* widget = dynamic_cast<Widget*>(child);
        if (!widget)
            continue;
        auto* parameter = dynamic_cast<LinearLayoutParameter*>(widget->getLayoutParameter());
        // Without a linear parameter, a child gets no margins and no gravity.
        Margin margin = parameter ? parameter->getMargin() : Margin::ZERO;
        auto gravity = parameter ? parameter->getGravity() : LinearLayoutParameter::LinearGravity::NONE;
        const Vec2& ap = widget->getAnchorPoint();
        const Size& cs = widget->getContentSize();
        float x = 0;
        float y = 0;
        if (_layoutType == Type::VERTICAL) {
            x = ap.x * cs.width;
            // Vertical example: in a 100x200 layout, a 40x20 child anchored at (0.5, 0.5) with
            // margins top 5, bottom 3, left 2 and gravity NONE gets x = 20 + 2 = 22 and y = 200 -
            // 10 - 5 = 185, and the cursor moves to 185 - 10 - 3 = 172 for the next child.
            y = cursor - (1.0f - ap.y) * cs.height;
            if (gravity == LinearLayoutParameter::LinearGravity::RIGHT)
                x = size.width - (1.0f - ap.x) * cs.width;
            else if (gravity == LinearLayoutParameter::LinearGravity::CENTER_HORIZONTAL)
                x = size.width / 2 - cs.width * (0.5f - ap.x);
            // With RIGHT gravity this adds left - (right + left) = -right, so the right margin
            // pulls the child in from the right edge.
            x +=
                margin.left - (gravity == LinearLayoutParameter::LinearGravity::RIGHT ? margin.right + margin.left : 0);
            y -= margin.top;
            cursor = y - ap.y * cs.height - margin.bottom;
        } else {
            // Horizontal example: as the first child in a layout 50 high, a 40x20 child anchored
            // at (0.5, 0.5) with margins left 2, right 4 and top 1 gets x = 0 + 20 + 2 = 22 and y
            // = 50 - 10 - 1 = 39, and the cursor moves to 22 + 20 + 4 = 46.
            x = cursor + ap.x * cs.width;
            y = size.height - (1.0f - ap.y) * cs.height;
            if (gravity == LinearLayoutParameter::LinearGravity::BOTTOM)
                y = ap.y * cs.height;
            else if (gravity == LinearLayoutParameter::LinearGravity::CENTER_VERTICAL)
                y = size.height / 2 - cs.height * (0.5f - ap.y);
            x += margin.left;
            // BOTTOM gravity lifts the child by the bottom margin; any other gravity pushes it
            // down by the top margin.
            y += gravity == LinearLayoutParameter::LinearGravity::BOTTOM ? margin.bottom : -margin.top;
            cursor = x + (1.0f - ap.x) * cs.width + margin.right;
        }
        widget->setPosition(Vec2(x, y));
    }
}

void Layout::onSizeChanged() {
    Widget::onSizeChanged();
    // The colour layer and the picture follow the new size now, and the children are re-placed at
    // the next visit.
    _doLayoutDirty = true;
    if (_colorRender)
        _colorRender->setContentSize(_contentSize);
    updateBackGroundImageSize();
}

// Background --------------------------------------------------------------------------------------

void Layout::setBackGroundColorType(BackGroundColorType type) {
    // The same type keeps the layer; any other type rebuilds it from the stored colours, or
    // removes it for NONE.
    if (_colorType == type)
        return;
    _colorType = type;
    if (_colorRender) {
        removeProtectedChild(_colorRender);
        _colorRender = nullptr;
    }
    if (_colorType == BackGroundColorType::NONE)
        return;
    auto* layer = BackGroundColorLayer::create(Color4B(_cColor.r, _cColor.g, _cColor.b, _cOpacity));
    _colorRender = layer;
    _colorRender->setContentSize(_contentSize);
    _colorRender->setOpacity(_cOpacity);
    if (_colorType == BackGroundColorType::SOLID) {
        _colorRender->setColor(_cColor);
    } else {
        // White, so the gradient's shading factor is 1.
        _colorRender->setColor(Color3B::WHITE);
        layer->setGradient(_gStartColor, _gEndColor, _alongVector);
    }
    addProtectedChild(_colorRender, kBackGroundColorZ, -1);
}

void Layout::setBackGroundColor(const Color3B& color) {
    // Stored even when the type is not SOLID, so a later switch to SOLID uses it.
    _cColor = color;
    if (_colorRender && _colorType == BackGroundColorType::SOLID)
        _colorRender->setColor(color);
}

void Layout::setBackGroundColor(const Color3B& startColor, const Color3B& endColor) {
    _gStartColor = startColor;
    _gEndColor = endColor;
    if (_colorRender && _colorType == BackGroundColorType::GRADIENT)
        static_cast<BackGroundColorLayer*>(_colorRender)->setGradient(_gStartColor, _gEndColor, _alongVector);
}

void Layout::setBackGroundColorVector(const Vec2& vector) {
    _alongVector = vector;
    if (_colorRender && _colorType == BackGroundColorType::GRADIENT)
        static_cast<BackGroundColorLayer*>(_colorRender)->setGradient(_gStartColor, _gEndColor, _alongVector);
}

void Layout::setBackGroundColorOpacity(GLubyte opacity) {
    _cOpacity = opacity;
    if (_colorRender)
        _colorRender->setOpacity(opacity);
}

void Layout::addBackGroundImage() {
    _backGroundImage = detail::PictureSprite::create();
    addProtectedChild(_backGroundImage, kBackGroundImageZ, -1);
}

void Layout::setBackGroundImage(const std::string& fileName, TextureResType texType) {
    if (fileName.empty())
        return;
    // The picture sprite is created on the first non-empty name.
    if (!_backGroundImage)
        addBackGroundImage();
    _backGroundImageFileName = fileName;
    _bgImageTexType = texType;
    detail::loadPicture(_backGroundImage, fileName, texType);
    _backGroundImageTextureSize = _backGroundImage->getContentSize();
    // Colour and opacity are stored on the layout and applied to the picture again after each
    // load.
    _backGroundImage->setColor(_backGroundImageColor);
    _backGroundImage->setOpacity(_backGroundImageOpacity);
    updateBackGroundImageSize();
}

void Layout::setBackGroundImageScale9Enabled(bool enabled) {
    _backGroundScale9Enabled = enabled;
    updateBackGroundImageSize();
}

void Layout::updateBackGroundImageSize() {
    if (!_backGroundImage)
        return;
    _backGroundImage->setPosition(_contentSize.width / 2, _contentSize.height / 2);
    // Ignore-size is passed as true: without scale9 the picture keeps its own size, centred, and
    // with scale9 it fills the layout.
    detail::sizePicture(static_cast<detail::PictureSprite*>(_backGroundImage), _contentSize, _backGroundScale9Enabled,
                        true, _backGroundImageCapInsets);
}

void Layout::setBackGroundImageColor(const Color3B& color) {
    _backGroundImageColor = color;
    if (_backGroundImage)
        _backGroundImage->setColor(color);
}

void Layout::setBackGroundImageOpacity(GLubyte opacity) {
    _backGroundImageOpacity = opacity;
    if (_backGroundImage)
        _backGroundImage->setOpacity(opacity);
}

void Layout::removeBackGroundImage() {
    if (!_backGroundImage)
        return;
    removeProtectedChild(_backGroundImage);
    _backGroundImage = nullptr;
    // The name is cleared so that clones made afterwards do not load the picture.
    _backGroundImageFileName.clear();
    _backGroundImageTextureSize = Size::ZERO;
}

// Clipping ----------------------------------------------------------------------------------------

const Rect& Layout::getClippingRect() {
    // The layout's own content rect in world space.
    Rect box = RectApplyTransform(Rect(0, 0, _contentSize.width, _contentSize.height), getNodeToWorldTransform());
    for (Node* parent = getParent(); parent; parent = parent->getParent()) {
        auto* layout = dynamic_cast<Layout*>(parent);
        // Only the nearest ancestor Layout with clipping on is used; its getClippingRect already
        // includes its own clipping ancestors, hence the break.
        if (!layout || !layout->isClippingEnabled())
            continue;
        Rect outer = layout->getClippingRect();
        float left = std::max(box.getMinX(), outer.getMinX());
        float right = std::min(box.getMaxX(), outer.getMaxX());
        float bottom = std::max(box.getMinY(), outer.getMinY());
        float top = std::min(box.getMaxY(), outer.getMaxY());
        // Intersection of the two rects; disjoint rects give zero width or height. x 0..100
        // against 50..200 gives x 50 and width 50, and against 150..200 gives width 0.
        box = Rect(left, bottom, std::max(0.0f, right - left), std::max(0.0f, top - bottom));
        break;
    }
    _clippingRect = box;
    return _clippingRect;
}

void Layout::onBeforeVisitScissor() {
    GLView* view = Director::getInstance()->getOpenGLView();
    if (!view)
        return;
    // Runs at render time through the queued command, so the rect is computed then.
    Rect clip = getClippingRect();
    // The previous state is saved for onAfterVisitScissor: an outer clip's rect is set back,
    // otherwise the scissor test is turned off.
    _scissorOldState = view->isScissorEnabled();
    if (!_scissorOldState)
        glEnable(GL_SCISSOR_TEST);
    else
        _clippingOldRect = view->getScissorRect();
    view->setScissorInPoints(clip.origin.x, clip.origin.y, clip.size.width, clip.size.height);
}

void Layout::onAfterVisitScissor() {
    GLView* view = Director::getInstance()->getOpenGLView();
    if (!view)
        return;
    if (_scissorOldState)
        view->setScissorInPoints(_clippingOldRect.origin.x, _clippingOldRect.origin.y, _clippingOldRect.size.width,
                                 _clippingOldRect.size.height);
    else
        glDisable(GL_SCISSOR_TEST);
}

void Layout::visit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags) {
    if (!_visible)
        return;
    // Lays out before drawing so children are drawn at current positions; a hidden layout skips
    // both.
    doLayout();
    if (!_clippingEnabled) {
        Widget::visit(renderer, parentTransform, parentFlags);
        return;
    }
    // The commands are members, so they outlive this call until the renderer runs them; they are
    // queued before and after the base visit of the subtree.
    _beforeVisitCmdScissor.init(_globalZOrder);
    _beforeVisitCmdScissor.func = [this]() { onBeforeVisitScissor(); };
    renderer->addCommand(&_beforeVisitCmdScissor);
    Widget::visit(renderer, parentTransform, parentFlags);
    _afterVisitCmdScissor.init(_globalZOrder);
    _afterVisitCmdScissor.func = [this]() { onAfterVisitScissor(); };
    renderer->addCommand(&_afterVisitCmdScissor);
}

// Cloning -----------------------------------------------------------------------------------------

Widget* Layout::createCloneInstance() {
    return Layout::create();
}

void Layout::copySpecialProperties(Widget* widget) {
    auto* layout = dynamic_cast<Layout*>(widget);
    if (!layout)
        return;
    // Scale9 is set first so the picture loaded next is sized in the right mode; an empty name in
    // the source loads nothing.
    setBackGroundImageScale9Enabled(layout->_backGroundScale9Enabled);
    setBackGroundImage(layout->_backGroundImageFileName, layout->_bgImageTexType);
    setBackGroundImageCapInsets(layout->_backGroundImageCapInsets);
    // The type is set before the colours: the layer is built from this layout's stored colours,
    // and the setters that follow then update it.
    setBackGroundColorType(layout->_colorType);
    setBackGroundColor(layout->_cColor);
    setBackGroundColor(layout->_gStartColor, layout->_gEndColor);
    setBackGroundColorOpacity(layout->_cOpacity);
    setBackGroundColorVector(layout->_alongVector);
    // Setting the type supplies parameters to any children already present and marks the layout
    // dirty.
    setLayoutType(layout->_layoutType);
    setClippingEnabled(layout->_clippingEnabled);
    setClippingType(layout->_clippingType);
}

} // namespace ui
} // namespace cocos2d
