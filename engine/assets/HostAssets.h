#pragma once
// Assets served by a JVM host from its package: static byte[] read(String name) of
// org.lumora.lib.LumoraAssets, null for a missing file (on Android, AssetManager.open and the
// stream's bytes). The class and method are looked up once, on the thread that starts the game.
// A host exception or an array over kMaxAssetBytes reads as missing, logged.
#include <jni.h>

#include <memory>

#include "engine/assets/AssetSource.h"
#include "engine/jni/Jni.h"

namespace engine {

class HostAssets : public AssetSource {
  public:
    static constexpr const char* kClass = "org/lumora/lib/LumoraAssets";
    // Null without a VM, the class or its read method.
    static std::unique_ptr<HostAssets> connect();
    std::optional<std::vector<uint8_t>> read(const std::string& name) override;

  private:
    HostAssets() : class_(kClass) {}
    jni::GlobalClass class_;
    jmethodID read_ = nullptr;
};

}  // namespace engine
