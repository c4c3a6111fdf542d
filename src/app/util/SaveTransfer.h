// Moving a player's progress to another machine (or the browser game) as a
// short text code: every saved value but the device's own switches, packed,
// compressed, checksummed and written in Crockford base32, which survives
// being typed by hand. The format is in docs/save-transfer.md.
#pragma once

#include <engine/settings_store.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace SaveTransfer {

// Texts of the transfer dialogs (the text table).
inline constexpr int kTextCopyMine = 280;
inline constexpr int kTextRestore = 281;
inline constexpr int kTextExplain = 282;
inline constexpr int kTextCopy = 283;
inline constexpr int kTextCopied = 284;
inline constexpr int kTextPrompt = 285;
inline constexpr int kTextPaste = 286;
inline constexpr int kTextCheck = 287;
inline constexpr int kTextNow = 288;
inline constexpr int kTextFromCode = 289;
inline constexpr int kTextAsk = 290;
inline constexpr int kTextReplace = 291;
inline constexpr int kTextNoPicture = 292;
inline constexpr int kTextNotACode = 294;
inline constexpr int kTextForeign = 295;
inline constexpr int kTextDamaged = 296;
inline constexpr int kTextNewer = 297;
inline constexpr int kTextCoins = 298;
inline constexpr int kTextStars = 299;
inline constexpr int kTextLevel = 1;
inline constexpr int kTextCancel = 212;

using Entries = std::vector<std::pair<std::string, engine::SettingsStore::Value>>;

// The format version this build writes and the newest it reads.
inline constexpr uint8_t kVersion = 1;

// Keys that belong to the device, not the player (the music and sound
// switches): never put in a code, never replaced by one.
bool isDeviceKey(const std::string &key);

// The saved state as it goes into a code, in key order.
Entries collect();

// The code of these values; `version` is stamped as given (only tests
// write another than kVersion).
std::string encode(const Entries &entries, uint8_t version = kVersion);

enum class Problem {
    None,
    NotACode,  // empty, characters no code has, or too short
    Foreign,   // well formed, but not a code of this game
    Damaged,   // ours, but a character is wrong or missing
    Newer,     // written by a newer version of the game
};

struct Decoded {
    Problem problem = Problem::None;
    Entries entries;  // in key order; empty unless problem is None
};

// Reads a code as a player may give it: any case, with or without the
// dashes, with spaces or line breaks, O for 0 and I or L for 1.
Decoded decode(const std::string &text);

// What the preview shows of a state: the highest open level, coins, stars.
struct Figures {
    long long level = 1;
    long long coins = 0;
    long long stars = 0;
};
Figures figuresOf(const Entries &entries);
// The same of the state the player has now (the modules' values in memory).
Figures currentFigures();

// Replaces the saved state with the entries in one transaction (the
// device's keys stay) and reloads the modules that hold saved values.
void restore(const Entries &entries);

// The text of a problem in the current language.
std::string problemText(Problem problem);

}  // namespace SaveTransfer
