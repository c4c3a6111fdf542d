// The logical screen, the three scale factors every screen fits itself with,
// and the shared constants and mode values of the game.
#pragma once

#include <array>
#include <optional>
#include <string>

#include <engine/director.h>
#include <engine/types.h>

// The design area every layout is made for.
inline constexpr float Design_Width = 720;
inline constexpr float Design_Height = 1280;

// How the device frame is fitted, chosen once from its shape.
struct FitChoice {
    engine::ResolutionPolicy policy = engine::ResolutionPolicy::ShowAll;
    engine::Size logical{Design_Width, Design_Height};
};
// r = frameHeight / frameWidth: r <= 1.33 shows all of 720 x 1280; up to
// 16/9 the width stays 720 (720 x 720r); taller frames keep the height
// (1280/r x 1280). A frame without area is taken as 720 x 1280.
FitChoice chooseFit(engine::Size frame);

struct ScaleFactors {
    float width = 1, height = 1, dialog = 1;
};
// Taller than 16/9: the width scale is w / 720; otherwise the height scale
// is h / 1280. The dialog scale is the smaller of the two.
ScaleFactors scaleFactorsFor(engine::Size screen);

extern engine::Size Screen_Size;
extern float ScaleWidth;
extern float ScaleHeight;
extern float ScaleDialog;

inline constexpr int Mode_Level = 1;
inline constexpr int Mode_Daily = 2;
extern int Game_mode;

// The daily puzzle being played within the chosen day (1 to MaxDailyLevel),
// the chosen day's month key, its day of the month and its display text.
extern int Daily_level;
extern std::string Daily_data;
extern int Daily_day;
extern std::string Daily_mon;

// True until the main menu has been shown once in this process.
extern bool isFirstCreate;

inline constexpr int Item_height = 140;
inline constexpr int Item_Openheight = 685;

// Coins of coin packs 1 to 6 (index pack - 1).
inline constexpr std::array<int, 6> shopCoin{250, 750, 1375, 3000, 6500, 18750};
// The coins of pack n, absent for anything but 1 to 6.
std::optional<int> shopCoinOfPack(long long n);

inline const engine::Vec2 ToastPos{350, -40};

// Capacity of the bonus-word jar at stages 1 to 6 (index stage - 1).
inline constexpr std::array<int, 6> BoundsNum{2, 5, 10, 15, 20, 25};
// Current jar stage, 1 to 6.
extern int BoundsNumIndex;
// The jar stage an index stands for: held to 1..6.
int boundsStage(long long index);
// The jar's capacity at the stage an index stands for.
int boundsSize(long long index);

namespace Constants {
// Takes the logical screen and computes the scale factors from it.
void load(engine::Size logicalScreen);
// Every value back to its initial one (the screen to 720 x 1280).
void reset();
}  // namespace Constants
