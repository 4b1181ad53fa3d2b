include(${CMAKE_CURRENT_LIST_DIR}/Layers.cmake)

# tervian_add_test(NAME name SOURCES ... LIBS ...)
# Builds one GoogleTest executable and registers it twice with CTest: once on SQLite
# and once on PostgreSQL. The PostgreSQL run skips itself when no server was given
# (./test always starts one).
function(tervian_add_test)
  cmake_parse_arguments(T "" "NAME" "SOURCES;LIBS" ${ARGN})
  add_executable(${T_NAME} ${T_SOURCES})
  tervian_layer(${T_NAME})
  set_property(TARGET ${T_NAME} PROPERTY TERVIAN_TEST TRUE)
  set_target_properties(${T_NAME} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  target_link_libraries(${T_NAME} PRIVATE tervian_testing ${T_LIBS} GTest::gtest GTest::gtest_main)
  foreach(engine sqlite postgres)
    add_test(NAME ${T_NAME}.${engine} COMMAND ${T_NAME})
    set_tests_properties(${T_NAME}.${engine} PROPERTIES
      ENVIRONMENT "TERVIAN_TEST_ENGINE=${engine};QT_QPA_PLATFORM=offscreen;TERVIAN_BIN=${TERVIAN_BIN_DIR}"
      TIMEOUT 600)
  endforeach()
endfunction()

# tervian_program(NAME name SOURCES ... LIBS ...): one of the suite's executables.
function(tervian_program)
  cmake_parse_arguments(P "" "NAME" "SOURCES;LIBS" ${ARGN})
  add_executable(${P_NAME} ${P_SOURCES})
  tervian_layer(${P_NAME})
  target_link_libraries(${P_NAME} PRIVATE tervian_runtime tervian_shared ${P_LIBS})
endfunction()

# tervian_add_templates(target folder...)
# Compiles the report templates (*.tvr) and shared parts (*.tvp) in each folder's
# templates/ (folders relative to the calling CMakeLists; "." for its own) into the target
# as resources under ":/templates/"; their names are one namespace over the suite (see
# platform/report/Templates.h). The folders are globbed at every build, also one without
# templates/ yet: a templates/ folder or a template added later is built in without
# configuring again by hand.
function(tervian_add_templates target)
  foreach(folder ${ARGN})
    set(base ${CMAKE_CURRENT_SOURCE_DIR}/${folder}/templates)
    file(GLOB files CONFIGURE_DEPENDS ${base}/*.tvr ${base}/*.tvp)
    if(NOT files)
      continue()  # an area that prints nothing of its own, so far
    endif()
    string(MAKE_C_IDENTIFIER "${target}_${folder}_templates" name)
    qt_add_resources(${target} ${name} PREFIX /templates BASE ${base} FILES ${files})
  endforeach()
endfunction()
