#include "engine/core/static_reset.h"

#include <vector>

namespace eng {
namespace {
// Built on first registration, so a registration from any translation unit's static
// initialisation finds it.
std::vector<std::function<void()>>& resets() {
    static std::vector<std::function<void()>> list;
    return list;
}
}  // namespace

StaticReset::StaticReset(Call, std::function<void()> reset)
    : index_(static_cast<int>(resets().size())) {
    resets().push_back(std::move(reset));
}

void StaticReset::reset() const { resets()[static_cast<size_t>(index_)](); }

void StaticReset::reset_all() {
    for (auto& reset : resets()) reset();
}

int StaticReset::count() { return static_cast<int>(resets().size()); }

}  // namespace eng
