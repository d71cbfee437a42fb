/*
 * Builds a particle effect from a parsed property list or the galaxy preset, simulates it on the
 * CPU and paints each visible particle as one textured square. The creators fill the hidden State
 * and call resetSystem, which starts emission. update then spawns, ages, steps and erases
 * particles in that order. Drawing and both bounds queries go through eachParticleDraw, so what is
 * painted and what is reported as covered come from the same transforms.
 */
#include "engine/scene/ParticleSystem.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "engine/assets/AssetSource.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/base/Trace.h"
#include "engine/core/Director.h"
#include "engine/render/Painter.h"
#include "engine/scene/ParticleFile.h"
#include "engine/texture/Texture.h"

namespace engine {
namespace {

constexpr float kRadians = std::numbers::pi_v<float> / 180;

float spread() { return random01() * 2 - 1; }  // -1..1
// Uniform between value - variance and value + variance: 10 with variance 3 gives 7 to 13. Results
// can turn negative, so callers that need a floor clamp for themselves.
float vary(float value, float variance) { return value + variance * spread(); }
float clamp01(float v) { return std::clamp(v, 0.f, 1.f); }

// One live particle, filled by spawn and advanced by step. The delta fields are rates per second,
// so a step adds delta times dt.
struct Particle {
    Vec2 pos, birthOrigin;  // pos from the emitter; where the emitter stood (world) at birth
    Vec2 dir;
    float radialAcceleration = 0, tangentialAcceleration = 0;
    // Used by the radius emitter. Both angle and degreesPerSecond hold radians here, because spawn
    // converts them.
    float angle = 0, degreesPerSecond = 0, radius = 0, deltaRadius = 0;
    Color4F color, deltaColor;
    float size = 0, deltaSize = 0, rotation = 0, deltaRotation = 0;
    float timeToLive = 0;
};

// A soft round dot for effects that name no texture.
Texture* defaultDot() {
    // Built on the first call and shared by each effect that needs it; the static reference keeps
    // it alive between effects.
    static RefPtr<Texture> dot = [] {
        constexpr int n = 32;
        Pixels pixels(n * n);
        for (int y = 0; y < n; ++y)
            for (int x = 0; x < n; ++x) {
                // Distance from the pixel's centre to the middle of the image, scaled so that 1 is
                // the edge. Corners go past 1, and clamp01 turns them fully transparent.
                const float d = std::hypot(x + 0.5f - n / 2.f, y + 0.5f - n / 2.f) / (n / 2.f);
                // Squaring the falloff softens the rim. Pixel (16, 16) has d about 0.044, so a is
                // 255 * 0.956 * 0.956, or 233.
                const uint32_t a = uint32_t(std::lround(255 * clamp01(1 - d) * clamp01(1 - d)));
                // The same value in all four bytes is white already multiplied by its alpha.
                pixels[y * n + x] = a << 24 | a << 16 | a << 8 | a;
            }
        return RefPtr<Texture>(Texture::create(n, n, std::move(pixels), "particle dot"));
    }();
    return dot.get();
}

}  // namespace

struct ParticleSystem::State {
    ParticleConfig config;
    std::vector<Particle> particles;
    RefPtr<Texture> texture;
    bool active = false;
    // elapsed is compared with the duration; emitCounter is the emission time, in seconds, not yet
    // spent on particles.
    float elapsed = 0, emitCounter = 0;

