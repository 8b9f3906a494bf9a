# Every outside library the project uses, found once here so that the
# subsystem folders only name imported targets.
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
find_package(ZLIB REQUIRED)
pkg_check_modules(SDL2 REQUIRED IMPORTED_TARGET sdl2)
# Asked directly only whether a window manager runs (see platform/Window.cpp).
pkg_check_modules(X11 REQUIRED IMPORTED_TARGET x11)
pkg_check_modules(FREETYPE REQUIRED IMPORTED_TARGET freetype2)
pkg_check_modules(FONTCONFIG REQUIRED IMPORTED_TARGET fontconfig)
pkg_check_modules(FLUIDSYNTH REQUIRED IMPORTED_TARGET fluidsynth)
pkg_check_modules(SNDFILE REQUIRED IMPORTED_TARGET sndfile)
# Ogg Vorbis is decoded directly: libsndfile loses memory on every damaged one.
pkg_check_modules(VORBISFILE REQUIRED IMPORTED_TARGET vorbisfile)
pkg_check_modules(SAMPLERATE REQUIRED IMPORTED_TARGET samplerate)
pkg_check_modules(FFMPEG REQUIRED IMPORTED_TARGET
                  libavformat libavcodec libswscale libswresample libavutil)
find_package(nlohmann_json 3 REQUIRED)

if(TARNWELL_TESTS AND NOT TARNWELL_FUZZ)
  find_package(GTest REQUIRED)
endif()
if(TARNWELL_BENCH AND NOT TARNWELL_FUZZ)
  find_package(benchmark REQUIRED)
  pkg_check_modules(LIBPNG REQUIRED IMPORTED_TARGET libpng)
endif()
