// Every image and effect file the game's screens and dialogs name. Code
// that builds a name from a number (tiles, frames, icons, packs) uses the
// families here; the resource check proves each name exists and that res/
// holds nothing no one names.
#pragma once

#include <string>
#include <vector>

namespace ResourceManifest {

// Names as the game passes them ("words/biscuit_A.png"), families expanded.
std::vector<std::string> images();
// Particle files and skeletal animation bases ("res/main/guanzi/guanzi").
std::vector<std::string> effects();

}  // namespace ResourceManifest
