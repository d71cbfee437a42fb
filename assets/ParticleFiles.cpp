#include "assets/ParticleFiles.h"

#include <cstdio>
#include <vector>

namespace assets {
namespace {

struct Rgba {
    float r, g, b, a;
};

// One emitter per particle file. Colours 0..1; angles in degrees; sizes in points.
struct Emitter {
    const char* file;
    const char* texture;
    int type;  // 0 gravity, 1 radius
    float maxParticles, duration, lifespan, lifespanVar;
    float angle, angleVar, speed, speedVar, gravityX, gravityY, sourceVarX, sourceVarY;
    float startSize, startSizeVar, finishSize;
    Rgba start, startVar, finish, finishVar;
    float maxRadius, maxRadiusVar, minRadius, rotatePerSecond, rotatePerSecondVar;
};

constexpr const char* kStar = "Star_Particle_Image.png";

// clang-format off
const std::vector<Emitter> kEmitters = {
    // {file, texture, type (0 gravity, 1 radius),
    //  count, duration, life, life var,
    //  angle, angle var, speed, speed var, gravity x, gravity y, source var x, source var y,
    //  start size, its var, finish size,
    //  start colour, its var, finish colour, its var,
    //  max radius, its var, min radius, turn per second, its var}

    // night sky past the bedroom window: slow and endless, across the top of the window
    {"Falling_Star.plist", kStar, 0,
     60, -1, 4.0f, 1.0f,
     270, 10, 80, 20, 0, -10, 512, 0,
     14, 6, 6,
     {1, 1, 0.85f, 1}, {0, 0, 0.1f, 0}, {1, 1, 1, 0}, {0, 0, 0, 0},
     0, 0, 0, 0, 0},
    // the celebration: many coloured stars falling from the top centre for the 4 s it lasts
    {"Falling_MultiColor_Star.plist", kStar, 0,
     200, 4.0f, 3.5f, 1.0f,
     270, 20, 160, 60, 0, -60, 512, 0,
     24, 8, 10,
     {0.8f, 0.6f, 0.6f, 1}, {0.2f, 0.4f, 0.4f, 0}, {1, 1, 1, 0.2f}, {0, 0, 0, 0.2f},
     0, 0, 0, 0, 0},
    // sparkle round the dressed character: a slow spinning ring, endless
    {"Star_Particle.plist", kStar, 1,
     40, -1, 1.5f, 0.5f,
     0, 360, 0, 0, 0, 0, 0, 0,
     20, 6, 4,
     {1, 0.95f, 0.5f, 1}, {0, 0.05f, 0.3f, 0}, {1, 1, 1, 0}, {0, 0, 0, 0},
     120, 20, 10, 90, 30},
    // a burst of colour that falls back
    {"Fireworks.plist", kStar, 0,
     150, 1.2f, 1.6f, 0.4f,
     90, 360, 220, 60, 0, -180, 4, 4,
     18, 6, 4,
     {1, 0.5f, 0.3f, 1}, {0, 0.5f, 0.7f, 0}, {1, 1, 0.6f, 0}, {0, 0, 0.4f, 0},
     0, 0, 0, 0, 0},
    // stars swirling out from a found duck
    {"Birds_Correct.plist", kStar, 1,
     60, 0.6f, 0.8f, 0.2f,
     0, 360, 0, 0, 0, 0, 0, 0,
     26, 8, 6,
     {1, 0.9f, 0.3f, 1}, {0, 0.1f, 0.2f, 0}, {1, 1, 1, 0}, {0, 0, 0, 0},
     10, 0, 110, 180, 40},
};
// clang-format on

const Emitter* find(const std::string& file) {
    for (const auto& e : kEmitters)
        if (file == e.file) return &e;
    return nullptr;
}

void addReal(std::string& out, const char* key, float value) {
    char buf[160];
    std::snprintf(buf, sizeof buf, "\t<key>%s</key>\n\t<real>%g</real>\n", key, double(value));
    out += buf;
}
void addInteger(std::string& out, const char* key, int value) {
    char buf[160];
    std::snprintf(buf, sizeof buf, "\t<key>%s</key>\n\t<integer>%d</integer>\n", key, value);
    out += buf;
}
void addColor(std::string& out, const char* prefix, const Rgba& c) {
    const char* parts[] = {"Red", "Green", "Blue", "Alpha"};
    const float values[] = {c.r, c.g, c.b, c.a};
    for (int i = 0; i < 4; ++i) addReal(out, (std::string(prefix) + parts[i]).c_str(), values[i]);
}

}  // namespace

std::string particleTexture(const std::string& file) {
    const Emitter* e = find(file);
    return e ? e->texture : "";
}

std::string particlePlist(const std::string& file) {
    const Emitter* e = find(file);
    if (!e) return {};
    std::string out =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
        "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
        "<plist version=\"1.0\">\n<dict>\n";
    out += "\t<key>configName</key>\n\t<string>" + file.substr(0, file.rfind('.')) + "</string>\n";
    addReal(out, "maxParticles", e->maxParticles);
    addReal(out, "duration", e->duration);
    addReal(out, "emitterType", float(e->type));
    addReal(out, "particleLifespan", e->lifespan);
    addReal(out, "particleLifespanVariance", e->lifespanVar);
    addReal(out, "emissionRate", e->maxParticles / e->lifespan);
    addReal(out, "angle", e->angle);
    addReal(out, "angleVariance", e->angleVar);
    addReal(out, "speed", e->speed);
    addReal(out, "speedVariance", e->speedVar);
    addReal(out, "gravityx", e->gravityX);
    addReal(out, "gravityy", e->gravityY);
    addReal(out, "radialAcceleration", 0);
    addReal(out, "radialAccelVariance", 0);
    addReal(out, "tangentialAcceleration", 0);
    addReal(out, "tangentialAccelVariance", 0);
    addReal(out, "sourcePositionx", 0);
    addReal(out, "sourcePositiony", 0);
    addReal(out, "sourcePositionVariancex", e->sourceVarX);
    addReal(out, "sourcePositionVariancey", e->sourceVarY);
    addReal(out, "startParticleSize", e->startSize);
    addReal(out, "startParticleSizeVariance", e->startSizeVar);
    addReal(out, "finishParticleSize", e->finishSize);
    addReal(out, "finishParticleSizeVariance", 0);
    addReal(out, "rotationStart", 0);
    addReal(out, "rotationStartVariance", 180);
    addReal(out, "rotationEnd", 0);
    addReal(out, "rotationEndVariance", 180);
    addColor(out, "startColor", e->start);
    addColor(out, "startColorVariance", e->startVar);
    addColor(out, "finishColor", e->finish);
    addColor(out, "finishColorVariance", e->finishVar);
    addReal(out, "maxRadius", e->maxRadius);
    addReal(out, "maxRadiusVariance", e->maxRadiusVar);
    addReal(out, "minRadius", e->minRadius);
    addReal(out, "minRadiusVariance", 0);
    addReal(out, "rotatePerSecond", e->rotatePerSecond);
    addReal(out, "rotatePerSecondVariance", e->rotatePerSecondVar);
    addInteger(out, "blendFuncSource", 770);     // SRC_ALPHA
    addInteger(out, "blendFuncDestination", 1);  // ONE: additive glow
    out += "\t<key>textureFileName</key>\n\t<string>" + std::string(e->texture) + "</string>\n";
    out += "</dict>\n</plist>\n";
    return out;
}

}  // namespace assets
