#pragma once
// Particle effects: from an XML property-list file (gravity or radius emitter, colours, sizes,
// lifetimes, rate, duration, blend factors, texture file or embedded gzip+base64 texture), or
// the built-in galaxy preset. A file that cannot be read gives an empty effect with a warning.
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/Node.h"

namespace engine {

class Texture;
struct ParticleConfig;  // the parsed file

class ParticleSystem : public Node {
  public:
    static ParticleSystem* create(const std::string& plistFile);
    static ParticleSystem* createGalaxy(int particleCount);
    const char* typeName() const override { return "Particles"; }
    std::string imageName() const override { return file_; }
    const Texture* picture() const override;

    void setTexture(Texture* texture);
    void setTexture(const std::string& file);
    void resetSystem();
    void stopSystem();  // no new particles; the living ones finish
    bool isActive() const;
    int particleCount() const;
    void setDuration(float seconds);  // -1: endless

    void update(float dt) override;  // scheduled every frame while in the running scene
    void onEnter() override;
    void draw(Painter& painter, const AffineTransform& toSurface, float opacity) override;
    Rect drawnBounds(const AffineTransform& toSurface) const override;
    bool drawnPieces(const AffineTransform& toSurface, std::vector<Rect>& pieces) const override;

    ParticleSystem();
    ~ParticleSystem() override;

  private:
    template <typename Use>
    void eachParticleDraw(const AffineTransform& toSurface, float opacity, Use&& use) const;
    struct State;
    std::unique_ptr<State> state_;
    std::string file_;
};

}  // namespace engine
