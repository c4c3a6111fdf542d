# The browser build's libraries: static archives that scripts/web-libs built
# with emscripten into WW_WEB_PREFIX, as the same targets the desktop finds
# through find_package. The archives are linked by path: a bare -lSDL2_mixer
# would make emcc fetch its own port.
set(WW_WEB_PREFIX "" CACHE PATH "The libraries' prefix (scripts/web-libs prints it)")
if(NOT EXISTS "${WW_WEB_PREFIX}/lib/libSDL2.a")
  message(FATAL_ERROR "WW_WEB_PREFIX (${WW_WEB_PREFIX}) holds no libraries: build with scripts/web")
endif()

function(ww_web_library target archive)
  add_library(${target} STATIC IMPORTED GLOBAL)
  set_target_properties(${target} PROPERTIES
    IMPORTED_LOCATION "${WW_WEB_PREFIX}/lib/${archive}"
    INTERFACE_INCLUDE_DIRECTORIES "${WW_WEB_PREFIX}/include;${WW_WEB_PREFIX}/include/SDL2"
    INTERFACE_LINK_LIBRARIES "${ARGN}")
endfunction()

ww_web_library(SDL2::SDL2 libSDL2.a)
ww_web_library(ww_web_freetype libfreetype.a "${WW_WEB_PREFIX}/lib/libz.a")
ww_web_library(SDL2_ttf::SDL2_ttf libSDL2_ttf.a SDL2::SDL2 ww_web_freetype)
ww_web_library(SDL2_image::SDL2_image libSDL2_image.a SDL2::SDL2)
ww_web_library(SDL2_mixer::SDL2_mixer libSDL2_mixer.a SDL2::SDL2)
ww_web_library(SQLite::SQLite3 libsqlite3.a)
ww_web_library(pugixml::pugixml libpugixml.a)
ww_web_library(PkgConfig::LZ4 liblz4.a)
ww_web_library(PkgConfig::QRENCODE libqrencode.a)
# zlib through CMake's own find module, pointed at the archive.
set(ZLIB_INCLUDE_DIR "${WW_WEB_PREFIX}/include" CACHE PATH "" FORCE)
set(ZLIB_LIBRARY "${WW_WEB_PREFIX}/lib/libz.a" CACHE FILEPATH "" FORCE)
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED GLOBAL)
set_target_properties(nlohmann_json::nlohmann_json PROPERTIES
  INTERFACE_INCLUDE_DIRECTORIES "${WW_WEB_PREFIX}/include")
# One thread in the browser: nothing to link for it.
add_library(Threads::Threads INTERFACE IMPORTED GLOBAL)

# C++ exceptions are part of the game's error handling.
add_compile_options(-fexceptions)
add_link_options(-fexceptions)
