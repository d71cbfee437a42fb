/*
 * Joins asset names to a root path fixed at construction, and overrides exists so that a check
 * need not load the file as the base class does.
 */
#pragma once
// Assets as files under a folder.
#include <filesystem>

#include "engine/assets/AssetSource.h"

namespace engine {

class FolderAssets : public AssetSource {
  public:
    explicit FolderAssets(std::filesystem::path root) : root_(std::move(root)) {}
    std::optional<std::vector<uint8_t>> read(const std::string& name) override;
    bool exists(const std::string& name) override;
    const std::filesystem::path& root() const { return root_; }

  private:
    std::filesystem::path root_;
};

}  // namespace engine
