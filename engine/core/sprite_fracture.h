#pragma once
// Breaks its object's sprite into fragments of the same picture: each fragment is an object of its
// own that draws its part of the texture, rides a dynamic body with a collider, fades and is
// removed. The cuts are a jittered grid split into triangles, drawn from the cosmetic random
// stream, so debris never changes how a battle plays out.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"

namespace eng {

// The layer fragments go on unless told otherwise, and the one the explosion force pushes.
inline constexpr int kFragmentLayer = 31;

class SpriteFracture : public Component {
public:
    SpriteFracture() = default;
    // Settings only: a clone of a shattered object has not shattered.
    SpriteFracture(const SpriteFracture& o);

    int columns = 3, rows = 4;  // grid cells across and up; each cell makes two triangles
    float jitter = 0.2f;        // how far an inner grid corner may move, in cells (at most 0.25)
    float fragment_mass = 1;
    float gravity_scale = 1;
    float max_spin = 180;       // degrees per second, either way
    float fade_delay = 1.2f;    // seconds at full colour, then
    float fade_seconds = 1.0f;  // the fade, after which the fragment is removed
    int fragment_layer = kFragmentLayer;

    // Hides the object's sprite and puts its fragments exactly where the picture was, at rest
    // apart from their spin. Once only: a later call returns the same list. Nothing without a
    // sprite. Fragments are held by handle and read as null once faded out.
    const std::vector<Ref<GameObject>>& shatter();
    bool shattered() const { return shattered_; }
    const std::vector<Ref<GameObject>>& fragments() const { return fragments_; }

private:
    std::vector<Ref<GameObject>> fragments_;
    bool shattered_ = false;
};

}  // namespace eng
