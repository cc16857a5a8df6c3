#include "server/Names.h"

#include "ui/EditBox.h"

namespace kobrlin::scores {

bool isValidName(std::string_view utf8)
{
    // A name is valid when the box would keep it as it is.
    ui::EditBox box("");
    box.setText(utf8);
    return box.text() == utf8 && utf8.find_first_not_of(' ') != std::string_view::npos;
}

} // namespace kobrlin::scores
