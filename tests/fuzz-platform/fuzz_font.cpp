// Font files of any shape, opened and drawn by the game's own text code on SDL_ttf (the bytes
// sit in a memory file): a bad font must be refused or draw something, never crash or leak.
#include "platform/SdlText.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const int fd = memfd_create("font", 0);
    if (fd < 0)
        std::abort();
    for (size_t done = 0; done < size;) {
        const ssize_t n = write(fd, data + done, size - done);
        if (n <= 0)
            std::abort();
        done += static_cast<size_t>(n);
    }
    {
        kobrlin::platform::SdlText text;
        if (text.loadThorazin("/proc/self/fd/" + std::to_string(fd))) {
            // The sizes and texts of the labels that use the face: score, clock, the record.
            for (int height : {20, 27, 16}) {
                const kobrlin::ui::FontSpec fontSpec{kobrlin::ui::FontFace::thorazin, height, true};
                const kobrlin::Image image = text.render(fontSpec, "1234 Santa -50", 0xFF008000u);
                if (image.pixels.size() != static_cast<size_t>(image.width) * static_cast<size_t>(image.height))
                    std::abort();
                text.textWidth(fontSpec, "0");
            }
        }
    }
    close(fd);
    return 0;
}
