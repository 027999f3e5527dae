#pragma once
// The scene list by build index. Scenes are built by code, the way a designer lays them out.
#include <functional>
#include <map>
#include <string>

namespace eng {

class World;

struct SceneInfo {
    int index = -1;
    std::string name;
    std::function<void(World&)> build;
};

class SceneList {
public:
    void add(int index, std::string name, std::function<void(World&)> build) {
        scenes_[index] = SceneInfo{index, std::move(name), std::move(build)};
    }
    const SceneInfo* find(int index) const {
        auto it = scenes_.find(index);
        return it == scenes_.end() ? nullptr : &it->second;
    }
    const SceneInfo* find(const std::string& name) const {
        for (auto& [i, s] : scenes_)
            if (s.name == name) return &s;
        return nullptr;
    }
    const std::map<int, SceneInfo>& all() const { return scenes_; }

private:
    std::map<int, SceneInfo> scenes_;
};

}  // namespace eng
