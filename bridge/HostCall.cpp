/*
 * Resolves a static Java method, records the attempt and hands the resolved handles to the
 * caller's lambda, which makes the actual JNI call.
 */
#include "bridge/HostCall.h"

#include "engine/base/Trace.h"
#include "engine/jni/Jni.h"

namespace bridge {

bool callHost(const char* classPath, const char* method, const char* signature,
              const HostInvoke& invoke) {
    engine::jni::StaticMethod found = engine::jni::findStaticMethod(classPath, method, signature);
    engine::trace("host", {{"class", classPath},
                           {"method", method},
                           {"sig", signature},
                           {"found", static_cast<bool>(found)}});
    if (!found) return false;
    invoke(found.env, found.cls, found.id);
    // Comes after the lambda, because JNI permits few calls while an exception is pending. A
    // lambda that must know about a throw has to check before it returns.
    engine::jni::clearException(found.env);
    return true;  // `found` releases the class reference
}

bool callHostVoid(const char* classPath, const char* method) {
    return callHost(classPath, method, "()V", [](JNIEnv* env, jclass cls, jmethodID id) {
        env->CallStaticVoidMethod(cls, id);
    });
}

}  // namespace bridge
