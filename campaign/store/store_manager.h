#pragma once
// The store screen. For now only its diamond counter, which the link rewards and the rewarded ads
// also write: read from "diamond", stored with it.
#include "engine/core/component.h"
#include "engine/core/static_reset.h"

class StoreManager : public eng::Component {
public:
    static inline int diamond = 0;
    static inline eng::StaticReset launch_values{diamond};
};
