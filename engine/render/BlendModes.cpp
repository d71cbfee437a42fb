#include "engine/render/BlendModes.h"

namespace engine {
namespace {

using F = BlendFactor;

struct BlendRule {
    BlendFactor src, dst;
    pixman_op_t op;
};

// Result = src * srcFactor + dst * dstFactor, with src premultiplied.
constexpr BlendRule kBlendRules[] = {
    {F::One, F::OneMinusSrcAlpha, PIXMAN_OP_OVER},
    {F::SrcAlpha, F::OneMinusSrcAlpha, PIXMAN_OP_OVER},
    {F::Zero, F::OneMinusSrcAlpha, PIXMAN_OP_OUT_REVERSE},
    {F::SrcAlpha, F::One, PIXMAN_OP_ADD},
    {F::One, F::One, PIXMAN_OP_ADD},
    {F::One, F::Zero, PIXMAN_OP_SRC},
    {F::SrcAlpha, F::Zero, PIXMAN_OP_SRC},
    {F::Zero, F::Zero, PIXMAN_OP_CLEAR},
    {F::Zero, F::One, PIXMAN_OP_DST},
    {F::OneMinusDstAlpha, F::One, PIXMAN_OP_OVER_REVERSE},
    {F::DstAlpha, F::Zero, PIXMAN_OP_IN},
    {F::Zero, F::SrcAlpha, PIXMAN_OP_IN_REVERSE},
    {F::OneMinusDstAlpha, F::Zero, PIXMAN_OP_OUT},
    {F::DstAlpha, F::OneMinusSrcAlpha, PIXMAN_OP_ATOP},
    {F::OneMinusDstAlpha, F::SrcAlpha, PIXMAN_OP_ATOP_REVERSE},
    {F::OneMinusDstAlpha, F::OneMinusSrcAlpha, PIXMAN_OP_XOR},
    {F::One, F::OneMinusSrcColor, PIXMAN_OP_SCREEN},
    {F::OneMinusDstColor, F::One, PIXMAN_OP_SCREEN},
    {F::DstColor, F::OneMinusSrcAlpha, PIXMAN_OP_MULTIPLY},
    {F::DstColor, F::Zero, PIXMAN_OP_MULTIPLY},
    {F::Zero, F::SrcColor, PIXMAN_OP_MULTIPLY},
};

}  // namespace

pixman_op_t pixmanOperator(BlendFunc blend) {
    for (const BlendRule& rule : kBlendRules)
        if (rule.src == blend.src && rule.dst == blend.dst) return rule.op;
    // Anything else: keep the destination when it is kept whole, take it away when the source
    // is not added, otherwise draw over it.
    if (blend.dst == F::One) return PIXMAN_OP_ADD;
    if (blend.src == F::Zero) return PIXMAN_OP_OUT_REVERSE;
    return PIXMAN_OP_OVER;
}

}  // namespace engine
