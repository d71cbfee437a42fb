#pragma once
// The engine's link to a Java VM, when there is one (a host loaded the library): the cached VM,
// a JNIEnv for the calling thread (attaching it if needed, detached again when the thread ends),
// static-method lookup that never leaves a Java exception pending, and conversions between Java
// strings and real UTF-8 (Java's modified UTF-8 is never used). Without a VM every lookup fails.
#include <jni.h>

#include <string>
#include <string_view>
#include <vector>

namespace engine::jni {

void setJavaVM(JavaVM* vm);  // from JNI_OnLoad; null forgets it
JavaVM* javaVM();
// The calling thread's environment, attaching the thread on first use (as "mapleday native";
// it is detached when it ends); null without a VM.
JNIEnv* env();

// A found static method; owns a local reference to its class until `release`.
struct StaticMethod {
    JNIEnv* env = nullptr;
    jclass cls = nullptr;
    jmethodID id = nullptr;

    StaticMethod() = default;
    StaticMethod(JNIEnv* e, jclass c, jmethodID m) : env(e), cls(c), id(m) {}
    StaticMethod(StaticMethod&& o) noexcept;
    StaticMethod& operator=(StaticMethod&& o) noexcept;
    StaticMethod(const StaticMethod&) = delete;
    StaticMethod& operator=(const StaticMethod&) = delete;
    ~StaticMethod() { release(); }
    explicit operator bool() const { return id != nullptr; }
    void release();  // deletes the class reference
};
// Looks the method up by class path ("a/b/C"), name and signature. A missing class or method
// gives an empty result and clears the Java exception the lookup raised.
StaticMethod findStaticMethod(const char* classPath, const char* name, const char* signature);
// A class kept for as long as this lives (a global reference), for a backend that calls the
// host often: its method ids stay valid, and any thread may use it, also one whose class loader
// would not find the host's classes.
class GlobalClass {
  public:
    GlobalClass() = default;
    // A missing class gives an empty one and clears the exception the lookup raised.
    explicit GlobalClass(const char* classPath);
    GlobalClass(const GlobalClass&) = delete;
    GlobalClass& operator=(const GlobalClass&) = delete;
    ~GlobalClass();
    jclass get() const { return cls_; }
    explicit operator bool() const { return cls_ != nullptr; }
    // The static method's id, or null (exception cleared) when the class lacks it.
    jmethodID staticMethod(const char* name, const char* signature) const;

  private:
    jclass cls_ = nullptr;
};
// Clears a pending Java exception (a host method that threw); true if there was one.
bool clearException(JNIEnv* env);

// Deletes a local reference when it goes out of scope.
class LocalRef {
  public:
    LocalRef(JNIEnv* env, jobject ref) : env_(env), ref_(ref) {}
    LocalRef(const LocalRef&) = delete;
    LocalRef& operator=(const LocalRef&) = delete;
    ~LocalRef() {
        if (env_ && ref_) env_->DeleteLocalRef(ref_);
    }
    jobject get() const { return ref_; }

  private:
    JNIEnv* env_;
    jobject ref_;
};

// UTF-16 (Java strings) and UTF-8. Unpaired surrogates and invalid bytes become U+FFFD.
std::string utf16ToUtf8(std::u16string_view text);
std::u16string utf8ToUtf16(std::string_view text);

// A null string is empty; a null array is empty; a null element is an empty string.
std::string toUtf8(JNIEnv* env, jstring text);
std::vector<std::string> toStrings(JNIEnv* env, jobjectArray array);
std::vector<int> toInts(JNIEnv* env, jintArray array);
// A new local Java string from UTF-8; null if the VM could not make it.
jstring newString(JNIEnv* env, std::string_view utf8);

}  // namespace engine::jni
