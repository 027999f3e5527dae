#include "battle/events/event_manager.h"

#include "engine/core/scene_rules.h"
#include "engine/core/world.h"

bool GameEvent::Listener::same(const Listener& o) const {
    if (fn || o.fn) return fn == o.fn;
    return call == o.call && target == o.target;
}

bool GameEvent::Listener::alive() const { return fn != nullptr || target.alive(); }

void GameEvent::add_listener(const Listener& l) {
    auto next = std::make_shared<std::vector<Listener>>();
    if (listeners_) {
        next->reserve(listeners_->size() + 1);
        for (const Listener& e : *listeners_)
            if (e.alive()) next->push_back(e);  // drop listeners of objects that are gone
    }
    next->push_back(l);
    listeners_ = std::move(next);
}

void GameEvent::remove_listener(const Listener& l) {
    if (!listeners_) return;
    // The latest equal subscription goes, as with a delegate's removal.
    const std::vector<Listener>& cur = *listeners_;
    std::size_t hit = cur.size();
    for (std::size_t i = cur.size(); i-- > 0;)
        if (cur[i].alive() && cur[i].same(l)) {
            hit = i;
            break;
        }
    auto next = std::make_shared<std::vector<Listener>>();
    next->reserve(cur.size());
    for (std::size_t i = 0; i < cur.size(); ++i)
        if (i != hit && cur[i].alive()) next->push_back(cur[i]);
    if (next->empty())
        listeners_.reset();
    else
        listeners_ = std::move(next);
}

void GameEvent::invoke() {
    // Our own reference: a listener may replace the list while we walk it.
    std::shared_ptr<const std::vector<Listener>> list = listeners_;
    if (!list) return;
    for (const Listener& e : *list) {
        if (e.fn) {
            e.fn();
        } else if (eng::Object* o = e.target.get()) {
            e.call(o);
        }
    }
}

std::size_t GameEvent::listener_count() const {
    if (!listeners_) return 0;
    std::size_t n = 0;
    for (const Listener& e : *listeners_)
        if (e.alive()) ++n;
    return n;
}

void EventManager::awake() {
    // A later load of the menu brings a second hub: the first one keeps its listeners.
    eng::keep_first_instance(*this, Instance);
}
