#include "engine/render/AffineBlit.h"

#include <mutex>
#include <vector>

#include "engine/base/PixelStorage.h"
#include "engine/render/AffineBlitRows.h"

namespace engine {
namespace {

// The copies of the images drawn last are kept, by identity (a stroke prints one stamp a
// thousand times, a particle system one texture). A small image of unknown identity is copied
// for the draw alone, when that pays. A bigger one, whose rim is a smaller part of it, is copied
// only when seen again unchanged (a picture drawn frame after frame), never while its texels
// change from one draw to the next. They live here, once for every code that draws the rows.
struct PaddedCopy {
    ImageIdentity identity;
    int width = 0, height = 0;
    uint64_t lastUse = 0;
    Pixels pixels;

    void release() { *this = {}; }
};

struct KeptCopies {
    // room for the frames of an animation drawn together (twenty smoke puffs) and more: with
    // fewer slots than frames in use, each draw would make the copy it next evicts again
    PaddedCopy kept[32];
    ImageIdentity seen[8];  // big images drawn once, not copied yet
    size_t nextSeen = 0;
    uint64_t uses = 0;
    PaddedCopy once;  // the copy for one draw
};

// Every drawing thread's store, so that a change of screen can drop them all between frames
// (kept for the whole process: a thread may end after the program's statics are gone).
std::mutex storesLock;
std::vector<KeptCopies*>& stores() {
    static auto* all = new std::vector<KeptCopies*>;
    return *all;
}

struct ThreadCopies {
    KeptCopies copies;
    ThreadCopies() {
        const std::lock_guard lock(storesLock);
        stores().push_back(&copies);
    }
    ~ThreadCopies() {
        const std::lock_guard lock(storesLock);
        std::erase(stores(), &copies);
    }
};

KeptCopies& keptCopies() {
    thread_local ThreadCopies mine;
    return mine.copies;
}

void fillPadded(PaddedCopy& c, const Image& img) {
    const int w = img.width + 2 * kBorder, h = img.height + 2 * kBorder;
    c.pixels.assign(size_t(w) * h, 0);
    for (int y = 0; y < img.height; ++y)
        std::copy_n(img.pixels + size_t(y) * img.width, img.width,
                    c.pixels.data() + size_t(y + kBorder) * w + kBorder);
    c.width = img.width, c.height = img.height;
}

}  // namespace

const uint32_t* detail::borderedCopy(const uint32_t* pixels, int width, int height,
                                     const ImageIdentity& identity, const ClipBox& box,
                                     const ClipBox& clip) {
    const Image img{pixels, width, height};
    const bool small = img.width <= kMostPaddedSide && img.height <= kMostPaddedSide;
    const size_t texels = size_t(img.width + 2 * kBorder) * size_t(img.height + 2 * kBorder);
    KeptCopies& store = keptCopies();
    if (identity.serial == 0) {
        if (!small) return nullptr;
        // a clip box beside the draw meets none of it (two negative sides are no area)
        const int64_t drawn =
            int64_t(std::max(0, std::min(box.x1, clip.x1) - std::max(box.x0, clip.x0))) *
            std::max(0, std::min(box.y1, clip.y1) - std::max(box.y0, clip.y0));
        // copying costs a fraction of drawing a pixel: worth it unless the drawing is much
        // smaller
        if (int64_t(texels) > 2 * drawn) return nullptr;
        fillPadded(store.once, img);
        return store.once.pixels.data();
    }
    PaddedCopy* kept = store.kept;
    const size_t slots = std::size(store.kept);
    for (size_t i = 0; i < slots; ++i)
        if (kept[i].identity == identity && kept[i].width == img.width &&
            kept[i].height == img.height) {
            kept[i].lastUse = ++store.uses;
            return kept[i].pixels.data();
        }
    if (!small) {
        if (texels > kMostKeptTexels / 4) return nullptr;
        ImageIdentity* at = std::find(std::begin(store.seen), std::end(store.seen), identity);
        if (at == std::end(store.seen)) {
            store.seen[store.nextSeen++ % std::size(store.seen)] = identity;
            return nullptr;
        }
        *at = {};
    }
    const auto byUse = [](const PaddedCopy& a, const PaddedCopy& b) {
        return a.lastUse < b.lastUse;
    };
    PaddedCopy& slot = *std::min_element(kept, kept + slots, byUse);
    slot.release();
    size_t total = 0;
    for (size_t i = 0; i < slots; ++i) total += kept[i].pixels.size();
    // room for the new copy: the least recently used others go
    while (total + texels > kMostKeptTexels) {
        PaddedCopy* victim = nullptr;
        for (size_t i = 0; i < slots; ++i)
            if (!kept[i].pixels.empty() && (!victim || kept[i].lastUse < victim->lastUse))
                victim = &kept[i];
        if (!victim) break;
        total -= victim->pixels.size();
        victim->release();
    }
    fillPadded(slot, img);
    slot.identity = identity, slot.lastUse = ++store.uses;
    return slot.pixels.data();
}

void releaseKeptCopies() {
    const std::lock_guard lock(storesLock);
    for (KeptCopies* store : stores()) *store = {};
}

size_t keptCopyTexels() {
    const std::lock_guard lock(storesLock);
    size_t texels = 0;
    for (const KeptCopies* store : stores()) {
        texels += store->once.pixels.size();
        for (const PaddedCopy& copy : store->kept) texels += copy.pixels.size();
    }
    return texels;
}

bool affineCodeRuns(AffineCode code) {
#if defined(__x86_64__) || defined(__i386__)
    static const bool avx2 = __builtin_cpu_supports("avx2");
    // AVX2 is required too, because the sixteen-pixel code leaves a run's last eight or fewer
    // pixels to the eight-pixel code; its 16-bit lane arithmetic on 512-bit registers needs BW.
    static const bool avx512 =
        avx2 && __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw");
    return code == AffineCode::Baseline || (code == AffineCode::Avx2 ? avx2 : avx512);
#else
    return code == AffineCode::Baseline;
#endif
}

void blitAffineWith(AffineCode code, const PixelBuffer& target, const uint32_t* source,
                    int sourceWidth, int sourceHeight, const AffineTransform& m, const ClipBox& box,
                    const ClipBox& clip, BlitOp op, uint32_t opacity, Color3B tint,
                    ImageIdentity identity) {
    // Must come before the choice below: an instruction the processor lacks would end the process.
    if (!affineCodeRuns(code)) code = AffineCode::Baseline;
    // blitRowsFor here is the copy compiled with this file's own flags.
    const auto draw = code == AffineCode::Avx512 ? detail::blitAffineAvx512
                      : code == AffineCode::Avx2 ? detail::blitAffineAvx2
                                                 : blitRowsFor;
    draw(target, source, sourceWidth, sourceHeight, m, box, clip, op, opacity, tint, identity);
}

void blitAffine(const PixelBuffer& target, const uint32_t* source, int sourceWidth,
                int sourceHeight, const AffineTransform& m, const ClipBox& box, const ClipBox& clip,
                BlitOp op, uint32_t opacity, Color3B tint, ImageIdentity identity) {
    // Widest first: with AVX2 but no AVX-512BW, this gives Avx2.
    static const AffineCode widest = affineCodeRuns(AffineCode::Avx512) ? AffineCode::Avx512
                                     : affineCodeRuns(AffineCode::Avx2) ? AffineCode::Avx2
                                                                        : AffineCode::Baseline;
    blitAffineWith(widest, target, source, sourceWidth, sourceHeight, m, box, clip, op, opacity,
                   tint, identity);
}

}  // namespace engine
