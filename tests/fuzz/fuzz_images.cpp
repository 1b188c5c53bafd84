// The Linux subset's picture loaders: the packed bitmaps of bitmap resources and the PNG
// decoder. The first byte picks the loader (even: bitmap, odd: PNG).
#include "fuzz_input.h"
#include "platform/posix/dib_decode.h"
#include "ui/png_decoder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    if (size < 1 || size > 65536) return 0;
    if (data[0] % 2 == 0) {
        DibPixels picture;
        if (DecodeDib(data + 1, size - 1, &picture))
            FUZZ_CHECK(picture.rows.size() ==
                       static_cast<std::size_t>(picture.width) * picture.height);
    } else {
        DecodedImage image;
        if (DecodePng(data + 1, size - 1, image) == PngDecodeResult::Decoded)
            FUZZ_CHECK(image.pixels.size() ==
                       static_cast<std::size_t>(image.width) * image.height * 4);
    }
    return 0;
}
