/*
 * Bridges native code and a Java VM: JNI calls go through an environment that belongs to the
 * calling thread, and strings cross over as UTF-16. One VM pointer is shared by all threads and
 * must be set before a lookup can succeed; a thread-local record remembers whether this code
 * attached the thread. Method and class lookups get their environment from there and turn a Java
 * exception into an empty result. The string helpers take an environment from the caller and pass
 * text through the two UTF converters, which replace malformed input instead of failing.
 */
#include "engine/jni/Jni.h"

#include <atomic>
#include <utility>

namespace engine::jni {
namespace {

// Atomic because one thread may set the VM while others read it.
std::atomic<JavaVM*> g_vm{nullptr};

// Detaches a thread we attached when it ends, so the VM does not keep a dead thread.
struct Attachment {
    // Stays null on threads that Java created or that were already attached, so their end detaches
    // nothing.
    JavaVM* vm = nullptr;
    ~Attachment() {
        if (vm) vm->DetachCurrentThread();
    }
};
thread_local Attachment t_attachment;

constexpr char32_t kReplacement = 0xFFFD;

// Lead byte first, then six bits per following byte: U+20AC becomes E2 82 AC. The caller must rule
// out surrogates and values past U+10FFFF.
void appendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

void appendUtf16(std::u16string& out, char32_t c) {
    if (c < 0x10000) {
        out += static_cast<char16_t>(c);
    } else {
        // The 20 bits left after the subtraction split ten and ten: U+1F600 leaves 0xF600, giving
        // D83D DE00.
        c -= 0x10000;
        out += static_cast<char16_t>(0xD800 + (c >> 10));
        out += static_cast<char16_t>(0xDC00 + (c & 0x3FF));
    }
}

bool isHigh(char16_t u) { return u >= 0xD800 && u <= 0xDBFF; }
bool isLow(char16_t u) { return u >= 0xDC00 && u <= 0xDFFF; }

}  // namespace

void setJavaVM(JavaVM* vm) { g_vm.store(vm); }
JavaVM* javaVM() { return g_vm.load(); }

JNIEnv* env() {
    JavaVM* vm = g_vm.load();
    if (!vm) return nullptr;
    void* e = nullptr;
    jint status = vm->GetEnv(&e, JNI_VERSION_1_6);
    if (status == JNI_OK) return static_cast<JNIEnv*>(e);
    // Only a detached thread can be helped by attaching; any other status, such as an unsupported
    // version, gives null.
    if (status != JNI_EDETACHED) return nullptr;
    JavaVMAttachArgs args{JNI_VERSION_1_6, const_cast<char*>("mapleday native"), nullptr};
    if (vm->AttachCurrentThread(&e, &args) != JNI_OK) return nullptr;
    // Recorded only after a successful attach, so the thread's end undoes exactly what was done
    // here.
    t_attachment.vm = vm;
    return static_cast<JNIEnv*>(e);
}

// The source is left null, so its destructor does not delete the class reference a second time.
StaticMethod::StaticMethod(StaticMethod&& o) noexcept
    : env(std::exchange(o.env, nullptr)),
      cls(std::exchange(o.cls, nullptr)),
      id(std::exchange(o.id, nullptr)) {}

StaticMethod& StaticMethod::operator=(StaticMethod&& o) noexcept {
    if (this != &o) {
        release();
        env = std::exchange(o.env, nullptr);
        cls = std::exchange(o.cls, nullptr);
        id = std::exchange(o.id, nullptr);
    }
    return *this;
}

// Safe to repeat, since the class is nulled. The environment and local reference belong to the
// thread that made them, so release there.
void StaticMethod::release() {
    if (env && cls) env->DeleteLocalRef(cls);
    cls = nullptr;
    id = nullptr;
}

bool clearException(JNIEnv* e) {
    if (!e || !e->ExceptionCheck()) return false;
    e->ExceptionClear();
    return true;
}

StaticMethod findStaticMethod(const char* classPath, const char* name, const char* signature) {
    JNIEnv* e = env();
    if (!e) return {};
    jclass cls = e->FindClass(classPath);
    // The exception check comes first: with the null test in front, a failed lookup would
    // short-circuit and leave the exception pending.
    if (clearException(e) || !cls) {
        if (cls) e->DeleteLocalRef(cls);
        return {};
    }
    jmethodID id = e->GetStaticMethodID(cls, name, signature);
    if (clearException(e) || !id) {
        e->DeleteLocalRef(cls);
        return {};
    }
    return StaticMethod(e, cls, id);
}

GlobalClass::GlobalClass(const char* classPath) {
    JNIEnv* e = env();
    if (!e) return;
    jclass local = e->FindClass(classPath);
    if (clearException(e) || !local) {
        if (local) e->DeleteLocalRef(local);
        return;
    }
    // A local reference dies with its native frame or thread; the global one outlives both. If it
    // cannot be made, the object stays empty.
    cls_ = static_cast<jclass>(e->NewGlobalRef(local));
    e->DeleteLocalRef(local);
    clearException(e);
}

// Only from a thread the VM knows: at process exit (a static's destructor) attaching a thread
// could block, and the reference goes with the process anyway.
GlobalClass::~GlobalClass() {
    JavaVM* vm = g_vm.load();
    void* e = nullptr;
    if (cls_ && vm && vm->GetEnv(&e, JNI_VERSION_1_6) == JNI_OK)
        static_cast<JNIEnv*>(e)->DeleteGlobalRef(cls_);
}

jmethodID GlobalClass::staticMethod(const char* name, const char* signature) const {
    JNIEnv* e = env();
    if (!e || !cls_) return nullptr;
    jmethodID id = e->GetStaticMethodID(cls_, name, signature);
    if (clearException(e)) return nullptr;
    return id;
}

std::string utf16ToUtf8(std::u16string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        char16_t u = text[i];
        // The bounds test comes before the look at the next unit, so a high surrogate ending the
        // text counts as unpaired.
        if (isHigh(u) && i + 1 < text.size() && isLow(text[i + 1])) {
            char32_t c =
                0x10000 + ((char32_t(u) - 0xD800) << 10) + (char32_t(text[i + 1]) - 0xDC00);
            appendUtf8(out, c);
            ++i;
        } else if (isHigh(u) || isLow(u)) {
            // Only this unit is consumed; the one after it is judged by itself.
            appendUtf8(out, kReplacement);
        } else {
            appendUtf8(out, u);
        }
    }
    return out;
}

