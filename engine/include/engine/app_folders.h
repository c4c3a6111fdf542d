// The program's name and the user's folders that follow from it. The program
// names itself once, at the very start, before anything is logged or saved;
// everything in the engine that needs the name (the window's title, the
// environment variables it reads, the folders of saves and caches) asks here.
#pragma once

#include <string>

namespace engine::app {

// Sets the name: a short lower-case word that is also a folder name. Until
// it is set, the name is the program file's own.
void setName(const std::string &name);
const std::string &name();

// The environment variable of this program for `what`: the name upper-cased,
// anything but letters and digits as '_', then '_' and `what`
// (for the name "my-game", `envVar("LOG")` is "MY_GAME_LOG").
std::string envVar(const std::string &what);

// The folder of the user's data for this program: $XDG_DATA_HOME/<name>,
// else <home>/.local/share/<name>, where home is $HOME or else the account's
// own; relative values are ignored, as the base-directory rules say. Empty
// when there is no home at all. Not created here.
std::string dataDir();

// The folder of the user's cache for this program: $XDG_CACHE_HOME/<name>,
// else <home>/.cache/<name>; on a phone, <name> in the app's own cache folder
// (which the system may empty when storage runs low). Empty when there is none.
std::string cacheDir();

}  // namespace engine::app
