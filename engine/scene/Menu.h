#pragma once
// A menu of image buttons. The menu stands at the window centre, so buttons are placed by their
// offset from it. It claims (and swallows) a touch that begins on one of its enabled, visible
// buttons, shows the pressed image while the finger is on the button, and fires the button's
// callback when the touch ends on it.
#include <functional>
#include <initializer_list>

#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"

namespace engine {

class SingleTouchListener;

class ImageButton : public Node {
  public:
    using Callback = std::function<void(ImageButton* pressed)>;
    static ImageButton* create(const std::string& normalImage, const std::string& pressedImage,
                               Callback callback);
    using Node::init;  // the plain one stays callable beside this one
    bool init(const std::string& normalImage, const std::string& pressedImage, Callback callback);
    const char* typeName() const override { return "Button"; }
    std::string imageName() const override;  // the image shown now

    void setEnabled(bool on) { enabled_ = on; }
    bool isEnabled() const { return enabled_; }
    void setPressed(bool on);
    bool isPressed() const { return pressed_; }
    void activate();  // runs the callback
    // The button's area in its own coordinates (its content rectangle).
    Rect touchArea() const { return {{0, 0}, contentSize()}; }

    Sprite* normalSprite() const { return normal_; }
    Sprite* pressedSprite() const { return pressedSprite_; }

  private:
    Sprite* normal_ = nullptr;
    Sprite* pressedSprite_ = nullptr;
    Callback callback_;
    bool enabled_ = true;
    bool pressed_ = false;
};

class Menu : public Node {
  public:
    static Menu* create(std::initializer_list<ImageButton*> buttons = {});
    bool init() override;
    const char* typeName() const override { return "Menu"; }
    void addButton(ImageButton* button, int z = 0);
    void setEnabled(bool on);  // a disabled menu claims nothing
    bool isEnabled() const { return enabled_; }

    void onEnter() override;
    void onExit() override;
    ~Menu() override;

  private:
    ImageButton* buttonAt(Vec2 world) const;
    bool ownsButton(const ImageButton* button) const;
    void untrack();
    SingleTouchListener* listener_ = nullptr;
    ImageButton* tracked_ = nullptr;
    int trackedTouch_ = -1;
    bool enabled_ = true;
};

}  // namespace engine
