/*
 * Holds the shared screen measures and game modes, and the arithmetic that fits the 720 x 1280
 * design to a device. chooseFit works from the raw frame before the design resolution is set; load
 * then takes the resulting logical screen and derives the scale factors from it. The pack and jar
 * lookups turn numbers counted from 1 into array positions.
 */
#include "data/Constants.h"

#include <algorithm>

engine::Size Screen_Size{Design_Width, Design_Height};
float ScaleWidth = 1;
float ScaleHeight = 1;
float ScaleDialog = 1;
int Game_mode = Mode_Level;
int Daily_level = 1;
std::string Daily_data;
int Daily_day = 1;
std::string Daily_mon;
bool isFirstCreate = true;
int BoundsNumIndex = 1;

namespace {
constexpr float kTall = 16.0f / 9.0f;
}  // namespace

FitChoice chooseFit(engine::Size frame) {
    FitChoice c;
    // Written as a negated "greater than" so that a NaN measure is caught along with zero and
    // negative ones; it also keeps the division below from dividing by zero.
    if (!(frame.width > 0) || !(frame.height > 0)) return c;
    const float r = frame.height / frame.width;
    if (r <= 1.33f) {
        c.policy = engine::ResolutionPolicy::ShowAll;
        c.logical = {Design_Width, Design_Height};
    } else if (r <= kTall) {
        // A 1000 x 1500 frame has r = 1.5 and gives 720 x 1080.
        c.policy = engine::ResolutionPolicy::FixedWidth;
        c.logical = {Design_Width, Design_Width * r};
    } else {
        // A 1000 x 2000 frame has r = 2 and gives 640 x 1280.
        c.policy = engine::ResolutionPolicy::FixedHeight;
        c.logical = {Design_Height / r, Design_Height};
    }
    return c;
}

ScaleFactors scaleFactorsFor(engine::Size screen) {
    ScaleFactors s;
    if (!(screen.width > 0) || !(screen.height > 0)) return s;
    // Just one factor is computed and the other stays 1: a 640 x 1280 screen gives width 0.889, a
    // 720 x 1080 screen gives height 0.844.
    if (screen.height / screen.width > kTall) {
        s.width = screen.width / Design_Width;
    } else {
        s.height = screen.height / Design_Height;
    }
    s.dialog = std::min(s.width, s.height);
    return s;
}

std::optional<int> shopCoinOfPack(long long n) {
    if (n < 1 || n > static_cast<long long>(shopCoin.size())) return std::nullopt;
    return shopCoin[static_cast<size_t>(n - 1)];
}

int boundsStage(long long index) {
    // The clamp runs on the 64-bit value, before the narrowing to int, so a huge index ends at
    // stage 6 instead of being cut to some other number.
    return static_cast<int>(std::clamp<long long>(index, 1, BoundsNum.size()));
}

// Index 0 is held to stage 1 and gives 2; index 9 is held to stage 6 and gives 25.
int boundsSize(long long index) { return BoundsNum[static_cast<size_t>(boundsStage(index) - 1)]; }

namespace Constants {

void load(engine::Size logicalScreen) {
    Screen_Size = logicalScreen;
    const ScaleFactors s = scaleFactorsFor(logicalScreen);
    ScaleWidth = s.width;
    ScaleHeight = s.height;
    ScaleDialog = s.dialog;
}

void reset() {
    load({Design_Width, Design_Height});
    Game_mode = Mode_Level;
    Daily_level = 1;
    Daily_data.clear();
    Daily_day = 1;
    Daily_mon.clear();
    isFirstCreate = true;
    BoundsNumIndex = 1;
}

}  // namespace Constants
