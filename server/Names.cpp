/*
 * A name is valid when nameProblem finds nothing to report.
 */
#include "server/Names.h"

#include "base/PlayerName.h"

namespace kobrlin::scores {

bool isValidName(std::string_view utf8)
{
    return !nameProblem(utf8);
}

} // namespace kobrlin::scores
