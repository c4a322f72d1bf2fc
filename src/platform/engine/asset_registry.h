#pragma once
// Named shared assets (sound clips, meshes, materials) that authored records
// refer to by name. Assets are shared and immutable once registered.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/engine.h"

namespace engine {

template <class T>
class AssetRegistry {
  public:
    // Replaces an asset of the same name.
    void add(const std::string& name, std::shared_ptr<T> asset) {
        assets_[name] = std::move(asset);
    }
    std::shared_ptr<T> find(const std::string& name) const {
        auto it = assets_.find(name);
        return it == assets_.end() ? nullptr : it->second;
    }
    bool contains(const std::string& name) const { return assets_.count(name) != 0; }
    std::vector<std::string> names() const {
        std::vector<std::string> all;
        for (const auto& [name, asset] : assets_)
            all.push_back(name);
        return all;
    }
    void clear() { assets_.clear(); }

  private:
    std::map<std::string, std::shared_ptr<T>> assets_;
};

// The running engine's registry of one asset type, filled by the content at
// start-up (a new engine starts empty).
template <class T>
AssetRegistry<T>& assets() {
    return service<AssetRegistry<T>>();
}

}  // namespace engine
