// blitScaled's row kernels with AVX-512 (BW and VBMI; compiled with those, see CMakeLists.txt);
// chosen at run time over the AVX2 ones. The same integer values as the portable kernels, so the
// same pixels.
#include "engine/render/ScaledBlitRows.h"

// GCC 12 warns about the undefined upper halves its own AVX-512 headers leave in widened
// registers; nothing here reads them.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif

#if defined(__AVX512BW__) && defined(__AVX512VBMI__)
#include <immintrin.h>

#include <algorithm>
#include <type_traits>

namespace engine::scaled {
namespace {

using blit::div255;
using blit::over;
using blit::packed;

// The table: columns in groups of eight. When every group's taps lie within sixteen texels
// (the image grown, or shrunk to no less than half), a group's texels are one 64-byte load, a
// byte permute pairs each column's taps channel by channel and one multiply-add of unsigned
// texel bytes by signed weight bytes gives the eight columns' scaled values. A group keeps only
// its columns' tap offsets and weights (32 bytes, so the table stays in the first-level cache
// beside the rows); two fixed permutes spread them over the channels. Where a group's taps are
// further apart the AVX2 table follows the header instead and the AVX2 kernel scales the rows.
struct Header {
    int32_t windowed, groups;
};
constexpr size_t kBody = 64;  // where the groups (or the AVX2 table) start

struct Group {
    uint8_t offsets[16];  // per column: byte offsets of its left and right tap in the window
    int8_t weights[16];   // per column: their weights
};

struct Table {
    const int32_t* from;  // per group: the window's first texel
    const Group* groups;

