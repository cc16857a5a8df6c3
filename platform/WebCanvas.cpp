#include "platform/WebCanvas.h"

#include <emscripten.h>

namespace kobrlin::platform::web {

namespace {

// clang-format off
// The canvas reads the frame where it lies in the module's memory; the view is made again when
// that memory has grown (and moved).
EM_JS(void, kobrlin_canvas_put, (const void* pixels, int width, int height, int x, int y, int w, int h), {
    var c = Module["kobrlinCanvas"];
    if (!c || c.buffer !== HEAPU8.buffer) {
        c = { context: Module["canvas"].getContext("2d", { alpha: false }), buffer: HEAPU8.buffer, images: {} };
        Module["kobrlinCanvas"] = c;
    }
    var image = c.images[pixels];
    if (!image || image.width !== width || image.height !== height) {
        image = new ImageData(new Uint8ClampedArray(HEAPU8.buffer, pixels, width * height * 4), width, height);
        c.images[pixels] = image;
    }
    c.context.putImageData(image, 0, 0, x, y, w, h);
});
// clang-format on

} // namespace

void putOnCanvas(const uint32_t* frame, const ui::ScreenRect& rect)
{
    kobrlin_canvas_put(frame, ui::kClientWidth, ui::kClientHeight, rect.x, rect.y, rect.w, rect.h);
}

} // namespace kobrlin::platform::web
