// Particle files through to drawing: any file gives an effect (maybe an empty one) that runs
// for a second and draws, near and far, large and tiny, with no crash and no undefined
// behaviour.
#include <fstream>

#include "FuzzSupport.h"
#include "engine/assets/AssetSource.h"
#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/render/Compositor.h"
#include "engine/scene/ParticleFile.h"
#include "engine/scene/ParticleSystem.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::quietLogs();
    engine::setAssetRoot(fuzz::scratch());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::clearScratch();
    {
        std::ofstream out(fuzz::scratch() / "fuzz.plist", std::ios::binary);
        out.write(reinterpret_cast<const char*>(data), std::streamsize(size));
    }
    // the effect and its texture go with the autorelease pool at the end of the input
    struct Drain {
        ~Drain() { engine::AutoreleasePool::drain(); }
    } drain;
    engine::RefPtr<engine::ParticleSystem> system(engine::ParticleSystem::create("fuzz.plist"));
    engine::Compositor compositor;
    engine::Surface surface;
    surface.width = 96;
    surface.height = 72;
    // near the middle at a tenth of the size, then at full size, then far outside
    const engine::AffineTransform views[] = {
        engine::AffineTransform::scaling(0.1f, 0.1f)
            .then(engine::AffineTransform::translation(48, 36)),
        engine::AffineTransform::translation(48, 36),
        engine::AffineTransform::scaling(40, 40).then(
            engine::AffineTransform::translation(-5e5f, 5e5f)),
    };
    for (int frame = 0; frame < 60; ++frame) {
        system->update(1.0f / 60);
        if (frame % 20 == 19)
            for (const auto& view : views) compositor.renderNode(system.get(), surface, view);
    }
    fuzz::check(system->particleCount() <= engine::kMaxParticlesPerSystem,
                "an effect holds at most the particle limit");
    return 0;
}
