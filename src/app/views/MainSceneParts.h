// Names the play screen's source files share; private to them.
#pragma once

namespace main_scene {

// The score bar's counting timer (set at a level's start, run by judging).
inline constexpr const char *kScoreTimerKey = "11";

}  // namespace main_scene
