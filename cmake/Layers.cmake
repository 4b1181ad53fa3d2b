# The include roots of the layers (docs/architecture.md, "Include roots").
#
# Every source names a header from the source root ("platform/db/Database.h"), yet a
# target sees only the folders of its own layer and of the layers below it: it is given
# roots in the build folder (build/layers/<root>/) that hold links to those folders and no
# others. An include of a layer above, or of another program, is then not found and the
# compile stops, as tools/check-layers.sh refuses it. Ninja's dependency files and ccache
# name the headers by the links' paths, which lead to the same files, so an edited header
# rebuilds what includes it.

# The layers below the programs, from the bottom. Each is one folder of the source root.
set(TERVIAN_LAYERS platform schema runtime testing kit libraries shared)
set(TERVIAN_LAYER_ROOTS ${CMAKE_BINARY_DIR}/layers)

# A link at ${root}/${path} to the source's ${path} (a folder or a file).
function(_tervian_link root path)
  get_filename_component(parent ${root}/${path} DIRECTORY)
  file(MAKE_DIRECTORY ${parent})
  # A link left by another source folder (a moved checkout) is made anew.
  if(IS_SYMLINK ${root}/${path})
    file(READ_SYMLINK ${root}/${path} target)
    if(target STREQUAL "${CMAKE_SOURCE_DIR}/${path}")
      return()
    endif()
    file(REMOVE ${root}/${path})
  endif()
  file(CREATE_LINK ${CMAKE_SOURCE_DIR}/${path} ${root}/${path} SYMBOLIC)
endfunction()

# One root per layer below the programs, holding that layer's folder.
foreach(layer ${TERVIAN_LAYERS})
  _tervian_link(${TERVIAN_LAYER_ROOTS}/${layer} ${layer})
endforeach()
# The root of what stands above every program (the first start, the suite-wide tests):
# the programs' folder whole.
_tervian_link(${TERVIAN_LAYER_ROOTS}/programs programs)

# What one program may include of another is named once, in the layer check; read it
# from there: each entry "<program>:<header> ...".
file(READ ${CMAKE_SOURCE_DIR}/tools/check-layers.sh _tervian_check)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tools/check-layers.sh)
if(NOT _tervian_check MATCHES "\nPROGRAM_USES=\\(([^)]*)\\)")
  message(FATAL_ERROR "tools/check-layers.sh names no PROGRAM_USES")
endif()
string(REGEX MATCHALL "\"[^\"]*\"" _tervian_uses "${CMAKE_MATCH_1}")
foreach(entry ${_tervian_uses})
  string(REGEX REPLACE "[\"\n]" " " entry "${entry}")
  string(REGEX MATCH "^ *([a-z]+):(.*)$" _ "${entry}")
  separate_arguments(headers UNIX_COMMAND "${CMAKE_MATCH_2}")
  set(TERVIAN_PROGRAM_USES_${CMAKE_MATCH_1} ${headers})
endforeach()

# The headers of the program of ${header} that it includes, followed down, with itself:
# what a program given ${header} must see for ${header} to compile. A change of any of
# them configures again.
function(_tervian_program_closure out)
  set(todo ${ARGN})
  set(found)
  while(todo)
    list(POP_FRONT todo header)
    if(header IN_LIST found)
      continue()
    endif()
    if(NOT EXISTS ${CMAKE_SOURCE_DIR}/${header})
      message(FATAL_ERROR "tools/check-layers.sh: ${header} is no header of the source")
    endif()
    list(APPEND found ${header})
    set_property(DIRECTORY ${CMAKE_SOURCE_DIR} APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${header})
    string(REGEX MATCH "^programs/[^/]+/" program ${header})
    file(STRINGS ${CMAKE_SOURCE_DIR}/${header} lines REGEX "^[ \t]*#[ \t]*include[ \t]*[\"<]${program}")
    foreach(line ${lines})
      string(REGEX REPLACE "^[^\"<]*[\"<]([^\">]+)[\">].*$" "\\1" included "${line}")
      list(APPEND todo ${included})
    endforeach()
  endwhile()
  set(${out} ${found} PARENT_SCOPE)
endfunction()

# The root of programs/${name}: its own folder, and the headers of other programs it may
# use with what they include of their program. Made anew at each configure, so a header
# the check no longer names is gone from it.
function(_tervian_program_root name out)
  set(root ${TERVIAN_LAYER_ROOTS}/programs-${name})
  get_property(made GLOBAL PROPERTY TERVIAN_PROGRAM_ROOT_${name})
  if(NOT made)
    file(REMOVE_RECURSE ${root})
    _tervian_link(${root} programs/${name})
    _tervian_program_closure(headers ${TERVIAN_PROGRAM_USES_${name}})
    foreach(header ${headers})
      _tervian_link(${root} ${header})
    endforeach()
    set_property(GLOBAL PROPERTY TERVIAN_PROGRAM_ROOT_${name} TRUE)
  endif()
  set(${out} ${root} PARENT_SCOPE)
endfunction()