    // Rolls one particle's start and end values and turns each pair into a per-second rate over
    // its own lifetime. origin is the emitter's place in the world, kept so that free particles
    // can stay behind when the node moves.
    void spawn(Vec2 origin) {
        const ParticleConfig& c = config;
        Particle p;
        // A variance larger than the life can give 0 here; such a particle is erased in the same
        // update that spawned it.
        p.timeToLive = std::max(0.f, vary(c.life, c.lifeVariance));
        // Just the variance is applied, because create puts the node itself at sourcePosition.
        p.pos = {c.sourcePositionVariance.x * spread(), c.sourcePositionVariance.y * spread()};
        p.birthOrigin = origin;
        const auto color = [](Color4F base, Color4F variance) {
            return Color4F{clamp01(vary(base.r, variance.r)), clamp01(vary(base.g, variance.g)),
                           clamp01(vary(base.b, variance.b)), clamp01(vary(base.a, variance.a))};
        };
        p.color = color(c.startColor, c.startColorVariance);
        const Color4F end = color(c.endColor, c.endColorVariance);
        // Keeps the divisions below finite when the lifetime is 0.
        const float life = std::max(p.timeToLive, 1e-6f);
        p.deltaColor = {(end.r - p.color.r) / life, (end.g - p.color.g) / life,
                        (end.b - p.color.b) / life, (end.a - p.color.a) / life};
        p.size = std::max(0.f, vary(c.startSize, c.startSizeVariance));
        // An end size of -1 leaves deltaSize at 0. Otherwise a size going from 10 to 30 over 2
        // seconds grows by 10 a second.
        if (c.endSize != -1)
            p.deltaSize = (std::max(0.f, vary(c.endSize, c.endSizeVariance)) - p.size) / life;
        p.rotation = vary(c.startSpin, c.startSpinVariance);
        p.deltaRotation = (vary(c.endSpin, c.endSpinVariance) - p.rotation) / life;
        const float angle = vary(c.angle, c.angleVariance) * kRadians;
        if (c.mode == EmitterMode::Gravity) {
            const float speed = vary(c.speed, c.speedVariance);
            p.dir = Vec2{std::cos(angle), std::sin(angle)} * speed;
            p.radialAcceleration = vary(c.radialAcceleration, c.radialAccelerationVariance);
            p.tangentialAcceleration =
                vary(c.tangentialAcceleration, c.tangentialAccelerationVariance);
            // atan2 measures counterclockwise and the drawing turns clockwise, hence the minus: a
            // particle heading straight up, (0, 1), gets -90. This replaces the start spin set
            // above.
            if (c.rotationIsDirection) p.rotation = -std::atan2(p.dir.y, p.dir.x) / kRadians;
        } else {
            // Starts at maxRadius and reaches minRadius as the life ends; a minRadius of -1 leaves
            // deltaRadius at 0.
            p.radius = vary(c.maxRadius, c.maxRadiusVariance);
            if (c.minRadius != -1)
                p.deltaRadius = (vary(c.minRadius, c.minRadiusVariance) - p.radius) / life;
            p.angle = angle;
            p.degreesPerSecond = vary(c.rotatePerSecond, c.rotatePerSecondVariance) * kRadians;
        }
        particles.push_back(p);
    }

    // Advances one particle by dt seconds. Colour and size are clamped after each addition, so
    // rounding or a long dt can't push them out of range.
    void step(Particle& p, float dt) const {
        const ParticleConfig& c = config;
        if (c.mode == EmitterMode::Gravity) {
            Vec2 radial;
            // A particle exactly on the emitter has no outward direction, and dividing by its zero
            // length would give NaN.
            if (p.pos.x != 0 || p.pos.y != 0) radial = p.pos / p.pos.length();
            // The outward direction turned a quarter counterclockwise: (1, 0) becomes (0, 1).
            const Vec2 tangential = Vec2{-radial.y, radial.x} * p.tangentialAcceleration;
            const Vec2 acceleration = radial * p.radialAcceleration + tangential + c.gravity;
            // Velocity changes first, and the new velocity then moves the particle.
            p.dir += acceleration * dt;
            p.pos += p.dir * dt;
        } else {
            p.angle += p.degreesPerSecond * dt;
            p.radius += p.deltaRadius * dt;
            // Replaces the position given by spawn, so the source variance has no effect in this
            // mode. With the minus signs, angle 0 lies to the left of the emitter, at (-radius,
            // 0).
            p.pos = {-std::cos(p.angle) * p.radius, -std::sin(p.angle) * p.radius};
        }
        p.color.r = clamp01(p.color.r + p.deltaColor.r * dt);
        p.color.g = clamp01(p.color.g + p.deltaColor.g * dt);
        p.color.b = clamp01(p.color.b + p.deltaColor.b * dt);
        p.color.a = clamp01(p.color.a + p.deltaColor.a * dt);
        p.size = std::max(0.f, p.size + p.deltaSize * dt);
        p.rotation += p.deltaRotation * dt;
    }
};

ParticleSystem::ParticleSystem() : state_(std::make_unique<State>()) {}
// Defined here because destroying the unique_ptr needs the complete State, which the header just
// declares.
ParticleSystem::~ParticleSystem() = default;

// Returns an autoreleased node even when the file is missing or unparsable. The config then keeps
// maxParticles at 0 and the system stays inactive, so callers need no null check.
ParticleSystem* ParticleSystem::create(const std::string& plistFile) {
    auto* system = new ParticleSystem();
    system->autorelease();
    system->file_ = plistFile;
    const std::optional<std::vector<uint8_t>> bytes = readAsset(plistFile);
    if (!bytes) {
        ENGINE_LOG_WARN("particles", "%s: no such file; the effect stays empty", plistFile.c_str());
        traceMissingAsset(plistFile);
        return system;
    }
    std::string error;
    std::optional<ParticleConfig> config = parseParticleFile(
        std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()), &error);
    if (!config) {
        ENGINE_LOG_WARN("particles", "%s: %s; the effect stays empty", plistFile.c_str(),
                        error.c_str());
        return system;
    }
    State& s = *system->state_;
    s.config = std::move(*config);
    system->setPosition(s.config.sourcePosition);

