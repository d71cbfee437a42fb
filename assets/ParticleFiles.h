#pragma once
// Particle descriptions: XML property lists with the usual emitter keys.
#include <string>

namespace assets {

// The property list for a particle file of the manifest, or empty if it has no description.
std::string particlePlist(const std::string& file);

// The texture a particle file names (a small picture that is part of the pack), or empty.
std::string particleTexture(const std::string& file);

}  // namespace assets
