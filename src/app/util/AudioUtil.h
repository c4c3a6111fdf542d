// The background music and the sound effects, under the player's two
// switches "IsMusic" and "IsSound" (both on by default, saved at every
// change). Effects are known by the number the player returns at start.
#pragma once

#include <array>
#include <string>

extern bool IsMusic;
extern bool IsSound;

inline constexpr const char *Sound_Click = "sound/btnpress.mp3";
inline constexpr const char *Sound_loadbar = "sound/loadbar.mp3";
inline constexpr const char *Sound_propuse = "sound/prop.mp3";
inline constexpr const char *Sound_propbtn = "sound/propbtn.mp3";
inline constexpr const char *Sound_wordbtn = "sound/wordbtn.mp3";
inline constexpr const char *Sound_butterfly = "sound/butterfly.mp3";
inline constexpr const char *Sound_coin = "sound/coin.mp3";
inline constexpr const char *Sound_wordwrong = "sound/wordwrong.mp3";
inline constexpr const char *Sound_wordright = "sound/wordright.mp3";
inline constexpr const char *Sound_change = "sound/change.mp3";
inline constexpr const char *Sound_Excellence = "sound/Excellence.mp3";
inline constexpr const char *Sound_extraword = "sound/extraword.mp3";
inline constexpr const char *Sound_fantastic = "sound/fantastic.mp3";
inline constexpr const char *Sound_Good = "sound/Good.mp3";
inline constexpr const char *Sound_Nice = "sound/Nice.mp3";
inline constexpr const char *Sound_Wonderful = "sound/Wonderful.mp3";
inline constexpr const char *Sound_slot1 = "sound/slot1.mp3";
inline constexpr const char *Sound_slot2 = "sound/slot2.mp3";
inline constexpr const char *Sound_slot3 = "sound/slot3.mp3";
inline constexpr const char *Sound_slotget = "sound/slotget.mp3";
inline constexpr const char *Sound_slotrun = "sound/slotrun.mp3";
inline constexpr const char *Sound_slotcoin = "sound/slotcoin.mp3";
inline constexpr const char *Sound_slotAction = "sound/slotaction.mp3";
inline constexpr const char *Sound_lvup = "sound/lvup.mp3";
inline constexpr const char *Sound_star1 = "sound/star1.mp3";
inline constexpr const char *Sound_star2 = "sound/star2.mp3";
inline constexpr const char *Sound_star3 = "sound/star3.mp3";
inline constexpr const char *Sound_giftOpen = "sound/giftOpen.mp3";
inline constexpr const char *Music_1 = "sound/music.mp3";

// Reel stop sounds by the stopping reel's tag 1 to 3 (index tag - 1).
inline constexpr std::array<const char *, 3> soltSound{Sound_slot3, Sound_slot2, Sound_slot1};
// Star i of the level-end dialog plays starSound[i - 1].
inline constexpr std::array<const char *, 3> starSound{Sound_star1, Sound_star2, Sound_star3};

namespace AudioUtil {

// The effects loaded ahead, in load order (the music is loaded after them).
const std::array<const char *, 26> &preloadList();

// Reads the two switches; called once while the shared services load.
void create();
void preload();
// Starts the file only when no music plays and music is switched on.
void playMusic(const std::string &file, bool loop);
bool isMusicPlaying();
// Stops the music; a later playMusic starts it from the beginning.
void pauseMusic();
// Flips the music switch (starting or stopping the music) and saves it.
void changeMusic();
// Flips the sound switch and saves it; playing effects go on.
void changeSound();
// The effect's number, or -1 (nothing played) with sound off.
int playEffect(const std::string &file, float volume = 1.0f);
int playEffectLoops(const std::string &file, float volume = 1.0f);
// Stops the effect with that number; -1 stops nothing.
void stopEffect(int number);
// The click of a button going down.
void btnpressEffect();

// Switches back to their initial values (both on).
void reset();

}  // namespace AudioUtil
