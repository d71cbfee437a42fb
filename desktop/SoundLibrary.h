#pragma once
// Decoded sounds by file name, looked up in the asset folder and decoded once. A missing file
// is reported once as a missing asset, an undecodable one once as a warning; both then stay
// silent (null). An empty name is silent and not reported.
#include <memory>
#include <string>
#include <unordered_map>

#include "desktop/SoundDecoder.h"

namespace desktop {

class SoundLibrary {
  public:
    std::shared_ptr<const Pcm> load(const std::string& file);
    size_t count() const { return sounds_.size(); }

  private:
    std::unordered_map<std::string, std::shared_ptr<const Pcm>> sounds_;  // null: cannot play
};

}  // namespace desktop
