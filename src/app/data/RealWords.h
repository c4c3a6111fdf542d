// The real English words a plate can spell beyond a puzzle's own answers and
// bonus words (res/words/realwords.txt, written offline from the word
// lists). The play screen asks it about a wrong word, to tell the player
// that the word is real but not used by this puzzle.
#pragma once

#include <set>
#include <string>
#include <string_view>

namespace RealWords {

// The file's name among the resources.
inline constexpr const char *kFile = "words/realwords.txt";

// Whether the word (upper-case letters, as the tiles spell it) is on the
// list. The list is read at the first question; a missing or empty file
// leaves it empty (logged once), so every wrong word is simply wrong.
bool contains(const std::string &word);

// The words of a list's text: one a line, '#' lines are notes, blanks and
// lines that are not three or more letters A to Z are skipped.
std::set<std::string, std::less<>> parse(std::string_view text);

// Forgets the list read, so the next question reads the file again.
void reset();

}  // namespace RealWords
