# Fails when game code includes SDL, epoxy or GL headers, or the engine's own headers that do.
# Game code reaches the window, input and drawing only through the engine's interfaces; SDL
# and epoxy are private to the platform library. Run as
#   cmake -DROOT=<source dir> -P tools/check_game_includes.cmake
# (the build runs it before linking the game library, and CTest runs it too).

set(game_dirs core ui heroes enemies modes arcade ads data)
set(forbidden "#[ \t]*include[ \t]*[<\"](SDL[^>\"]*|epoxy/[^>\"]*|GL/[^>\"]*|GLES[^>\"]*|platform/render/gl/[^>\"]*|platform/input/sdl_input\\.h)[>\"]")
set(found "")
foreach(dir ${game_dirs})
  file(GLOB_RECURSE files "${ROOT}/${dir}/*.cpp" "${ROOT}/${dir}/*.h" "${ROOT}/${dir}/*.hpp")
  foreach(f ${files})
    file(STRINGS "${f}" lines REGEX "${forbidden}")
    foreach(line ${lines})
      file(RELATIVE_PATH rel "${ROOT}" "${f}")
      string(STRIP "${line}" line)
      string(APPEND found "\n  ${rel}: ${line}")
    endforeach()
  endforeach()
endforeach()
if(found)
  message(FATAL_ERROR "game code must not include SDL, epoxy or GL headers (use platform/input "
                      "and platform/render instead):${found}")
endif()
