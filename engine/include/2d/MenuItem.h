/*
 * Menu drives these items through the virtual selected, unselected, activate and setEnabled hooks,
 * and each subclass overrides them to change its look. MenuItem holds the shared state: the
 * _selected and _enabled flags and the stored ccMenuCallback. MenuItemFont builds on MenuItemLabel
 * by adding font settings, and MenuItemImage builds on MenuItemSprite by loading its nodes from
 * files or sprite frames. MenuItemToggle holds a vector of other items and an index into it, so it
 * shows one of them at a time.
 */
#pragma once
// Items of a Menu: a callback run on release inside the item. MenuItemSprite shows its selected
// image only while held; MenuItemLabel zooms its label while held; MenuItemToggle steps through
// its sub-items on each activation. Items cascade their opacity and colour to their images.

#include <cstdarg>
#include <functional>
#include <string>

#include "2d/Node.h"
#include "base/Vector.h"

namespace cocos2d {

class Label;
class SpriteFrame;

// The callable stored by setCallback and the callback-taking init and create forms; it receives a
// Ref pointer. The deprecated forms take a Ref target and SEL_MenuHandler instead.
typedef std::function<void(Ref*)> ccMenuCallback;

class MenuItem : public Node {
public:
    static MenuItem* create();
    static MenuItem* create(const ccMenuCallback& callback);
    // Kept for the older target/selector style; new code passes a ccMenuCallback.
    CC_DEPRECATED_ATTRIBUTE static MenuItem* create(Ref* rec, SEL_MenuHandler selector);

    /** The item's rectangle in its parent's space. */
    Rect rect() const;
    /** Runs the callback when enabled (the item stays alive until it returns). */
    virtual void activate();
    // Virtual so that subclasses can change their look while the item is held; isSelected reads
    // the _selected flag.
    virtual void selected();
    virtual void unselected();
    virtual bool isEnabled() const { return _enabled; }
    // Overridden by the label, sprite and toggle items, which each change their display when this
    // flag flips.
    virtual void setEnabled(bool value);
    virtual bool isSelected() const { return _selected; }

    void setCallback(const ccMenuCallback& callback) { _callback = callback; }
    CC_DEPRECATED_ATTRIBUTE void setTarget(Ref* rec, SEL_MenuHandler selector);

    virtual std::string getDescription() const override;

    // A constructed item starts unselected with _enabled false, so isEnabled reports false until
    // something sets it.
    CC_CONSTRUCTOR_ACCESS : MenuItem() : _selected(false), _enabled(false) {}
    virtual ~MenuItem() {}
    bool initWithCallback(const ccMenuCallback& callback);
    bool initWithTarget(Ref* rec, SEL_MenuHandler selector);

protected:
    bool _selected;
    bool _enabled;
    ccMenuCallback _callback;

private:
    CC_DISALLOW_COPY_AND_ASSIGN(MenuItem);
};

/** An item showing a label (any node with setString for setString); grey when disabled. */
class MenuItemLabel : public MenuItem {
public:
    static MenuItemLabel* create(Node* label, const ccMenuCallback& callback);
    CC_DEPRECATED_ATTRIBUTE static MenuItemLabel* create(Node* label, Ref* target, SEL_MenuHandler selector);
    static MenuItemLabel* create(Node* label);

    // Forwards to the label node, which is expected to accept setString.
    void setString(const std::string& label);
    std::string getString() const;
    const Color3B& getDisabledColor() const { return _disabledColor; }
    void setDisabledColor(const Color3B& color) { _disabledColor = color; }
    Node* getLabel() const { return _label; }
    // Replaces the displayed node; getLabel returns the current one.
    void setLabel(Node* node);

    virtual void activate() override;
    virtual void selected() override;
    virtual void unselected() override;
    virtual void setEnabled(bool enabled) override;

