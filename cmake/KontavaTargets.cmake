# Helpers that every folder uses to declare its targets, so warnings, layering and tests stay uniform.

set(KONTAVA_WARNINGS -Wall -Wextra -Werror)

function(kontava_strict target)
  target_compile_options(${target} PRIVATE ${KONTAVA_WARNINGS})
endfunction()

# A logic library: Qt Core/Gui at most, never Widgets (checked at the end of the configure).
function(kontava_logic_library name)
  add_library(${name} STATIC ${ARGN})
  kontava_strict(${name})
  set_target_properties(${name} PROPERTIES AUTOMOC ON)
  set_property(GLOBAL APPEND PROPERTY KONTAVA_LOGIC_LIBRARIES ${name})
endfunction()

# A library of windows.
function(kontava_ui_library name)
  add_library(${name} STATIC ${ARGN})
  kontava_strict(${name})
  set_target_properties(${name} PROPERTIES AUTOMOC ON AUTOUIC ON)
  set_property(GLOBAL APPEND PROPERTY KONTAVA_UI_LIBRARIES ${name})
endfunction()

# kontava_rank(<rank> <library>...): the libraries' place in the layering (cmake/KontavaLayers.cmake).
function(kontava_rank rank)
  foreach(lib IN LISTS ARGN)
    set_property(GLOBAL PROPERTY KONTAVA_RANK_${lib} ${rank})
  endforeach()
endfunction()

# kontava_test(<name> [GUI] SOURCES ... LIBS ...): a GoogleTest executable run by ctest.
# GUI tests get the shared main that starts an offscreen QApplication.
function(kontava_test name)
  cmake_parse_arguments(T "GUI" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  kontava_strict(${name})
  set_target_properties(${name} PROPERTIES AUTOMOC ON AUTOUIC ON
    RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  if(T_GUI)
    target_link_libraries(${name} PRIVATE kontava_gui_test_main)
  else()
    target_link_libraries(${name} PRIVATE kontava_core_test_main)
  endif()
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gmock)
  add_test(NAME ${name} COMMAND ${name})
  set_tests_properties(${name} PROPERTIES
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;KONTAVA_SOURCE_DIR=${PROJECT_SOURCE_DIR};KONTAVA_BUILD_PROGRAM_DIR=${KONTAVA_PROGRAM_DIR};ASAN_OPTIONS=detect_leaks=0"
    TIMEOUT 600)
endfunction()

# The libraries a target links directly, private ones included, without the LINK_ONLY wrapper.
function(_kontava_direct_links target out)
  set(links)
  get_target_property(type ${target} TYPE)
  if(NOT type STREQUAL "INTERFACE_LIBRARY")
    get_target_property(direct ${target} LINK_LIBRARIES)
    if(direct)
      list(APPEND links ${direct})
    endif()
  endif()
  get_target_property(iface ${target} INTERFACE_LINK_LIBRARIES)
  if(iface)
    list(APPEND links ${iface})
  endif()
  list(TRANSFORM links REPLACE "^\\$<LINK_ONLY:(.*)>$" "\\1")
  list(REMOVE_DUPLICATES links)
  set(${out} ${links} PARENT_SCOPE)
endfunction()

function(_kontava_collect_links target out)
  set(seen ${${out}})
  if(NOT TARGET ${target} OR target IN_LIST seen)
    set(${out} ${seen} PARENT_SCOPE)
    return()
  endif()
  list(APPEND seen ${target})
  _kontava_direct_links(${target} links)
  foreach(dep IN LISTS links)
    if(dep MATCHES "^Qt6::" OR dep IN_LIST ARGN)
      _kontava_collect_links(${dep} seen ${ARGN})
    endif()
  endforeach()
  set(${out} ${seen} PARENT_SCOPE)
endfunction()

# Dependencies point one way: every library of the program has a rank and links only libraries of
# a lower rank, so no library reaches up or sideways (a logic library into windows, a subsystem
# into one above it, the shell into the main window). Logic libraries are also tested without
# windows: a link to Qt6::Widgets, direct or through another of our libraries, fails too.
function(kontava_check_layering)
  get_property(logic GLOBAL PROPERTY KONTAVA_LOGIC_LIBRARIES)
  get_property(ui GLOBAL PROPERTY KONTAVA_UI_LIBRARIES)
  set(ours ${logic} ${ui})
  foreach(lib IN LISTS ours)
    get_property(rank GLOBAL PROPERTY KONTAVA_RANK_${lib})
    if("${rank}" STREQUAL "")
      message(FATAL_ERROR "Library '${lib}' has no rank; give it one in cmake/KontavaLayers.cmake.")
    endif()
  endforeach()
  foreach(lib IN LISTS ours)
    get_property(rank GLOBAL PROPERTY KONTAVA_RANK_${lib})
    _kontava_direct_links(${lib} links)
    foreach(dep IN LISTS links)
      if(dep IN_LIST ours)
        get_property(depRank GLOBAL PROPERTY KONTAVA_RANK_${dep})
        if(NOT depRank LESS rank)
          message(FATAL_ERROR "Library '${lib}' (rank ${rank}) links '${dep}' (rank ${depRank}); a library "
            "links only libraries of a lower rank (cmake/KontavaLayers.cmake).")
        endif()
      endif()
    endforeach()
  endforeach()
  foreach(lib IN LISTS logic)
    set(all)
    _kontava_collect_links(${lib} all ${ours})
    if("Qt6::Widgets" IN_LIST all OR "Qt::Widgets" IN_LIST all)
      message(FATAL_ERROR "Logic library '${lib}' links Qt6::Widgets; windows belong in a _ui library.")
    endif()
  endforeach()
endfunction()
