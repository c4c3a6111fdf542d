// The images of the judging outcomes (the bubble and the traced line) in the
// player's palette: the standard one, or the colour-blind one switched on in
// the settings (saved as "ColorBlind"), whose colours stay apart under the
// common colour-vision deficiencies. The marks in the bubble are the same in
// both.
#pragma once

#include <string>

namespace OutcomePalette {

inline constexpr const char *kKey = "ColorBlind";

enum class Outcome { Found, Repeat, Bonus, Wrong };

// The saved switch (off by default) and its change, saved at once.
bool isColourBlind();
void setColourBlind(bool on);

// Image names of an outcome in the palette switched on now.
std::string bubbleImage(Outcome o);
std::string lineImage(Outcome o);

}  // namespace OutcomePalette
