// High-score file contents: cutting into lines, the first line's number and the name box
// fed with the same bytes. Aborts when a promise of these pieces is broken.
#include "base/GameError.h"
#include "ui/EditBox.h"
#include "ui/LineBuffer.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

using kobrlin::ui::EditBox;
using kobrlin::ui::LineBuffer;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    LineBuffer buffer;
    buffer.setText(bytes);
    for (const std::string& line : buffer.lines())
        if (line.find_first_of(std::string_view("\r\n\0", 3)) != std::string::npos)
            std::abort();

    // What a save writes reads back as the same lines.
    LineBuffer reread;
    reread.setText(buffer.text());
    if (reread.lines() != buffer.lines())
        std::abort();

    if (buffer.count() > 0) {
        const std::string& first = buffer.line(0);
        const std::optional<int32_t> value = kobrlin::ui::parseInteger(first);
        if (value && kobrlin::ui::parseInteger(std::to_string(*value)) != value)
            std::abort();
        try {
            if (kobrlin::ui::toInteger(first) != value)
                std::abort();
        } catch (const kobrlin::GameError&) {
            if (value)
                std::abort();
        }
    }

    // Whatever is typed, the name stays one clean line of at most 15 characters.
    EditBox box(buffer.count() > 1 ? std::string_view(buffer.line(1)) : kobrlin::ui::kDefaultName);
    box.setCaret(size % 7);
    box.insertText(bytes);
    box.backspace();
    if (box.length() > EditBox::kMaxLength || box.caret() > box.length() || box.caretByteOffset() > box.text().size())
        std::abort();
    LineBuffer name;
    name.setText(box.text());
    if (name.count() > 1 || (name.count() == 1 && name.line(0) != box.text()))
        std::abort();
    return 0;
}