    // The named file wins; the embedded image stands in when the file is not there.
    const std::string& textureFile = s.config.textureFile;
    if (!textureFile.empty() && assetExists(textureFile)) {
        system->setTexture(textureFile);
    } else if (!s.config.textureData.empty()) {
        std::string why;
        if (auto image = decodeEmbeddedTexture(s.config.textureData, &why))
            s.texture = Texture::create(std::move(*image), textureFile);
        else
            ENGINE_LOG_WARN("particles", "%s: %s", plistFile.c_str(), why.c_str());
    } else if (!textureFile.empty()) {
        system->setTexture(textureFile);  // reported missing by the cache
    } else {
        s.texture = defaultDot();
    }
    // The texture is settled by now and nothing here reads the base64 text again.
    s.config.textureData.clear();
    // Has to follow the config, since resetSystem decides from maxParticles whether the system is
    // active.
    system->resetSystem();
    return system;
}

ParticleSystem* ParticleSystem::createGalaxy(int particleCount) {
    auto* system = new ParticleSystem();
    system->autorelease();
    system->state_->config = galaxyPreset(particleCount);
    system->state_->texture = defaultDot();
    const Size window = Director::instance().windowSize();
    system->setPosition(window.width / 2, window.height / 2);
    system->resetSystem();
    return system;
}

const Texture* ParticleSystem::picture() const { return state_->texture.get(); }

void ParticleSystem::setTexture(Texture* texture) {
    state_->texture = texture;
    changed();
}

void ParticleSystem::setTexture(const std::string& file) {
    state_->texture = Director::instance().textures().add(file);
    changed();
}

// Restarts from nothing: living particles vanish at once, unlike in stopSystem. A config without
// particles stays inactive.
void ParticleSystem::resetSystem() {
    state_->active = state_->config.maxParticles > 0;
    state_->elapsed = 0;
    state_->emitCounter = 0;
    state_->particles.clear();
    changed();
}

void ParticleSystem::stopSystem() {
    state_->active = false;
    state_->emitCounter = 0;
}

bool ParticleSystem::isActive() const { return state_->active; }
int ParticleSystem::particleCount() const { return int(state_->particles.size()); }
void ParticleSystem::setDuration(float seconds) { state_->config.duration = seconds; }

void ParticleSystem::onEnter() {
    Node::onEnter();
    scheduleUpdate();
}

void ParticleSystem::update(float dt) {
    State& s = *state_;
    if (dt <= 0) return;
    // Asked before anything is erased, so the update in which the last particle dies still causes
    // a redraw.
    if (!s.particles.empty()) changed();  // they move, fade and die
    if (s.active) {
        const float rate = s.config.emissionRate();
        if (rate > 0) {
            // Seconds between births: 100 particles living 2 seconds give a rate of 50 and a
            // particle each 0.02 seconds.
            const float every = 1 / rate;
            const size_t most = size_t(s.config.maxParticles);
            const Vec2 origin = toWorldSpace({0, 0});
            // While the system is full the counter keeps growing; the cap limits that backlog to
            // one full set of particles plus this frame.
            s.emitCounter = std::min(s.emitCounter + dt, every * s.config.maxParticles + dt);
            // With 0.02 between births, a counter of 0.05 spawns two and carries 0.01 over to the
            // next update.
            while (s.particles.size() < most && s.emitCounter > every) {
                s.spawn(origin);
                s.emitCounter -= every;
            }
        }
        s.elapsed += dt;
        // Ends emission but not the effect; particles already born live out their time.
        if (s.config.duration != -1 && s.elapsed > s.config.duration) stopSystem();
    }
    // Newborn particles are included, so they age and move by the full dt in their first update.
    for (Particle& p : s.particles) {
        p.timeToLive -= dt;
        if (p.timeToLive > 0) s.step(p, dt);
    }
    std::erase_if(s.particles, [](const Particle& p) { return p.timeToLive <= 0; });
    if (!s.particles.empty()) changed();  // new ones were born
}

