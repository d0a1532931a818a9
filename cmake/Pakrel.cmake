# Shared build rules: one static library per source folder, our own warnings
# as errors, and one link group so that the windows of different folders may
# call each other by name as the program's design requires.

set(PAKREL_WARNINGS -Wall -Wextra -Wpedantic -Werror -Wno-error=deprecated-declarations)

# pakrel_folder_library(<folder>) builds src/<folder>/*.cpp into pakrel_<folder>.
function(pakrel_folder_library folder)
  file(GLOB _sources CONFIGURE_DEPENDS
       ${CMAKE_CURRENT_SOURCE_DIR}/${folder}/*.cpp
       ${CMAKE_CURRENT_SOURCE_DIR}/${folder}/*.h)
  if(NOT _sources)
    set(_sources ${CMAKE_CURRENT_SOURCE_DIR}/${folder}/${folder}.h)
  endif()
  add_library(pakrel_${folder} STATIC ${_sources})
  target_include_directories(pakrel_${folder} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_compile_options(pakrel_${folder} PRIVATE ${PAKREL_WARNINGS})
  target_link_libraries(pakrel_${folder} PUBLIC
    Qt6::Core Qt6::Gui Qt6::Widgets Qt6::Sql Qt6::PrintSupport Qt6::Network)
  set_target_properties(pakrel_${folder} PROPERTIES LINKER_LANGUAGE CXX)
endfunction()

# pakrel_test_folder(<folder>) builds tests/<folder>/*.cpp into test_<folder>
# and registers every GoogleTest case with ctest.
function(pakrel_test_folder folder)
  file(GLOB _sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${folder}/*.cpp)
  if(NOT _sources)
    return()
  endif()
  add_executable(test_${folder} ${_sources} ${PROJECT_SOURCE_DIR}/tests/support/test_main.cpp)
  target_include_directories(test_${folder} PRIVATE ${PROJECT_SOURCE_DIR}/tests ${PROJECT_SOURCE_DIR}/src)
  target_compile_options(test_${folder} PRIVATE ${PAKREL_WARNINGS})
  target_link_libraries(test_${folder} PRIVATE pakrel_all pakrel_test_support GTest::gtest Qt6::Test)
  gtest_discover_tests(test_${folder}
    DISCOVERY_TIMEOUT 60
    NO_PRETTY_VALUES
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen;PAKREL_SOURCE_DIR=${PROJECT_SOURCE_DIR}")
endfunction()
