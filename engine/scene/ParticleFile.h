#pragma once
// The particle description: the XML property-list format of particle files, and the built-in
// galaxy preset. Angles in degrees, times in seconds, sizes and distances in points, colours
// 0..1.
#include <optional>
#include <string>
#include <string_view>

#include "engine/base/Color.h"
#include "engine/base/Geometry.h"
#include "engine/texture/ImageDecoder.h"

namespace engine {

enum class EmitterMode { Gravity = 0, Radius = 1 };
// Free particles stay where they were born when the emitter moves; relative ones move with it.
enum class ParticlePositions { Free = 0, Relative = 1, Grouped = 2 };

struct ParticleConfig {
    EmitterMode mode = EmitterMode::Gravity;
    ParticlePositions positions = ParticlePositions::Free;
    int maxParticles = 0;
    float duration = -1;  // -1: endless
    float life = 0, lifeVariance = 0;
    float angle = 0, angleVariance = 0;
    Color4F startColor, startColorVariance, endColor, endColorVariance;
    float startSize = 0, startSizeVariance = 0;
    float endSize = -1, endSizeVariance = 0;  // -1: the start size throughout
    float startSpin = 0, startSpinVariance = 0, endSpin = 0, endSpinVariance = 0;
    Vec2 sourcePosition, sourcePositionVariance;
    // gravity emitter
    Vec2 gravity;
    float speed = 0, speedVariance = 0;
    float radialAcceleration = 0, radialAccelerationVariance = 0;
    float tangentialAcceleration = 0, tangentialAccelerationVariance = 0;
    bool rotationIsDirection = false;
    // radius emitter
    float maxRadius = 0, maxRadiusVariance = 0;
    float minRadius = 0, minRadiusVariance = 0;  // -1 for minRadius: the radius stays
    float rotatePerSecond = 0, rotatePerSecondVariance = 0;

    BlendFunc blend = BlendFunc::normal();
    std::string textureFile;
    std::string textureData;  // base64 of a gzip'd (or zlib) PNG

    // New particles per second: enough to keep the maximum alive.
    float emissionRate() const { return life > 0 ? maxParticles / life : 0; }
};

// Files ask for at most this many particles.
constexpr int kMaxParticlesPerSystem = 10000;

// Nothing when the text is not a property list holding a dictionary; `error` says why.
std::optional<ParticleConfig> parseParticleFile(std::string_view xml, std::string* error = nullptr);

// The galaxy: particles spiralling out from the centre, blue, additive, endless.
ParticleConfig galaxyPreset(int particleCount);

// The embedded texture of a particle file; nothing when the data is not base64 of a
// compressed image.
std::optional<DecodedImage> decodeEmbeddedTexture(std::string_view base64,
                                                  std::string* error = nullptr);

}  // namespace engine
