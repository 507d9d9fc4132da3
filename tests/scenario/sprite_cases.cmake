# The sprite file reader, its compiler and loader. The files the tests load are written into the
# build folder by the sprite writer from sprite_cases.txt; the sample game's sprites are read from
# data/pack/sprite.
corvalis_suite(sprite_file_tests LIBS scenario SOURCES
  sprite_compiler_test.cpp
  sprite_file_loader_test.cpp
  sprite_file_test.cpp
)
find_package(Python3 REQUIRED COMPONENTS Interpreter)
set(sprite_cases_dir ${CMAKE_CURRENT_BINARY_DIR}/sprite_cases)
set(sprite_writer ${CMAKE_SOURCE_DIR}/tools/sprite/make_sprite.py)
add_custom_command(OUTPUT ${sprite_cases_dir}/written
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${sprite_cases_dir}
  COMMAND ${Python3_EXECUTABLE} ${sprite_writer} ${CMAKE_CURRENT_SOURCE_DIR}/sprite_cases.txt
          ${sprite_cases_dir}
  COMMAND ${CMAKE_COMMAND} -E touch ${sprite_cases_dir}/written
  DEPENDS ${sprite_writer} ${CMAKE_CURRENT_SOURCE_DIR}/sprite_cases.txt
  VERBATIM)
add_custom_target(sprite_cases DEPENDS ${sprite_cases_dir}/written)
add_dependencies(sprite_file_tests sprite_cases)
target_compile_definitions(sprite_file_tests PRIVATE SPRITE_CASES_DIR="${sprite_cases_dir}"
                           SPRITE_DATA_DIR="${CMAKE_SOURCE_DIR}/data/pack/sprite")
