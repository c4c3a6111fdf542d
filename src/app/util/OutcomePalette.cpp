#include "util/OutcomePalette.h"

#include "util/DefaultUtil.h"

namespace OutcomePalette {

namespace {

struct Images {
    const char *bubble, *line, *bubbleCb, *lineCb;
};

const Images &images(Outcome o) {
    static const Images kFound{"main/TISHI_GREEN.png", "main/fire_green.png",
                               "main/TISHI_GREEN_CB.png", "main/fire_green_cb.png"};
    static const Images kRepeat{"main/TISHI_YELLOW.png", "main/fire_yellow.png",
                                "main/TISHI_YELLOW_CB.png", "main/fire_yellow_cb.png"};
    static const Images kBonus{"main/TISHI_BLUE.png", "main/fire_blue.png",
                               "main/TISHI_BLUE_CB.png", "main/fire_blue_cb.png"};
    static const Images kWrong{"main/TISHI_RED.png", "main/fire_red.png", "main/TISHI_RED_CB.png",
                               "main/fire_red_cb.png"};
    switch (o) {
        case Outcome::Found:
            return kFound;
        case Outcome::Repeat:
            return kRepeat;
        case Outcome::Bonus:
            return kBonus;
        default:
            return kWrong;
    }
}

}  // namespace

bool isColourBlind() { return DefaultUtil::getBool(kKey, false); }

void setColourBlind(bool on) { DefaultUtil::putBool(kKey, on); }

std::string bubbleImage(Outcome o) {
    return isColourBlind() ? images(o).bubbleCb : images(o).bubble;
}

std::string lineImage(Outcome o) { return isColourBlind() ? images(o).lineCb : images(o).line; }

}  // namespace OutcomePalette
