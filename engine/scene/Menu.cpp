#include "engine/scene/Menu.h"

#include "engine/core/Director.h"
#include "engine/core/Listeners.h"

namespace engine {

// --- ImageButton -----------------------------------------------------------------------------

ImageButton* ImageButton::create(const std::string& normalImage, const std::string& pressedImage,
                                 Callback callback) {
    return makeAutoreleased<ImageButton>(normalImage, pressedImage, std::move(callback));
}

bool ImageButton::init(const std::string& normalImage, const std::string& pressedImage,
                       Callback callback) {
    setAnchorPoint({0.5f, 0.5f});
    setCascadeOpacity(true);
    callback_ = std::move(callback);
    normal_ = Sprite::create(normalImage);
    pressedSprite_ = Sprite::create(pressedImage);
    if (!normal_ || !pressedSprite_) return false;
    for (Sprite* s : {normal_, pressedSprite_}) {
        s->setAnchorPoint({0, 0});
        addChild(s);
    }
    pressedSprite_->setVisible(false);
    setContentSize(normal_->contentSize());
    return true;
}

std::string ImageButton::imageName() const {
    return (pressedSprite_->isVisible() ? pressedSprite_ : normal_)->imageName();
}

void ImageButton::setPressed(bool on) {
    pressed_ = on;
    // A pressed image that cannot be loaded would make the button vanish under the finger.
    const bool showPressed = on && pressedSprite_->contentSize().width > 0;
    normal_->setVisible(!showPressed);
    pressedSprite_->setVisible(showPressed);
}

void ImageButton::activate() {
    if (!callback_) return;
    // The callback may remove the button (or the whole scene): keep it alive until it returns.
    RefPtr<ImageButton> keep(this);
    Callback callback = callback_;
    callback(this);
}

// --- Menu ------------------------------------------------------------------------------------

Menu* Menu::create(std::initializer_list<ImageButton*> buttons) {
    Menu* menu = makeAutoreleased<Menu>();
    if (!menu) return nullptr;
    for (ImageButton* b : buttons) menu->addButton(b);
    return menu;
}

bool Menu::init() {
    const Size window = Director::instance().windowSize();
    // Stands with its origin at the window centre, so buttons are placed by offsets from it.
    setAnchorPoint({0.5f, 0.5f});
    setAnchorIgnoredForPosition(true);
    setContentSize(window);
    setPosition(window.width / 2, window.height / 2);
    setCascadeOpacity(true);

    listener_ = SingleTouchListener::create();
    listener_->swallowTouches = true;
    listener_->began = [this](Touch* touch, Event*) {
        // One finger at a time; a finger whose claim was dropped (listener switched off
        // meanwhile) does not block the menu for good.
        if (!enabled_ || (trackedTouch_ >= 0 && listener_->hasClaimedId(trackedTouch_)))
            return false;
        for (const Node* n = this; n; n = n->parent())
            if (!n->isVisible()) return false;
        untrack();
        tracked_ = buttonAt(touch->location());
        if (!tracked_) return false;
        trackedTouch_ = touch->id();
        tracked_->setPressed(true);
        return true;
    };
    listener_->moved = [this](Touch* touch, Event*) {
        if (touch->id() != trackedTouch_) return;
        if (!ownsButton(tracked_)) tracked_ = nullptr;
        // The pressed look follows the finger from button to button.
        ImageButton* now = buttonAt(touch->location());
        if (now == tracked_) return;
        if (tracked_) tracked_->setPressed(false);
        tracked_ = now;
        if (tracked_) tracked_->setPressed(true);
    };
    listener_->ended = [this](Touch* touch, Event*) {
        if (touch->id() != trackedTouch_) return;
        // The end point decides, not the last move: a finger may lift far from where it last
        // moved, or with no move at all.
        untrack();
        ImageButton* fired = buttonAt(touch->location());
        if (fired) fired->activate();  // may destroy this menu: nothing after it
    };
    listener_->cancelled = [this](Touch* touch, Event*) {
        if (touch->id() == trackedTouch_) untrack();
    };
    Director::instance().events().addWithSceneGraphPriority(listener_, this);
    return true;
}

void Menu::addButton(ImageButton* button, int z) {
    if (button) addChild(button, z);
}

void Menu::setEnabled(bool on) { enabled_ = on; }

ImageButton* Menu::buttonAt(Vec2 world) const {
    const std::vector<Node*>& list = children();
    for (auto it = list.rbegin(); it != list.rend(); ++it) {
        auto* button = dynamic_cast<ImageButton*>(*it);
        if (!button || !button->isVisible() || !button->isEnabled()) continue;
        if (button->touchArea().containsPoint(button->toNodeSpace(world))) return button;
    }
    return nullptr;
}

bool Menu::ownsButton(const ImageButton* button) const {
    // Compares pointers only: a button removed meanwhile may be gone.
    for (const Node* child : children())
        if (child == button) return true;
    return false;
}

void Menu::untrack() {
    if (ownsButton(tracked_)) tracked_->setPressed(false);
    tracked_ = nullptr;
    trackedTouch_ = -1;
}

void Menu::onEnter() { Node::onEnter(); }

void Menu::onExit() {
    untrack();
    Node::onExit();
}

Menu::~Menu() = default;  // the node's destructor removes the listener

}  // namespace engine
