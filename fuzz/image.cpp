// Image decoding: any bytes give a picture of the promised shape or a refusal that says why.
#include <string>

#include "FuzzSupport.h"
#include "engine/texture/ImageDecoder.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::quietLogs();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string error;
    auto image = engine::decodeImage({data, size}, &error);
    if (!image) {
        fuzz::check(!error.empty(), "a refused image says why");
        return 0;
    }
    fuzz::check(image->width > 0 && image->height > 0 && image->width <= engine::kMaxImageSide &&
                    image->height <= engine::kMaxImageSide,
                "a decoded image has sides within the limit");
    fuzz::check(image->pixels.size() == size_t(image->width) * size_t(image->height),
                "a decoded image holds width x height pixels");
    return 0;
}
