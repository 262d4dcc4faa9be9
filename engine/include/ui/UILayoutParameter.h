/*
 * Declares the per-widget placement data a Layout reads: a Margin of four edge distances, and a
 * reference-counted LayoutParameter hierarchy whose subclasses add linear gravity or relative
 * alignment. Each subclass constructor overwrites the protected _layoutParameterType, so
 * getLayoutType tells a holder which subclass it has without a cast. Cloning is split into the
 * virtual createCloneInstance, which makes an object of the right subclass, and the virtual
 * copyProperties, which fills it from a model, so each subclass can copy its own fields.
 */
#pragma once
// Where a widget sits inside a linear or relative Layout: margins, gravity, alignment.

#include <string>

#include "base/Ref.h"

namespace cocos2d {
namespace ui {

// A plain value type with public fields and no owner.
class Margin {
public:
    Margin() = default;
    // Argument order is left, top, right, bottom: Margin(5, 10, 0, 0) puts 5 on the left and 10 on
    // top.
    Margin(float l, float t, float r, float b) : left(l), top(t), right(r), bottom(b) {}
    void setMargin(float l, float t, float r, float b) {
        left = l;
        top = t;
        right = r;
        bottom = b;
    }
    // Compares the floats exactly, so two margins computed by different arithmetic can differ by
    // rounding and still count as unequal.
    bool equals(const Margin& target) const {
        return left == target.left && top == target.top && right == target.right && bottom == target.bottom;
    }
    static const Margin ZERO;

    float left = 0;
    float top = 0;
    float right = 0;
    float bottom = 0;
};

// Reference-counted through Ref, unlike Margin, which is copied by value.
class LayoutParameter : public Ref {
public:
    enum class Type { NONE = 0, LINEAR, RELATIVE };

    static LayoutParameter* create();
    // The constructor is public as well as create, and it marks the base type as NONE.
    LayoutParameter() : _layoutParameterType(Type::NONE) {}
    virtual ~LayoutParameter() {}

    void setMargin(const Margin& margin) { _margin = margin; }
    const Margin& getMargin() const { return _margin; }
    Type getLayoutType() const { return _layoutParameterType; }
    // clone, createCloneInstance and copyProperties are all virtual, so a copy keeps the subclass
    // and its extra fields.
    virtual LayoutParameter* clone();
    virtual LayoutParameter* createCloneInstance();
    virtual void copyProperties(LayoutParameter* model);

protected:
    Margin _margin;
    // Set to NONE here and overwritten in each subclass constructor after this one has run.
    Type _layoutParameterType;
};

class LinearLayoutParameter : public LayoutParameter {
public:
    enum class LinearGravity { NONE, LEFT, TOP, RIGHT, BOTTOM, CENTER_VERTICAL, CENTER_HORIZONTAL };

    static LinearLayoutParameter* create();
    // The base constructor runs first and sets NONE; this body then replaces it with LINEAR.
    LinearLayoutParameter() : _linearGravity(LinearGravity::NONE) { _layoutParameterType = Type::LINEAR; }

    void setGravity(LinearGravity gravity) { _linearGravity = gravity; }
    LinearGravity getGravity() const { return _linearGravity; }
    virtual LayoutParameter* createCloneInstance() override;
    virtual void copyProperties(LayoutParameter* model) override;

protected:
    LinearGravity _linearGravity;
};

/** Kept from layouts files; relative placement is done as absolute (no Part needs it). */
class RelativeLayoutParameter : public LayoutParameter {
public:
    enum class RelativeAlign {
        NONE,
        PARENT_TOP_LEFT,
        PARENT_TOP_CENTER_HORIZONTAL,
        PARENT_TOP_RIGHT,
        PARENT_LEFT_CENTER_VERTICAL,
        CENTER_IN_PARENT,
        PARENT_RIGHT_CENTER_VERTICAL,
        PARENT_LEFT_BOTTOM,
        PARENT_BOTTOM_CENTER_HORIZONTAL,
        PARENT_RIGHT_BOTTOM,
        LOCATION_ABOVE_LEFTALIGN,
        LOCATION_ABOVE_CENTER,
        LOCATION_ABOVE_RIGHTALIGN,
        LOCATION_LEFT_OF_TOPALIGN,
        LOCATION_LEFT_OF_CENTER,
        LOCATION_LEFT_OF_BOTTOMALIGN,
        LOCATION_RIGHT_OF_TOPALIGN,
        LOCATION_RIGHT_OF_CENTER,
        LOCATION_RIGHT_OF_BOTTOMALIGN,
        LOCATION_BELOW_LEFTALIGN,
        LOCATION_BELOW_CENTER,
        LOCATION_BELOW_RIGHTALIGN
    };

    static RelativeLayoutParameter* create();
    // As with the linear subclass, the body replaces the base's NONE, here with RELATIVE.
    RelativeLayoutParameter() : _relativeAlign(RelativeAlign::NONE) { _layoutParameterType = Type::RELATIVE; }

    void setAlign(RelativeAlign align) { _relativeAlign = align; }
    RelativeAlign getAlign() const { return _relativeAlign; }
    // Two different strings: this one sets _relativeWidgetName, while setRelativeName below sets
    // _relativeLayoutName.
    void setRelativeToWidgetName(const std::string& name) { _relativeWidgetName = name; }
    const std::string& getRelativeToWidgetName() const { return _relativeWidgetName; }
    void setRelativeName(const std::string& name) { _relativeLayoutName = name; }
    const std::string& getRelativeName() const { return _relativeLayoutName; }
    virtual LayoutParameter* createCloneInstance() override;
    virtual void copyProperties(LayoutParameter* model) override;

protected:
    // The alignment and the two names are only stored and copied by copyProperties.
    RelativeAlign _relativeAlign;
    std::string _relativeWidgetName;
    std::string _relativeLayoutName;
};

} // namespace ui
} // namespace cocos2d