    static Table of(const uint8_t* bytes, int groups) {
        const auto* from = reinterpret_cast<const int32_t*>(bytes + kBody);
        return {from, reinterpret_cast<const Group*>(from + groups)};
    }
};

void prepare(const Tap* taps, int count, int sourceWidth, std::vector<uint8_t>& bytes) {
    const int used = (count + 7) / 8, groups = used + 2;
    sizeTable(bytes, kBody + size_t(groups) * (sizeof(int32_t) + sizeof(Group)));
    auto* from = reinterpret_cast<int32_t*>(bytes.data() + kBody);
    auto* group = reinterpret_cast<Group*>(from + groups);
    // each group's window, while every group's taps fit one
    bool windowed = sourceWidth >= 16;
    for (int g = 0; g < used && windowed; ++g) {
        const Tap* t = taps + 8 * g;  // the spare taps fill the last group
        int low = t[0].left, high = t[0].right;
        for (int c = 1; c < 8; ++c)
            low = std::min(low, t[c].left), high = std::max(high, t[c].right);
        from[g] = std::min(low, sourceWidth - 16);
        windowed = high - from[g] <= 15;
    }
    if (!windowed) {
        std::vector<uint8_t> wide;
        avx2Kernels().prepare(taps, count, sourceWidth, wide);
        sizeTable(bytes, kBody + wide.size());
        std::fill(bytes.begin(), bytes.begin() + kBody, 0);
        std::copy(wide.begin(), wide.end(), bytes.begin() + kBody);
        return;  // the header says "not windowed" (zeros)
    }
    auto* header = reinterpret_cast<Header*>(bytes.data());
    header->windowed = 1;
    header->groups = groups;
    for (int g = 0; g < used; ++g) {
        const Tap* t = taps + 8 * g;
        for (int c = 0; c < 8; ++c) {
            group[g].offsets[2 * c] = uint8_t(4 * (t[c].left - from[g]));
            group[g].offsets[2 * c + 1] = uint8_t(4 * (t[c].right - from[g]));
            group[g].weights[2 * c] = int8_t(t[c].wl);
            group[g].weights[2 * c + 1] = int8_t(t[c].wr);
        }
    }
    // spare groups read texel 0 and weigh nothing
    std::fill_n(from + used, groups - used, 0);
    std::fill_n(reinterpret_cast<uint8_t*>(group + used), sizeof(Group) * (groups - used), 0);
}

void scaleRow(const uint32_t* row, const uint8_t* table, int first, int count, uint16_t* out) {
    const auto* header = reinterpret_cast<const Header*>(table);
    if (!header->windowed) return avx2Kernels().scaleRow(row, table + kBody, first, count, out);
    const Table t = Table::of(table, header->groups);
    // Byte j of the permute (column j / 8, channel j % 8 / 2, left or right tap by j % 2): the
    // tap's offset plus the channel; of the weights: the tap's weight.
    struct Spread {
        alignas(64) uint8_t offsets[64], weights[64], channel[64];
    };
    static constexpr Spread spread = [] {
        Spread s{};
        for (int j = 0; j < 64; ++j) {
            s.offsets[j] = uint8_t(2 * (j / 8) + j % 2);
            s.weights[j] = uint8_t(16 + 2 * (j / 8) + j % 2);
            s.channel[j] = uint8_t(j % 8 / 2);
        }
        return s;
    }();
    const __m512i offsetsAt = _mm512_load_si512(spread.offsets);
    const __m512i weightsAt = _mm512_load_si512(spread.weights);
    const __m512i channels = _mm512_load_si512(spread.channel);
    // from the group holding column `first`: up to seven columns before it are made too
    const int skipped = first % 8;
    out -= 4 * skipped;
    count += skipped;
    for (int i = 0, g = first / 8; i < count; i += 8, ++g, out += 32) {
        const __m512i group = _mm512_castsi256_si512(
            _mm256_loadu_si256(reinterpret_cast<const __m256i*>(&t.groups[g])));
        const __m512i permute =
            _mm512_add_epi8(_mm512_permutexvar_epi8(offsetsAt, group), channels);
        const __m512i weights = _mm512_permutexvar_epi8(weightsAt, group);
        const __m512i pairs = _mm512_permutexvar_epi8(permute, _mm512_loadu_si512(row + t.from[g]));
        _mm512_storeu_si512(out, _mm512_maddubs_epi16(pairs, weights));
    }
}

template <Weighing weighing>
inline __m512i filtered(__m512i top, __m512i bottom, __m512i multiplier) {
    const __m512i d = _mm512_sub_epi16(bottom, top);
    const __m512i part =
        weighing == Weighing::Half ? _mm512_srai_epi16(d, 1) : _mm512_mulhi_epi16(d, multiplier);
    return _mm512_srli_epi16(
        _mm512_add_epi16(weighing == Weighing::FromBottom ? bottom : top, part), 7);
}

// Sixteen filtered pixels (two registers of eight, 16-bit channels) onto the target pixels
// `own` picks: times opacity / 255 when `masked`, then replacing or "over" them, rounded as the
// portable code does. Over, a wholly clear run leaves the target as it is and a wholly opaque
// one replaces it, which is what blending them gives.
template <ScaledOp op, bool masked>
inline void put16(__m512i first, __m512i second, uint32_t* target, __m512i opacity, __mmask16 own) {
    if constexpr (masked) {
        first = div255(_mm512_mullo_epi16(first, opacity));
        second = div255(_mm512_mullo_epi16(second, opacity));
    }
    __m512i out = packed(first, second);
    if constexpr (op == ScaledOp::Over) {
        if (_mm512_mask_test_epi32_mask(own, out, out) == 0) return;
        if (_mm512_mask_cmpge_epu32_mask(own, out, _mm512_set1_epi32(int(0xff000000u))) != own) {
            const __m512i d = _mm512_maskz_loadu_epi32(own, target);
            out = packed(over(first, _mm512_castsi512_si256(d)),
                         over(second, _mm512_extracti64x4_epi64(d, 1)));
        }
    }
    _mm512_mask_storeu_epi32(target, own, out);
}

template <ScaledOp op, bool masked, Weighing weighing>
void blendRowAs(const uint16_t* top, const uint16_t* bottom, uint32_t w, uint32_t* target,
                int count, uint32_t opacity) {
    const __m512i multiplier =
        _mm512_set1_epi16(short(w > 64 ? -int(128 - w) * 512 : int(w) * 512));
    const __m512i alpha = _mm512_set1_epi16(short(opacity));
    // sixteen pixels, eight to a register (the rows have room past `count`, so the last ones
    // are read whole too)
    const auto blend16 = [&](int i, __mmask16 own) {
        const __m512i first = filtered<weighing>(_mm512_load_si512(top + 4 * i),
                                                 _mm512_load_si512(bottom + 4 * i), multiplier);
        const __m512i second =
            filtered<weighing>(_mm512_load_si512(top + 4 * i + 32),
                               _mm512_load_si512(bottom + 4 * i + 32), multiplier);
        put16<op, masked>(first, second, target + i, alpha, own);
    };
    int i = 0;
    for (; i + 16 <= count; i += 16) blend16(i, 0xffff);
    if (i < count) blend16(i, __mmask16((1u << (count - i)) - 1));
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

Kernels avx512Kernels() { return {prepare, scaleRow, blendRows}; }

}  // namespace engine::scaled

#else

namespace engine::scaled {
Kernels avx512Kernels() { return avx2Kernels(); }
}  // namespace engine::scaled

#endif
