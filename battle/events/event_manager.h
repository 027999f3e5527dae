#pragma once
// The game's one publish-and-subscribe hub. Attackers announce kills on it (the mission board
// counts them) and buildings and nuclear blasts announce impacts (the camera shaker answers).
// One hub lives in the main menu scene and is kept across scene loads.
#include <cstddef>
#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/static_reset.h"

// A parameterless event: an ordered list of listeners. A listener is an object's method, or a
// plain function; two listeners are equal when object and method (or function) are equal.
// Listeners whose object is gone are skipped and dropped, so a scene that unloads without
// unsubscribing leaves nothing dangling. Adding or removing during a raise takes effect from the
// next raise (the list is replaced as a whole).
class GameEvent {
public:
    // Subscribes obj.Method(): ev.add<&CameraShaker::BuildingCameraShake>(*this).
    template <auto Method, class T>
    void add(T& obj) {
        add_listener({eng::Ref<eng::Object>(&obj), &call_method<T, Method>, nullptr});
    }
    template <auto Method, class T>
    void remove(T& obj) {
        remove_listener({eng::Ref<eng::Object>(&obj), &call_method<T, Method>, nullptr});
    }
    void add(void (*fn)()) {
        if (fn) add_listener({{}, nullptr, fn});
    }
    void remove(void (*fn)()) {
        if (fn) remove_listener({{}, nullptr, fn});
    }

    // Calls every live listener in the order of subscription; nothing when there is none.
    void invoke();

    // Live listeners now subscribed (an event "is null" when this is 0).
    std::size_t listener_count() const;
    bool empty() const { return listener_count() == 0; }

private:
    struct Listener {
        eng::Ref<eng::Object> target;   // set for method listeners
        void (*call)(eng::Object*);     // one per (class, method)
        void (*fn)();                   // plain-function listeners
        bool same(const Listener& o) const;
        bool alive() const;
    };
    template <class T, auto Method>
    static void call_method(eng::Object* o) {
        (static_cast<T*>(o)->*Method)();
    }
    void add_listener(const Listener& l);
    void remove_listener(const Listener& l);

    // Shared and never edited in place: a raise holds its own reference while it runs.
    std::shared_ptr<const std::vector<Listener>> listeners_;
};

class EventManager : public eng::Component {
public:
    // The one hub; null until the first hub is created.
    static inline eng::Ref<EventManager> Instance;
    static inline eng::StaticReset launch_values{Instance};

    GameEvent Missile_Destoyed_Event;      // an enemy missile or rocket was shot down
    GameEvent Bomb_Destoyed_Event;         // a bomb or a drone was shot down
    GameEvent Bomber_Destoyed_Event;       // a bombing jet (tag "jet") was shot down
    GameEvent MissileJet_Destoyed_Event;   // a missile jet, attack helicopter or fighter
    GameEvent NukeBomber_Destoyed_Event;   // a nuclear bomber (tag "Bomber") was shot down
    GameEvent NukeBomb_Destoyed_Event;     // a nuclear bomb or warhead was shot down
    GameEvent Building_Camera_Shake_Event; // a building was destroyed
    GameEvent Nuke_Camera_Shake_Event;     // a nuclear bomb struck the ground

    void FireMissileDestroyedEvent() { Missile_Destoyed_Event.invoke(); }
    void FireBombDestroyedEvent() { Bomb_Destoyed_Event.invoke(); }
    void FireBomberDestroyedEvent() { Bomber_Destoyed_Event.invoke(); }
    void FireMissileJetDestroyedEvent() { MissileJet_Destoyed_Event.invoke(); }
    void FireNukeBomberDestroyedEvent() { NukeBomber_Destoyed_Event.invoke(); }
    void FireNukeBombDestroyedEvent() { NukeBomb_Destoyed_Event.invoke(); }
    void FireBuildingCameraShakeEvent() { Building_Camera_Shake_Event.invoke(); }
    void FireNukeCameraShakeEvent() { Nuke_Camera_Shake_Event.invoke(); }

    // First hub: becomes Instance and is kept across loads; a later copy removes itself.
    void awake() override;
};
