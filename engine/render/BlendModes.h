#pragma once
// OpenGL blend factor pairs mapped onto pixman's Porter-Duff operators. Textures are
// premultiplied, so a SRC_ALPHA source factor acts like ONE.
#include <pixman.h>

#include "engine/base/Color.h"

namespace engine {

pixman_op_t pixmanOperator(BlendFunc blend);

}  // namespace engine
