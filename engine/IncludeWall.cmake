# Fails when a file of the engine reaches into the game: an #include naming a path
# through a folder "game" (quoted or angled, written from the root or climbing up
# with ".."). The build's include root already hides game/ from the engine; this
# also catches the relative paths the compiler would still follow.
#   cmake -DENGINE_DIR=<folder> -P IncludeWall.cmake
if(NOT ENGINE_DIR OR NOT IS_DIRECTORY "${ENGINE_DIR}")
  message(FATAL_ERROR "IncludeWall: ENGINE_DIR \"${ENGINE_DIR}\" is not a folder")
endif()
file(GLOB_RECURSE sources "${ENGINE_DIR}/*.h" "${ENGINE_DIR}/*.hpp" "${ENGINE_DIR}/*.cpp" "${ENGINE_DIR}/*.inl")
set(reached "")
foreach(source ${sources})
  file(STRINGS "${source}" lines REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"]([^\">]*/)?game/")
  foreach(line ${lines})
    string(STRIP "${line}" line)
    file(RELATIVE_PATH shown "${ENGINE_DIR}" "${source}")
    string(APPEND reached "\n  ${shown}: ${line}")
  endforeach()
endforeach()
if(reached)
  message(FATAL_ERROR "The engine must not include the game; these lines do:${reached}")
endif()