# tervian_layer(target [LAYER layer])
# Gives the target the include roots of its layer and the layers below it. The layer is
# one of TERVIAN_LAYERS, programs/<name> (one program: its own folder and what the check
# lets it use of another), programs (above every program) or bench (above everything);
# without LAYER it is read from the folder of the calling CMakeLists.txt. A layer below the
# programs passes its roots on to every target that links the target; a program keeps its
# root to itself, so a program that links another's windows still cannot include them.
function(tervian_layer target)
  cmake_parse_arguments(L "" "LAYER" "" ${ARGN})
  if(NOT L_LAYER)
    file(RELATIVE_PATH folder ${CMAKE_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
    if(folder MATCHES "^programs/(firststart|tests)(/|$)")
      set(L_LAYER programs)
    elseif(folder MATCHES "^(programs/[^/]+)")
      set(L_LAYER ${CMAKE_MATCH_1})
    elseif(folder MATCHES "^([^/]+)")
      set(L_LAYER ${CMAKE_MATCH_1})
    endif()
  endif()
  set_property(TARGET ${target} PROPERTY TERVIAN_LAYER ${L_LAYER})
  set_property(GLOBAL APPEND PROPERTY TERVIAN_LAYERED_TARGETS ${target})
  set(roots)
  foreach(layer ${TERVIAN_LAYERS})
    # The test support is seen only by itself and by what links it: the tests (through
    # tervian_testing's own roots) and the benchmarks; code that ships cannot include it.
    if(NOT layer STREQUAL "testing" OR L_LAYER STREQUAL "testing")
      list(APPEND roots ${TERVIAN_LAYER_ROOTS}/${layer})
    endif()
    if(layer STREQUAL L_LAYER)
      target_include_directories(${target} PUBLIC ${roots})
      return()
    endif()
  endforeach()
  if(L_LAYER STREQUAL "bench")
    target_include_directories(${target} PRIVATE ${CMAKE_SOURCE_DIR})
  elseif(L_LAYER STREQUAL "programs")
    target_include_directories(${target} PRIVATE ${roots} ${TERVIAN_LAYER_ROOTS}/programs)
  elseif(L_LAYER MATCHES "^programs/([^/]+)$")
    _tervian_program_root(${CMAKE_MATCH_1} root)
    target_include_directories(${target} PRIVATE ${roots} ${root})
  else()
    message(FATAL_ERROR "tervian_layer(${target}): no layer ${L_LAYER}")
  endif()
endfunction()

# tervian_include_roots_test(target CASES [+|-]header ...)
# A test that the target's include roots let it include each "+header" and refuse each
# "-header": a line including the header, preprocessed with the target's include
# directories and definitions (tools/check-include-roots.sh).
function(tervian_include_roots_test target)
  cmake_parse_arguments(R "" "" "CASES" ${ARGN})
  add_test(NAME layers_include_roots.${target}
           COMMAND bash ${CMAKE_SOURCE_DIR}/tools/check-include-roots.sh ${CMAKE_CXX_COMPILER} ${target}
                   "$<JOIN:$<TARGET_PROPERTY:${target},INCLUDE_DIRECTORIES>,|>"
                   "$<JOIN:$<TARGET_PROPERTY:${target},COMPILE_DEFINITIONS>,|>"
                   ${R_CASES})
endfunction()

# The rank of a layer from the bottom; a program's layer is the same for every program.
function(_tervian_rank layer out)
  list(FIND TERVIAN_LAYERS ${layer} rank)
  if(rank EQUAL -1)
    if(layer MATCHES "^programs/")
      list(LENGTH TERVIAN_LAYERS rank)
    elseif(layer STREQUAL "programs")
      list(LENGTH TERVIAN_LAYERS rank)
      math(EXPR rank "${rank} + 1")
    else()
      set(rank 100)
    endif()
  endif()
  set(${out} ${rank} PARENT_SCOPE)
endfunction()

# tervian_check_links(): stops the configure when a target links a library of a layer
# above its own, or a program's library links another program's (the insurance program
# links the in-patient windows it may include). A test also links the test support
# (tervian_add_test).
function(tervian_check_links)
  get_property(targets GLOBAL PROPERTY TERVIAN_LAYERED_TARGETS)
  set(faults)
  foreach(target ${targets})
    get_target_property(layer ${target} TERVIAN_LAYER)
    _tervian_rank(${layer} rank)
    get_target_property(is_test ${target} TERVIAN_TEST)
    get_target_property(links ${target} LINK_LIBRARIES)
    if(NOT links)
      continue()
    endif()
    foreach(linked ${links})
      if(NOT TARGET ${linked})
        continue()
      endif()
      get_target_property(linked_layer ${linked} TERVIAN_LAYER)
      if(NOT linked_layer OR linked_layer STREQUAL layer)
        continue()
      endif()
      if(linked_layer STREQUAL "testing")
        # Only the tests and the benchmarks link the test support.
        if(is_test OR layer STREQUAL "bench")
          continue()
        endif()
        list(APPEND faults "${target} (${layer}) links ${linked}, the test support")
        continue()
      endif()
      _tervian_rank(${linked_layer} linked_rank)
      if(linked_rank LESS rank)
        continue()
      endif()
      if(linked_rank EQUAL rank AND layer MATCHES "^programs/([^/]+)$")
        set(program ${CMAKE_MATCH_1})
        string(REGEX REPLACE "^programs/" "" linked_program ${linked_layer})
        set(uses ${TERVIAN_PROGRAM_USES_${program}})
        list(FILTER uses INCLUDE REGEX "^programs/${linked_program}/")
        if(uses)
          continue()
        endif()
      endif()
      list(APPEND faults "${target} (${layer}) links ${linked} (${linked_layer})")
    endforeach()
  endforeach()
  if(faults)
    list(JOIN faults "\n  " faults)
    message(FATAL_ERROR "A library links a layer above its own or another program's library:\n  ${faults}\n"
                        "See docs/architecture.md, Layers.")
  endif()
endfunction()
