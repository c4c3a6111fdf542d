// JavaScript that SDL's audio calls by name but nothing of ours references:
// listed here so the link keeps it.
mergeInto(LibraryManager.library, {
  ww_keep_for_sdl__deps: ["$autoResumeAudioContext", "$dynCall"],
  ww_keep_for_sdl: function () {},
});