std::u16string utf8ToUtf16(std::string_view text) {
    // Overlong forms, surrogates and values past U+10FFFF are not real UTF-8.
    static constexpr char32_t kMinimum[] = {0, 0x80, 0x800, 0x10000};
    std::u16string out;
    // Enough for any input, as no sequence yields more UTF-16 units than it has bytes.
    out.reserve(text.size());
    auto byte = [&](size_t k) { return static_cast<unsigned char>(text[k]); };
    size_t i = 0;
    while (i < text.size()) {
        unsigned char b = byte(i);
        int extra = b < 0x80             ? 0
                    : (b & 0xE0) == 0xC0 ? 1
                    : (b & 0xF0) == 0xE0 ? 2
                    : (b & 0xF8) == 0xF0 ? 3
                                         : -1;
        // A stray continuation byte (-1) or a sequence cut off by the end of the text fails here,
        // before any read past the end.
        bool ok = extra >= 0 && i + extra < text.size();
        // Keeps the lead byte's payload: 0x1F, 0x0F or 0x07 for one, two or three extra bytes. E2
        // 82 AC starts with 2, then grows to 0x82 and 0x20AC.
        char32_t c = ok ? (b & (extra == 0 ? 0x7F : 0x7F >> (extra + 1))) : 0;
        for (int k = 1; ok && k <= extra; ++k) {
            ok = (byte(i + k) & 0xC0) == 0x80;
            c = (c << 6) | (byte(i + k) & 0x3F);
        }
        // `ok` must be tested first, because `extra` may be -1 and would index before the table.
        if (ok && c >= kMinimum[extra] && c <= 0x10FFFF && !(c >= 0xD800 && c <= 0xDFFF)) {
            appendUtf16(out, c);
            i += extra + 1;
        } else {
            appendUtf16(out, kReplacement);
            // Moves on by one byte, so decoding resumes at the next possible start: the overlong
            // C0 80 gives two replacements.
            ++i;
        }
    }
    return out;
}

std::string toUtf8(JNIEnv* e, jstring text) {
    if (!e || !text) return {};
    jsize length = e->GetStringLength(text);
    const jchar* chars = e->GetStringChars(text, nullptr);
    if (!chars) {
        clearException(e);
        return {};
    }
    // The length is passed along because these characters need not end in a zero; the copy is
    // finished before they are released.
    std::string out =
        utf16ToUtf8(std::u16string_view(reinterpret_cast<const char16_t*>(chars), length));
    e->ReleaseStringChars(text, chars);
    return out;
}

std::vector<std::string> toStrings(JNIEnv* e, jobjectArray array) {
    std::vector<std::string> out;
    if (!e || !array) return out;
    jsize n = e->GetArrayLength(array);
    out.reserve(n);
    for (jsize i = 0; i < n; ++i) {
        // Freed on each pass, so a long array does not fill the VM's local reference table.
        LocalRef element(e, e->GetObjectArrayElement(array, i));
        out.push_back(toUtf8(e, static_cast<jstring>(element.get())));
    }
    return out;
}

std::vector<int> toInts(JNIEnv* e, jintArray array) {
    std::vector<int> out;
    if (!e || !array) return out;
    jsize n = e->GetArrayLength(array);
    out.resize(n);
    if (n > 0) e->GetIntArrayRegion(array, 0, n, reinterpret_cast<jint*>(out.data()));
    // A failed copy gives an empty list, not a list of zeros.
    if (clearException(e)) out.clear();
    return out;
}

jstring newString(JNIEnv* e, std::string_view utf8) {
    if (!e) return nullptr;
    std::u16string text = utf8ToUtf16(utf8);
    // Goes through UTF-16 with an explicit length, so embedded zeros and characters past U+FFFF
    // survive.
    jstring s =
        e->NewString(reinterpret_cast<const jchar*>(text.data()), static_cast<jsize>(text.size()));
    if (clearException(e)) return nullptr;
    return s;
}

}  // namespace engine::jni
