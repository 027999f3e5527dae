#pragma once
// Shared bookkeeping of the UI layer (internal): live canvases, live UI parts with the parent they
// had when last looked at, the structure version canvases compare against, the pointer press
// being handed out this frame, and the focused text field.
#include <cstdint>
#include <vector>

#include "engine/core/object.h"

namespace eng {

class Canvas;
class InputField;
class Transform;
class UiComponent;
class World;

struct UiRegistry {
    struct Watch {
        UiComponent* part;
        Transform* parent;
    };
    // Which canvas took this frame's press, and the controls under it.
    struct Claim {
        World* world = nullptr;
        uint64_t frame = 0;
        Canvas* owner = nullptr;
        Ref<UiComponent> press, drag;
    };

    uint64_t version = 1;
    std::vector<Canvas*> canvases;
    std::vector<Watch> watched;
    World* scanned_world = nullptr;
    uint64_t scanned_frame = 0;
    Claim claim;
    Ref<InputField> focused;

    static UiRegistry& get();
    void watch(UiComponent& part);
    void unwatch(UiComponent& part);
    // Once per frame: a part moved to another parent changes what canvases draw.
    void scan_moves(World& world);
    void add_canvas(Canvas& c);
    void remove_canvas(Canvas& c, World* world);
};

}  // namespace eng
