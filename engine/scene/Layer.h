#pragma once
// A window-sized node that screens derive from. Stands at its bottom-left corner; scales and
// rotates around its centre. A layer can switch on its own multi-touch dispatch, which calls
// the four virtual handlers below like any multi-touch listener would.
#include <vector>

#include "engine/core/Listeners.h"
#include "engine/scene/Node.h"

namespace engine {

using TouchList = std::vector<Touch*>;

class Layer : public Node {
  public:
    static Layer* create();
    bool init() override;  // content size = window size
    const char* typeName() const override { return "Layer"; }

    void setOwnTouchDispatch(bool on);
    bool ownTouchDispatch() const { return ownTouchListener_.get() != nullptr; }
    virtual void touchesBegan(const TouchList&, Event*) {}
    virtual void touchesMoved(const TouchList&, Event*) {}
    virtual void touchesEnded(const TouchList&, Event*) {}
    virtual void touchesCancelled(const TouchList&, Event*) {}

    // The state numbers a screen shows in the node dump and to `expect state`.
    struct StateNumber {
        const char* name;
        const int* value;
    };
    virtual std::vector<StateNumber> stateNumbers() const { return {}; }
    // The screen class name of a screen layer, empty for plain layers.
    virtual const char* screenClass() const { return ""; }

    ~Layer() override;

  private:
    RefPtr<MultiTouchListener> ownTouchListener_;  // held: a dispatcher reset may drop it
};

}  // namespace engine
