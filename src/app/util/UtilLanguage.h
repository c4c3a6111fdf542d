// The language part of Util: the current language code, the text lookup
// and the start-up choice of the language from the engine and the host.
#pragma once

#include <functional>
#include <initializer_list>
#include <optional>
#include <string>

namespace Util {

inline constexpr int Language_CH = 1;  // simplified Chinese
inline constexpr int Language_EN = 2;
inline constexpr int Language_TW = 3;  // traditional Chinese

// The current language code; Language_EN until a source says otherwise.
// A host may report any number; it is kept as given.
extern int CurrentLanguageType;
// Back to the value at load (Language_EN).
void resetLanguage();

// The text of an id in the current language; absent for a language code
// other than 1, 2, 3 or for an id without a row.
std::optional<std::string> dbs_language(int id);
// What a label shows: the lookup, else the English text of the id, else ""
// (each miss logged once).
std::string textOrEnglish(int id);
// textOrEnglish with its "%d" placeholders filled in order; missing
// numbers leave the rest as they are.
std::string textFormat(int id, std::initializer_list<long long> numbers);
std::string fillNumbers(const std::string &text, std::initializer_list<long long> numbers);

// Applies the engine's device language: English -> Language_EN, Chinese ->
// Language_CH, anything else leaves the code alone.
void getCurLanguage();
// On the phone, asks the host and stores its answer unchanged when the call
// succeeds; elsewhere does nothing.
void getCurLanguageFromHost();

// How the host is asked for its language: returns the answer, or nothing
// when the call fails. Installed by the host bridge at start-up; without
// one the host gives no answer.
using HostLanguageQuery = std::function<std::optional<int>()>;
void setHostLanguageQuery(HostLanguageQuery query);

}  // namespace Util
