// Where the game's resources are when no option says: beside an installed
// game, or else in the build and source trees it was built from.
#pragma once

#include <string>

namespace driver {

// The resource roots (':'-separated) of this copy of the game: the data
// folder at its install place relative to the program's own folder when the
// game has been installed there, else the trees it was built in.
std::string defaultDataDirs();

// The same decision for a given program folder (tests point it anywhere).
std::string defaultDataDirsFor(const std::string &programDir);

}  // namespace driver
