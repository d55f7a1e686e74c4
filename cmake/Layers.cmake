# The layering, as the build sees it. Every library of a layer exposes one folder of the
# tree and nothing else: its include path is a folder of the build tree that holds a single
# link, <folder> -> the source folder. Includes stay root-relative ("engine/core/Log.h"),
# yet a target only finds the headers of its own folder and of the targets it links, so
# an include that reaches a layer it does not link fails to compile.
#
# Libraries are ranked in the order they are defined (the top CMakeLists adds the layers
# lowest first); mb_check_layers refuses a link to a library of the same or a higher rank.

set(MB_LAYER_INCLUDE_ROOT "${CMAKE_BINARY_DIR}/layers")

# mb_layer_include(TARGET FOLDER [EXCLUDE sub...]): exposes FOLDER (relative to the source
# root) as TARGET's headers. With EXCLUDE, the folder is made of links to each of its entries
# but the excluded ones (their own targets expose them).
function(mb_layer_include target folder)
  cmake_parse_arguments(ARG "" "" "EXCLUDE" ${ARGN})
  set(inc "${MB_LAYER_INCLUDE_ROOT}/${target}")
  set(src "${CMAKE_SOURCE_DIR}/${folder}")
  file(REMOVE_RECURSE "${inc}")
  if(ARG_EXCLUDE)
    file(MAKE_DIRECTORY "${inc}/${folder}")
    file(GLOB entries CONFIGURE_DEPENDS RELATIVE "${src}" "${src}/*")
    foreach(entry IN LISTS entries)
      if(NOT entry IN_LIST ARG_EXCLUDE)
        file(CREATE_LINK "${src}/${entry}" "${inc}/${folder}/${entry}" SYMBOLIC)
      endif()
    endforeach()
  else()
    get_filename_component(parent "${inc}/${folder}" DIRECTORY)
    file(MAKE_DIRECTORY "${parent}")
    file(CREATE_LINK "${src}" "${inc}/${folder}" SYMBOLIC)
  endif()
  get_target_property(type ${target} TYPE)
  if(type STREQUAL "INTERFACE_LIBRARY")
    target_include_directories(${target} INTERFACE "${inc}")
  else()
    target_include_directories(${target} PUBLIC "${inc}")
  endif()
endfunction()

# mb_library(NAME [FOLDER dir] [EXCLUDE sub...] [SOURCES ...] [DEPS ...]): a library of a
# layer with the warning policy. FOLDER defaults to the calling CMakeLists' folder; without
# sources the library is headers only. DEPS are what its code includes and calls.
function(mb_library name)
  cmake_parse_arguments(ARG "" "FOLDER" "SOURCES;DEPS;EXCLUDE" ${ARGN})
  if(NOT ARG_FOLDER)
    file(RELATIVE_PATH ARG_FOLDER "${CMAKE_SOURCE_DIR}" "${CMAKE_CURRENT_SOURCE_DIR}")
  endif()
  if(ARG_SOURCES)
    add_library(${name} STATIC ${ARG_SOURCES})
    target_link_libraries(${name} PUBLIC ${ARG_DEPS} PRIVATE mb_warnings)
  else()
    add_library(${name} INTERFACE)
    target_link_libraries(${name} INTERFACE ${ARG_DEPS})
  endif()
  mb_layer_include(${name} "${ARG_FOLDER}" EXCLUDE ${ARG_EXCLUDE})
  get_property(ranked GLOBAL PROPERTY MB_LAYERED_TARGETS)
  list(LENGTH ranked rank)
  set_property(TARGET ${name} PROPERTY MB_LAYER_RANK ${rank})
  set_property(TARGET ${name} PROPERTY MB_LAYER_FOLDER "${ARG_FOLDER}")
  set_property(GLOBAL APPEND PROPERTY MB_LAYERED_TARGETS ${name})
endfunction()

# Fails the configuration when a layer links one defined after it (a layer above, or a
# cycle): the order of definition is the order of the layers.
function(mb_check_layers)
  get_property(ranked GLOBAL PROPERTY MB_LAYERED_TARGETS)
  set(errors "")
  foreach(t IN LISTS ranked)
    get_target_property(rank ${t} MB_LAYER_RANK)
    get_target_property(folder ${t} MB_LAYER_FOLDER)
    get_target_property(deps ${t} INTERFACE_LINK_LIBRARIES)
    get_target_property(type ${t} TYPE)
    if(NOT type STREQUAL "INTERFACE_LIBRARY")
      get_target_property(own ${t} LINK_LIBRARIES)
      if(own)
        list(APPEND deps ${own})
      endif()
    endif()
    foreach(d IN LISTS deps)
      if(TARGET ${d})
        get_target_property(drank ${d} MB_LAYER_RANK)
        if(NOT drank STREQUAL "drank-NOTFOUND" AND drank GREATER_EQUAL rank)
          get_target_property(dfolder ${d} MB_LAYER_FOLDER)
          string(APPEND errors "\n  ${t} (${folder}) links ${d} (${dfolder}), a layer above it")
        endif()
      endif()
    endforeach()
  endforeach()
  if(errors)
    message(FATAL_ERROR "Links that go up the layers:${errors}\n"
                        "A lower layer states what it needs as an interface or an event that the layer above implements.")
  endif()
endfunction()
