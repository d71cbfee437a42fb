// blitScaled's row kernels with AVX2 (compiled with -mavx2, see CMakeLists.txt); chosen at run
// time. The same integer values as the portable kernels, so the same pixels.
#include "engine/render/ScaledBlitRows.h"

#ifdef __AVX2__
#include <immintrin.h>

#include <algorithm>
#include <cstring>
#include <type_traits>

namespace engine::scaled {
namespace {

using blit::div255;
using blit::over;
using blit::packed;

// The table: columns in pairs ("lanes", a 16-byte half of a register each). A lane's texels are
// loaded from one place (a window of four texels, which holds both columns' taps when the image
// is grown or shrunk to no less than half) or from two (two texels for each column); a byte
// shuffle then pairs each column's taps channel by channel and one multiply-add of unsigned
// texel bytes by signed weight bytes gives the scaled values. A lane keeps only where its texels
// are and its columns' tap offsets and weights (16 bytes, so the table stays in the first-level
// cache beside the rows); two fixed shuffles spread them over the channels.
struct Lane {
    int32_t from[2];
    uint8_t offsets[4];  // per column: byte offsets of its left and right tap in the lane
    int8_t weights[4];   // per column: their weights
};
static_assert(sizeof(Lane) == 16);

struct Header {
    int32_t windowed, lanes;
};
constexpr size_t kBody = 16;  // where the lanes start

// Lanes for `count` columns, with spare ones (reading texel 0, weighing nothing) for the
// kernel's run-over.
void prepare(const Tap* taps, int count, int sourceWidth, std::vector<uint8_t>& bytes) {
    const int used = (count + 1) / 2, lanes = used + 4;
    sizeTable(bytes, kBody + sizeof(Lane) * size_t(lanes));
    std::fill(bytes.begin(), bytes.end(), 0);
    Lane* lane = reinterpret_cast<Lane*>(bytes.data() + kBody);
    // one window a lane when every lane's taps fit four texels (the spare taps fill the last)
    bool windowed = sourceWidth >= 4;
    for (int j = 0; j < used && windowed; ++j) {
        const Tap a = taps[2 * j], b = taps[2 * j + 1];
        const int low = std::min(a.left, b.left), high = std::max(a.right, b.right);
        windowed = high - std::min(low, sourceWidth - 4) <= 3;
    }
    for (int j = 0; j < used; ++j) {
        const Tap a = taps[2 * j], b = taps[2 * j + 1];
        for (int c = 0; c < 2; ++c) {
            const Tap t = c ? b : a;
            const int from = windowed ? std::min(std::min(a.left, b.left), sourceWidth - 4)
                                      : std::min(t.left, sourceWidth - 2);
            const int offset = windowed ? 0 : 8 * c;  // gathered: each column's own half
            lane[j].from[c] = from;
            lane[j].offsets[2 * c] = uint8_t(offset + 4 * (t.left - from));
            lane[j].offsets[2 * c + 1] = uint8_t(offset + 4 * (t.right - from));
            lane[j].weights[2 * c] = int8_t(t.wl);
            lane[j].weights[2 * c + 1] = int8_t(t.wr);
        }
    }
    auto* header = reinterpret_cast<Header*>(bytes.data());
    header->windowed = windowed;
    header->lanes = lanes;
}

template <bool windowed>
void scaleRowAs(const uint32_t* row, const Lane* lanes, int first, int count, uint16_t* out) {
    // Byte q of a lane's shuffle (column q / 8, channel q % 8 / 2, left or right tap by q % 2):
    // the tap's offset plus the channel; of its weights: the tap's weight.
    const __m256i offsetsAt =
        _mm256_setr_epi8(8, 9, 8, 9, 8, 9, 8, 9, 10, 11, 10, 11, 10, 11, 10, 11, 8, 9, 8, 9, 8, 9,
                         8, 9, 10, 11, 10, 11, 10, 11, 10, 11);
    const __m256i weightsAt = _mm256_add_epi8(offsetsAt, _mm256_set1_epi8(4));
    const __m256i channels = _mm256_setr_epi8(0, 0, 1, 1, 2, 2, 3, 3, 0, 0, 1, 1, 2, 2, 3, 3, 0, 0,
                                              1, 1, 2, 2, 3, 3, 0, 0, 1, 1, 2, 2, 3, 3);
    // from the lane holding column `first`: a column before it may be made too
    const int lane0 = first / 2;
    out -= 4 * (first & 1);
    count += first & 1;
    const auto texels = [&](int j) {
        const Lane& lane = lanes[j];
        if constexpr (windowed)
            return _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + lane.from[0]));
        return _mm_castpd_si128(_mm_loadh_pd(
            _mm_castsi128_pd(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(row + lane.from[0]))),
            reinterpret_cast<const double*>(row + lane.from[1])));
    };
    for (int i = 0, j = lane0; i < count; i += 4, j += 2, out += 16) {
        const __m256i pairs =
            _mm256_inserti128_si256(_mm256_castsi128_si256(texels(j)), texels(j + 1), 1);
        const __m256i two = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(lanes + j));
        const __m256i shuffle = _mm256_add_epi8(_mm256_shuffle_epi8(two, offsetsAt), channels);
        const __m256i weights = _mm256_shuffle_epi8(two, weightsAt);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out),
                            _mm256_maddubs_epi16(_mm256_shuffle_epi8(pairs, shuffle), weights));
    }
}

