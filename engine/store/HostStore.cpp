/*
 * Carries each store operation over JNI to static methods of the host class and keeps no entries
 * on this side. A read takes two calls: the host first names the key's type, then the getter for
 * that type fetches the value. Exceptions thrown by the host's methods are cleared before
 * returning, so a failed read looks like a missing key and a failed write is dropped.
 */
#include "engine/store/HostStore.h"

#include "engine/jni/Jni.h"

namespace engine {
namespace {

using jni::LocalRef;
using jni::StaticMethod;

StaticMethod method(const char* name, const char* signature) {
    return jni::findStaticMethod(HostStore::kClass, name, signature);
}

// A Java string for `key`, released with the scope.
struct JavaKey {
    JavaKey(JNIEnv* env, const std::string& key) : ref(env, jni::newString(env, key)) {}
    jstring get() const { return static_cast<jstring>(ref.get()); }
    LocalRef ref;
};

}  // namespace

std::optional<StoreValue> HostStore::get(const std::string& key) {
    StaticMethod typeOf = method("typeOf", "(Ljava/lang/String;)Ljava/lang/String;");
    if (!typeOf) return std::nullopt;
    JNIEnv* env = typeOf.env;
    JavaKey jkey(env, key);
    if (!jkey.get()) return std::nullopt;
    LocalRef typeRef(env, env->CallStaticObjectMethod(typeOf.cls, typeOf.id, jkey.get()));
    if (jni::clearException(env) || !typeRef.get()) return std::nullopt;
    std::string type = jni::toUtf8(env, static_cast<jstring>(typeRef.get()));

    // Stays empty when the host names a type outside these four, so such a key reads as missing.
    std::optional<StoreValue> value;
    if (type == "bool") {
        if (auto m = method("getBool", "(Ljava/lang/String;)Z"))
            value = env->CallStaticBooleanMethod(m.cls, m.id, jkey.get()) == JNI_TRUE;
    } else if (type == "int") {
        if (auto m = method("getInt", "(Ljava/lang/String;)I"))
            value = static_cast<int>(env->CallStaticIntMethod(m.cls, m.id, jkey.get()));
    } else if (type == "float") {
        if (auto m = method("getFloat", "(Ljava/lang/String;)F"))
            value = static_cast<float>(env->CallStaticFloatMethod(m.cls, m.id, jkey.get()));
    } else if (type == "string") {
        if (auto m = method("getString", "(Ljava/lang/String;)Ljava/lang/String;")) {
            LocalRef text(env, env->CallStaticObjectMethod(m.cls, m.id, jkey.get()));
            // JNI forbids most calls while an exception is pending, so the text is read only
            // without one.
            if (!env->ExceptionCheck()) value = jni::toUtf8(env, static_cast<jstring>(text.get()));
        }
    }
    // A getter that threw may still have filled the value with a meaningless result; it is dropped
    // here.
    if (jni::clearException(env)) return std::nullopt;
    return value;
}

void HostStore::set(const std::string& key, const StoreValue& value) {
    JNIEnv* env = jni::env();
    if (!env) return;
    JavaKey jkey(env, key);
    if (!jkey.get()) return;
    // The held type picks the put method: int 1 goes to putInt and float 1.0 to putFloat, so the
    // host can keep them apart.
    std::visit(
        [&](const auto& v) {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, bool>) {
                if (auto m = method("putBool", "(Ljava/lang/String;Z)V"))
                    env->CallStaticVoidMethod(m.cls, m.id, jkey.get(), v ? JNI_TRUE : JNI_FALSE);
            } else if constexpr (std::is_same_v<T, int>) {
                if (auto m = method("putInt", "(Ljava/lang/String;I)V"))
                    env->CallStaticVoidMethod(m.cls, m.id, jkey.get(), static_cast<jint>(v));
            } else if constexpr (std::is_same_v<T, float>) {
                if (auto m = method("putFloat", "(Ljava/lang/String;F)V"))
                    env->CallStaticVoidMethod(m.cls, m.id, jkey.get(), static_cast<jfloat>(v));
            } else {
                auto m = method("putString", "(Ljava/lang/String;Ljava/lang/String;)V");
                LocalRef text(env, jni::newString(env, v));
                // When the text cannot be made into a Java string nothing is written, and the old
                // entry stays.
                if (m && text.get()) env->CallStaticVoidMethod(m.cls, m.id, jkey.get(), text.get());
            }
        },
        value);
    jni::clearException(env);
}

std::optional<std::vector<std::string>> HostStore::keys() {
    StaticMethod m = method("keys", "()[Ljava/lang/String;");
    if (!m) return std::nullopt;
    LocalRef array(m.env, m.env->CallStaticObjectMethod(m.cls, m.id));
    // Null means the host gave no listing, which callers must not take for an empty store.
    if (jni::clearException(m.env) || !array.get()) return std::nullopt;
    return jni::toStrings(m.env, static_cast<jobjectArray>(array.get()));
}

void HostStore::flush() {
    if (auto m = method("flush", "()V")) {
        m.env->CallStaticVoidMethod(m.cls, m.id);
        jni::clearException(m.env);
    }
}

}  // namespace engine
