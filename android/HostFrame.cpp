/*
 * Draws the game's current frame into a pixel buffer that belongs to the host, through a C entry
 * and a JNI entry that both end in drawFrame. The JNI entry first turns a ByteBuffer into an
 * address and a capacity and takes width and height from the surface; the C entry passes on its
 * caller's numbers. Drawing is allowed between framesBegin and framesEnd, a state kept in a flag
 * under the game lock. Refusals go through refuseFrame, whose false result the callers return
 * directly.
 */
#include "android/HostFrame.h"

#include <jni.h>

#include <atomic>
#include <cstdio>
#include <iterator>

#include "bridge/HostCallbacks.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/jni/Jni.h"
#include "engine/render/HostFrame.h"
#include "include/mapleday/host.h"

namespace host {
namespace {

bool g_framesOn = false;  // under the game lock
// Bit n is set once the refusal with value n has been logged. framesEnd leaves it alone, so a
// later start does not log the same reason again.
std::atomic<unsigned> g_refusalsLogged{0};

engine::HostFrame& frames() {
    static engine::HostFrame drawn;
    return drawn;
}

// In the order of FrameRefusal.
constexpr const char* kRefusalTexts[] = {
    "the game is not started",
    "no buffer",
    "the buffer is not a direct buffer",
    "the buffer is read-only",
    "the changed array holds fewer than 4 numbers",
    "the stride is less than 4 bytes a pixel",
    "the buffer is smaller than stride x height",
    "the buffer is not the surface's size",
};
// A reason added without its text stops the build, as long as WrongSize stays the last enumerator.
static_assert(std::size(kRefusalTexts) == size_t(FrameRefusal::WrongSize) + 1);

}  // namespace

void framesBegin() { g_framesOn = true; }

void framesEnd() {
    g_framesOn = false;
    frames().reset();
}

bool refuseFrame(FrameRefusal why, const char* detail) {
    const unsigned bit = 1u << unsigned(why);
    // fetch_or returns the bits from before the call, so of several threads reporting one reason a
    // single one sees it clear and logs.
    if (!(g_refusalsLogged.fetch_or(bit) & bit))
        ENGINE_LOG_WARN("host", "drawFrame refused: %s%s (logged once)",
                        kRefusalTexts[unsigned(why)], detail);
    return false;
}

std::optional<std::pair<int, int>> surfaceSize() {
    // The JNI entry already holds this lock when it calls here and drawFrame, so GameLock has to
    // nest on one thread.
    bridge::GameLock lock;
    if (!g_framesOn) return std::nullopt;
    const engine::Size size = engine::Director::instance().surfaceSize();
    return std::pair{int(size.width), int(size.height)};
}

bool drawFrame(void* pixels, std::optional<size_t> bytes, int width, int height, int strideBytes,
               int changed[4]) {
    bridge::GameLock lock;
    if (!g_framesOn) return refuseFrame(FrameRefusal::NotStarted);
    if (!pixels) return refuseFrame(FrameRefusal::NoBuffer);
    char detail[96];
    // 4LL makes the product 64-bit, so a huge width cannot overflow: 100 pixels need a stride of
    // 400, and 399 is refused. Past this test the stride is not negative, which the cast to size_t
    // below relies on.
    if (width < 0 || strideBytes < 4LL * width) {
        std::snprintf(detail, sizeof detail, ": %d bytes for %d pixels", strideBytes, width);
        return refuseFrame(FrameRefusal::StrideTooSmall, detail);
    }
    // A negative height would become a huge size_t, hence the test before the cast. The last row
    // counts with its full stride: 400 x 50 needs 20000 bytes.
    if (bytes && height > 0 && *bytes < size_t(strideBytes) * size_t(height)) {
        std::snprintf(detail, sizeof detail, ": %zu bytes for %d x %d", *bytes, strideBytes,
                      height);
        return refuseFrame(FrameRefusal::BufferTooSmall, detail);
    }
    const std::optional<engine::PixelBox> box =
        frames().draw(static_cast<uint8_t*>(pixels), width, height, strideBytes);
    if (!box) {
        const engine::Size surface = engine::Director::instance().surfaceSize();
        std::snprintf(detail, sizeof detail, ": %d x %d, the surface %d x %d", width, height,
                      int(surface.width), int(surface.height));
        return refuseFrame(FrameRefusal::WrongSize, detail);
    }
    // Corners become position and size: (10, 20) to (30, 50) is reported as 10, 20, 20, 30.
    if (changed) {
        changed[0] = box->x1;
        changed[1] = box->y1;
        changed[2] = box->x2 - box->x1;
        changed[3] = box->y2 - box->y1;
    }
    return true;
}

}  // namespace host

extern "C" {

bool mapleday_draw_frame(void* pixels, int width, int height, int strideBytes, int changed[4]) {
    // Without a capacity BufferTooSmall cannot arise, so the caller must guarantee strideBytes x
    // height bytes.
    return host::drawFrame(pixels, std::nullopt, width, height, strideBytes, changed);
}

// The frame into a direct java.nio.ByteBuffer of the surface size, from its first byte (its
// position and limit are neither used nor moved).
JNIEXPORT jboolean JNICALL Java_org_lumora_lib_LumoraNative_drawFrame(JNIEnv* env, jclass,
                                                                      jobject pixels,
                                                                      jint strideBytes,
                                                                      jintArray changed) {
    using host::FrameRefusal;
    using host::refuseFrame;
    bridge::GameLock lock;  // the surface size stays as it is until the frame is drawn
    const auto surface = host::surfaceSize();
    if (!surface) return refuseFrame(FrameRefusal::NotStarted);
    if (!pixels) return refuseFrame(FrameRefusal::NoBuffer);
    void* address = env->GetDirectBufferAddress(pixels);
    const jlong capacity = env->GetDirectBufferCapacity(pixels);
    if (!address || capacity < 0) return refuseFrame(FrameRefusal::NotDirect);
    // java.nio.Buffer never goes away, so its method stays valid
    static const jmethodID isReadOnly = [env] {
        engine::jni::LocalRef buffer(env, env->FindClass("java/nio/Buffer"));
        const jmethodID id =
            buffer.get() ? env->GetMethodID(static_cast<jclass>(buffer.get()), "isReadOnly", "()Z")
                         : nullptr;
        // A failed lookup leaves a Java exception pending, which must be cleared before further
        // JNI calls.
        engine::jni::clearException(env);
        return id;
    }();
    if (!isReadOnly || env->CallBooleanMethod(pixels, isReadOnly) ||
        engine::jni::clearException(env))
        return refuseFrame(FrameRefusal::ReadOnly);
    if (changed && env->GetArrayLength(changed) < 4)
        return refuseFrame(FrameRefusal::ChangedTooShort);
    static_assert(sizeof(jint) == sizeof(int));
    int box[4];
    if (!host::drawFrame(address, size_t(capacity), surface->first, surface->second, strideBytes,
                         box))
        return JNI_FALSE;
    // Reached only after a successful draw, so a refusal leaves the Java array as it was.
    if (changed) env->SetIntArrayRegion(changed, 0, 4, reinterpret_cast<const jint*>(box));
    return JNI_TRUE;
}

}  // extern "C"