// Each living particle as a draw of the texture; `use` is called once per particle.
template <typename Use>
void ParticleSystem::eachParticleDraw(const AffineTransform& toSurface, float opacity,
                                      Use&& use) const {
    const State& s = *state_;
    if (s.particles.empty() || !s.texture || s.texture->empty()) return;
    const bool free = s.config.positions == ParticlePositions::Free;
    // Free particles remember a world position. Bringing it into the node's present space cancels
    // the node's movement once toSurface is applied. The other two modes use pos alone.
    const AffineTransform fromWorld = free ? fromWorldTransform() : AffineTransform::identity();
    TextureDraw draw;
    draw.texture = s.texture.get();
    draw.blend = s.config.blend;
    draw.tintChangesOften = true;
    for (const Particle& p : s.particles) {
        if (p.size <= 0 || p.color.a <= 0) continue;
        const Vec2 at = free ? p.pos + fromWorld.apply(p.birthOrigin) : p.pos;
        draw.contentSize = {p.size, p.size};
        // unturned (most particles): the same numbers without the turn's sine and cosine
        const AffineTransform centred = AffineTransform::translation(-p.size / 2, -p.size / 2);
        // Order matters: centre the square on the origin, turn it there, move it into place, then
        // apply the node's transform. Turning after the move would swing the particle around the
        // emitter.
        draw.toSurface =
            (p.rotation == 0 ? centred
                             : centred.then(AffineTransform::rotationClockwise(p.rotation)))
                .then(AffineTransform::translation(at.x, at.y))
                .then(toSurface);
        draw.opacity = p.color.a * opacity;
        draw.tint = {uint8_t(std::lround(p.color.r * 255)), uint8_t(std::lround(p.color.g * 255)),
                     uint8_t(std::lround(p.color.b * 255))};
        use(draw);
    }
}

void ParticleSystem::draw(Painter& painter, const AffineTransform& toSurface, float opacity) {
    eachParticleDraw(toSurface, opacity, [&](const TextureDraw& d) { painter.drawTexture(d); });
}

Rect ParticleSystem::drawnBounds(const AffineTransform& toSurface) const {
    // Starts inside out, so the first particle sets all four edges; if nothing is drawn, x0 stays
    // above x1 and the result is an empty Rect.
    float x0 = INFINITY, y0 = INFINITY, x1 = -INFINITY, y1 = -INFINITY;
    eachParticleDraw(toSurface, 1, [&](const TextureDraw& d) {
        const Rect box = d.toSurface.applyToRect({{0, 0}, d.contentSize});
        x0 = std::min(x0, box.minX()), y0 = std::min(y0, box.minY());
        x1 = std::max(x1, box.maxX()), y1 = std::max(y1, box.maxY());
    });
    return x0 <= x1 && y0 <= y1 ? Rect{x0, y0, x1 - x0, y1 - y0} : Rect{};
}

bool ParticleSystem::drawnPieces(const AffineTransform& toSurface,
                                 std::vector<Rect>& pieces) const {
    // Beyond this many, one box is cheaper to redraw than many pieces to clip to.
    constexpr size_t kMostPieces = 64;
    // Returning false leaves pieces untouched. On success the boxes are appended to whatever the
    // caller already has there.
    if (state_->particles.size() > kMostPieces) return false;
    eachParticleDraw(toSurface, 1, [&](const TextureDraw& d) {
        pieces.push_back(d.toSurface.applyToRect({{0, 0}, d.contentSize}));
    });
    return true;
}

}  // namespace engine
