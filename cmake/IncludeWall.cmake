# Fails when a file of one layer reaches into a folder it must not know: an #include
# naming a path through a folder of one of the refused names (quoted or angled,
# written from the root or climbing up with ".."). It also catches the relative paths
# that no include root can hide.
#   cmake -DSOURCE_DIR=<folder> -DREFUSED=<name>[,<name>...] -P IncludeWall.cmake
# The engine refuses "game" (and what sits above the game); the game refuses the
# development and tool libraries ("devtools,tools").
if(NOT SOURCE_DIR OR NOT IS_DIRECTORY "${SOURCE_DIR}")
  message(FATAL_ERROR "IncludeWall: SOURCE_DIR \"${SOURCE_DIR}\" is not a folder")
endif()
if(NOT REFUSED MATCHES "^[A-Za-z0-9_-]+(,[A-Za-z0-9_-]+)*$")
  message(FATAL_ERROR "IncludeWall: REFUSED \"${REFUSED}\" is not a comma-separated list of folder names")
endif()
string(REPLACE "," "|" refused_names "${REFUSED}")
file(GLOB_RECURSE sources "${SOURCE_DIR}/*.h" "${SOURCE_DIR}/*.hpp" "${SOURCE_DIR}/*.cpp" "${SOURCE_DIR}/*.inl")
set(reached "")
foreach(source ${sources})
  file(STRINGS "${source}" lines REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"]([^\">]*/)?(${refused_names})/")
  foreach(line ${lines})
    string(STRIP "${line}" line)
    file(RELATIVE_PATH shown "${SOURCE_DIR}" "${source}")
    string(APPEND reached "\n  ${shown}: ${line}")
  endforeach()
endforeach()
if(reached)
  message(FATAL_ERROR "${SOURCE_DIR} must not include anything in a folder named ${REFUSED}; these lines do:${reached}")
endif()