    CC_CONSTRUCTOR_ACCESS : MenuItemLabel() : _originalScale(1.0f), _label(nullptr) {}
    virtual ~MenuItemLabel() {}
    bool initWithLabel(Node* label, const ccMenuCallback& callback);

protected:
    Color3B _colorBackup;
    // Starts at 1.0f; this is the scale the label zoom works from.
    float _originalScale;
    // Read by getDisabledColor; setDisabledColor changes only this item.
    Color3B _disabledColor;
    Node* _label;

private:
    CC_DISALLOW_COPY_AND_ASSIGN(MenuItemLabel);
};

/** A label item with the class-wide default font ("Marker Felt", 32). */
class MenuItemFont : public MenuItemLabel {
public:
    static MenuItemFont* create(const std::string& value = "");
    static MenuItemFont* create(const std::string& value, const ccMenuCallback& callback);
    CC_DEPRECATED_ATTRIBUTE static MenuItemFont* create(const std::string& value, Ref* target,
                                                        SEL_MenuHandler selector);

    // The static setters change the defaults that later MenuItemFont items pick up; they do not
    // change items that already exist.
    static void setFontSize(int size);
    static int getFontSize();
    static void setFontName(const std::string& name);
    static const std::string& getFontName();

    // The Obj forms set this item's own font size and name, stored in _fontSize and _fontName.
    void setFontSizeObj(int size);
    int getFontSizeObj() const { return _fontSize; }
    void setFontNameObj(const std::string& name);
    const std::string& getFontNameObj() const { return _fontName; }

    // _fontSize starts at 0 until initWithString or setFontSizeObj gives it a value.
    CC_CONSTRUCTOR_ACCESS : MenuItemFont() : _fontSize(0) {}
    virtual ~MenuItemFont() {}
    bool initWithString(const std::string& value, const ccMenuCallback& callback);

protected:
    int _fontSize;
    std::string _fontName;

private:
    CC_DISALLOW_COPY_AND_ASSIGN(MenuItemFont);
};

/** An item of three images (any nodes): normal, selected (shown while held) and disabled. */
class MenuItemSprite : public MenuItem {
public:
    // disabledSprite may be null, which is its default.
    static MenuItemSprite* create(Node* normalSprite, Node* selectedSprite, Node* disabledSprite = nullptr);
    CC_DEPRECATED_ATTRIBUTE static MenuItemSprite* create(Node* normalSprite, Node* selectedSprite, Ref* target,
                                                          SEL_MenuHandler selector);
    CC_DEPRECATED_ATTRIBUTE static MenuItemSprite* create(Node* normalSprite, Node* selectedSprite,
                                                          Node* disabledSprite, Ref* target, SEL_MenuHandler selector);
    static MenuItemSprite* create(Node* normalSprite, Node* selectedSprite, const ccMenuCallback& callback);
    static MenuItemSprite* create(Node* normalSprite, Node* selectedSprite, Node* disabledSprite,
                                  const ccMenuCallback& callback);

    Node* getNormalImage() const { return _normalImage; }
    void setNormalImage(Node* image);
    Node* getSelectedImage() const { return _selectedImage; }
    void setSelectedImage(Node* image);
    Node* getDisabledImage() const { return _disabledImage; }
    void setDisabledImage(Node* image);

    virtual void selected() override;
    virtual void unselected() override;
    virtual void setEnabled(bool enabled) override;

    CC_CONSTRUCTOR_ACCESS : MenuItemSprite()
        : _normalImage(nullptr), _selectedImage(nullptr), _disabledImage(nullptr) {}
    bool initWithNormalSprite(Node* normalSprite, Node* selectedSprite, Node* disabledSprite,
                              const ccMenuCallback& callback);

protected:
    // Virtual so that a subclass can pick which of the three image nodes shows for its enabled and
    // selected state.
    virtual void updateImagesVisibility();
    // Takes a pointer to one of the three image fields, so a single routine can serve all three
    // setters; the tag labels the node it installs.
    void replaceImage(Node** slot, Node* image, int tag);

