/*
 * Reads assets by calling a static Java method through JNI and copying the returned byte array
 * into a vector. An object leaves connect only when both the class and the method id were found,
 * so read uses them without testing them again. Each failure in read ends as nullopt.
 */
#include "engine/assets/HostAssets.h"

#include "engine/base/Log.h"

namespace engine {

std::unique_ptr<HostAssets> HostAssets::connect() {
    std::unique_ptr<HostAssets> assets(new HostAssets());
    if (!assets->class_) return nullptr;
    assets->read_ = assets->class_.staticMethod("read", "(Ljava/lang/String;)[B");
    if (!assets->read_) return nullptr;
    return assets;
}

std::optional<std::vector<uint8_t>> HostAssets::read(const std::string& name) {
    JNIEnv* env = jni::env();
    if (!env || !isAssetName(name)) return std::nullopt;
    jni::LocalRef jname(env, jni::newString(env, name));
    if (!jname.get()) return std::nullopt;
    jni::LocalRef array(env, env->CallStaticObjectMethod(class_.get(), read_, jname.get()));
    // Tested before the array is touched, because JNI permits very few calls while an exception is
    // pending.
    if (jni::clearException(env)) {
        ENGINE_LOG_WARN("assets", "%s: the host's read threw; treated as missing", name.c_str());
        return std::nullopt;
    }
    if (!array.get()) return std::nullopt;
    auto bytes = static_cast<jbyteArray>(array.get());
    const jsize length = env->GetArrayLength(bytes);
    if (size_t(length) > kMaxAssetBytes) {
        ENGINE_LOG_WARN("assets", "%s: the host gave %d bytes, over %zu; not read", name.c_str(),
                        int(length), kMaxAssetBytes);
        return std::nullopt;
    }
    std::vector<uint8_t> out(static_cast<size_t>(length));
    // A zero-length array is a file that exists but is empty: it gives an empty vector, not
    // nullopt.
    if (length > 0) env->GetByteArrayRegion(bytes, 0, length, reinterpret_cast<jbyte*>(out.data()));
    if (jni::clearException(env)) return std::nullopt;
    return out;
}

}  // namespace engine
