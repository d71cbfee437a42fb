#pragma once
// One texture per file name, read from the assets (engine/assets/AssetSource.h). A file that is
// missing, cannot be decoded or is too large gives an empty texture (reported once), never a
// failure.
#include <string>
#include <unordered_map>

#include "engine/base/Ref.h"
#include "engine/texture/Texture.h"

namespace engine {

class TextureCache {
  public:
    // Never null: an empty texture stands in for anything that cannot be loaded.
    Texture* add(const std::string& file);
    Texture* find(const std::string& file) const;  // null if not cached
    void removeUnused();                           // drops textures nothing else holds
    void removeAll();
    size_t count() const { return textures_.size(); }
    // Calls `visit` with every cached texture (memory figures).
    template <class Visit>
    void forEach(Visit&& visit) const {
        for (const auto& entry : textures_) visit(*entry.second);
    }

  private:
    std::unordered_map<std::string, RefPtr<Texture>> textures_;
};

}  // namespace engine