    // All three image fields start null from the constructor; the disabled image may stay null.
    Node* _normalImage;
    Node* _selectedImage;
    Node* _disabledImage;

private:
    CC_DISALLOW_COPY_AND_ASSIGN(MenuItemSprite);
};

/** A sprite item made from image files; null when the normal image cannot be read. */
class MenuItemImage : public MenuItemSprite {
public:
    static MenuItemImage* create();
    static MenuItemImage* create(const std::string& normalImage, const std::string& selectedImage);
    static MenuItemImage* create(const std::string& normalImage, const std::string& selectedImage,
                                 const std::string& disabledImage);
    CC_DEPRECATED_ATTRIBUTE static MenuItemImage*
    create(const std::string& normalImage, const std::string& selectedImage, Ref* target, SEL_MenuHandler selector);
    static MenuItemImage* create(const std::string& normalImage, const std::string& selectedImage,
                                 const ccMenuCallback& callback);
    static MenuItemImage* create(const std::string& normalImage, const std::string& selectedImage,
                                 const std::string& disabledImage, const ccMenuCallback& callback);

    // These take sprite frames instead of file names, for images that are already in a frame
    // cache.
    void setNormalSpriteFrame(SpriteFrame* frame);
    void setSelectedSpriteFrame(SpriteFrame* frame);
    void setDisabledSpriteFrame(SpriteFrame* frame);

    CC_CONSTRUCTOR_ACCESS : MenuItemImage() {}
    virtual ~MenuItemImage() {}
    // Overridden so that a MenuItemImage made by the plain create() passes through the image
    // initialiser.
    bool init() override;
    bool initWithNormalImage(const std::string& normalImage, const std::string& selectedImage,
                             const std::string& disabledImage, const ccMenuCallback& callback);

private:
    CC_DISALLOW_COPY_AND_ASSIGN(MenuItemImage);
};

/** Shows one of its sub-items; each activation moves to the next before the callback runs. */
class MenuItemToggle : public MenuItem {
public:
    static MenuItemToggle* createWithCallback(const ccMenuCallback& callback, const Vector<MenuItem*>& menuItems);
    // The variadic list of items must end with a null pointer.
    static MenuItemToggle* createWithCallback(const ccMenuCallback& callback, MenuItem* item,
                                              ...) CC_REQUIRES_NULL_TERMINATION;
    CC_DEPRECATED_ATTRIBUTE static MenuItemToggle* createWithTarget(Ref* target, SEL_MenuHandler selector,
                                                                    MenuItem* item, ...) CC_REQUIRES_NULL_TERMINATION;
    static MenuItemToggle* create();
    static MenuItemToggle* create(MenuItem* item);

    void addSubItem(MenuItem* item);
    MenuItem* getSelectedItem();
    // The index is unsigned and starts at 0, pointing at the first sub-item.
    unsigned int getSelectedIndex() const { return _selectedIndex; }
    void setSelectedIndex(unsigned int index);
    const Vector<MenuItem*>& getSubItems() const { return _subItems; }
    // The non-const form returns the vector itself, so edits through it skip setSubItems and any
    // work that setSubItems does.
    Vector<MenuItem*>& getSubItems() { return _subItems; }
    void setSubItems(const Vector<MenuItem*>& items);

    virtual void activate() override;
    virtual void selected() override;
    virtual void unselected() override;
    virtual void setEnabled(bool var) override;
    // Overridden so that cleanup can also reach the sub-items, which may not all be children at
    // the same time.
    virtual void cleanup() override;

    CC_CONSTRUCTOR_ACCESS : MenuItemToggle() : _selectedIndex(0) {}
    virtual ~MenuItemToggle() {}
    // Reads items from args after the first item until it meets the null that ends the list.
    bool initWithCallback(const ccMenuCallback& callback, MenuItem* item, va_list args);
    bool initWithItem(MenuItem* item);

protected:
    unsigned int _selectedIndex;
    Vector<MenuItem*> _subItems;

private:
    CC_DISALLOW_COPY_AND_ASSIGN(MenuItemToggle);
};

} // namespace cocos2d