void scaleRow(const uint32_t* row, const uint8_t* table, int first, int count, uint16_t* out) {
    const Lane* lanes = reinterpret_cast<const Lane*>(table + kBody);
    if (reinterpret_cast<const Header*>(table)->windowed)
        scaleRowAs<true>(row, lanes, first, count, out);
    else
        scaleRowAs<false>(row, lanes, first, count, out);
}

// Eight filtered pixels (two registers of four, 16-bit channels) onto eight target pixels, or
// onto the first `count` of them: times opacity / 255 when `masked`, then replacing or "over"
// them, rounded as the portable code does. Over, a wholly clear run leaves the target as it is
// and a wholly opaque one replaces it, which is what blending them gives.
template <ScaledOp op, bool masked, bool partial>
inline void put8(__m256i first, __m256i second, uint32_t* target, __m256i opacity,
                 [[maybe_unused]] int count = 8) {
    __m256i own = _mm256_set1_epi32(-1);
    if constexpr (partial)
        own =
            _mm256_cmpgt_epi32(_mm256_set1_epi32(count), _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7));
    if constexpr (masked) {
        first = div255(_mm256_mullo_epi16(first, opacity));
        second = div255(_mm256_mullo_epi16(second, opacity));
    }
    __m256i out = packed(first, second);
    if constexpr (op == ScaledOp::Over) {
        const __m256i mine = _mm256_and_si256(out, own);
        if (_mm256_testz_si256(mine, mine)) return;
        // alpha 255 in every own pixel: the sign-extended alpha byte is -1
        const __m256i opaque = _mm256_cmpeq_epi32(_mm256_srai_epi32(mine, 24), own);
        if (_mm256_movemask_epi8(opaque) != -1) {
            const __m256i d = partial
                                  ? _mm256_maskload_epi32(reinterpret_cast<const int*>(target), own)
                                  : _mm256_loadu_si256(reinterpret_cast<const __m256i*>(target));
            out = packed(over(first, _mm256_castsi256_si128(d)),
                         over(second, _mm256_extracti128_si256(d, 1)));
        }
    }
    if constexpr (partial)
        _mm256_maskstore_epi32(reinterpret_cast<int*>(target), own, out);
    else
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(target), out);
}

template <Weighing weighing>
inline __m256i filtered(__m256i top, __m256i bottom, __m256i multiplier) {
    const __m256i d = _mm256_sub_epi16(bottom, top);
    const __m256i part =
        weighing == Weighing::Half ? _mm256_srai_epi16(d, 1) : _mm256_mulhi_epi16(d, multiplier);
    return _mm256_srli_epi16(
        _mm256_add_epi16(weighing == Weighing::FromBottom ? bottom : top, part), 7);
}

template <ScaledOp op, bool masked, Weighing weighing>
void blendRowAs(const uint16_t* top, const uint16_t* bottom, uint32_t w, uint32_t* target,
                int count, uint32_t opacity) {
    const __m256i multiplier =
        _mm256_set1_epi16(short(w > 64 ? -int(128 - w) * 512 : int(w) * 512));
    const __m256i alpha = _mm256_set1_epi16(short(opacity));
    const auto load = [](const uint16_t* p) {
        return _mm256_load_si256(reinterpret_cast<const __m256i*>(p));
    };
    // eight pixels, four to a register (the rows have room past `count`, so the last eight are
    // read whole too)
    const auto blend8 = [&](int i, auto partial) {
        put8<op, masked, partial.value>(
            filtered<weighing>(load(top + 4 * i), load(bottom + 4 * i), multiplier),
            filtered<weighing>(load(top + 4 * i + 16), load(bottom + 4 * i + 16), multiplier),
            target + i, alpha, count - i);
    };
    int i = 0;
    for (; i + 8 <= count; i += 8) blend8(i, std::false_type{});
    if (i < count) blend8(i, std::true_type{});
}

void blendRows(const uint16_t* top, const uint16_t* bottom, const uint32_t* bottomWeights,
               uint32_t* const* targets, int rows, int count, ScaledOp op, uint32_t opacity) {
    blit::withChoices(op, opacity, [&](auto o, auto m) {
        for (int k = 0; k < rows; ++k)
            withWeighing(bottomWeights[k], [&](auto w) {
                blendRowAs<o.value, m.value, w.value>(top, bottom, bottomWeights[k], targets[k],
                                                      count, opacity);
            });
    });
}

}  // namespace

Kernels avx2Kernels() { return {prepare, scaleRow, blendRows}; }

}  // namespace engine::scaled

#else

namespace engine::scaled {
Kernels avx2Kernels() { return portableKernels(); }
}  // namespace engine::scaled

#endif
