// Labels: any text in any font bytes lays out and draws, or draws nothing, with no crash and no
// undefined behaviour. Input: a style byte, a size byte, a box byte, the text up to the first
// zero byte, then the font file (none: the system font).
#include <algorithm>
#include <cstring>
#include <string>

#include "FuzzSupport.h"
#include "engine/render/FontResolver.h"
#include "engine/render/TextRasterizer.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::quietLogs();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 3) return 0;
    const uint8_t flags = data[0], sizeByte = data[1], boxByte = data[2];
    const uint8_t* rest = data + 3;
    const size_t restSize = size - 3;
    const uint8_t* zero = static_cast<const uint8_t*>(std::memchr(rest, 0, restSize));
    const size_t textSize = zero ? size_t(zero - rest) : restSize;
    const std::string text(reinterpret_cast<const char*>(rest), textSize);
    const uint8_t* font = zero ? zero + 1 : rest + restSize;
    const size_t fontSize = size_t(rest + restSize - font);

    FT_Face face = nullptr;
    bool own = false;
    if (fontSize == 0) {
        face = engine::fontFace(engine::kFallbackFamily);
    } else if (FT_New_Memory_Face(engine::fontLibrary(), font, FT_Long(fontSize), 0, &face) == 0) {
        own = true;
    } else {
        return 0;
    }

    engine::TextStyle style;
    style.size = 1 + sizeByte % 96;
    style.scale = (flags & 4) ? 2.0f : 1.0f;
    style.align = engine::TextAlign((flags & 3) % 3);
    style.outlineWidth = (flags >> 3) & 3;
    if (flags & 0x20) style.box = {float(boxByte) * 4, (flags & 0x40) ? float(boxByte) : 0.0f};
    engine::TextImage image = engine::rasterizeText(face, text, style);
    fuzz::check(image.width >= 0 && image.height >= 0 &&
                    image.pixels.size() == size_t(image.width) * size_t(image.height),
                "a drawn label holds width x height pixels");
    if (own) FT_Done_Face(face);
    return 0;
}
