#pragma once
// The one way the game calls the host: look the static method up; if found, call it; release
// the local references made for the call; clear anything the Java side threw. Every attempt is
// traced ("host" {class, method, sig, found}). A method that cannot be found is a no-op.
#include <jni.h>

#include <functional>

namespace bridge {

using HostInvoke = std::function<void(JNIEnv* env, jclass cls, jmethodID method)>;

// True if the method was found and called.
bool callHost(const char* classPath, const char* method, const char* signature,
              const HostInvoke& invoke);
// A static "()V" method.
bool callHostVoid(const char* classPath, const char* method);

}  // namespace bridge
