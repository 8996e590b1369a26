# Click-to-frame times of the practice and the quiz, and the feedback
# windows' time on the screen, measured on a real X server. Prints figures
# and never fails; bench/run.py runs it under its own Xvfb. Included from
# this directory's CMakeLists.txt.
if(NOT TARGET zuvka_program)
    return()
endif()

find_path(ZUVKA_XCB_INCLUDE_DIR xcb/xcb.h)
find_library(ZUVKA_XCB_LIBRARY xcb)
if(NOT ZUVKA_XCB_INCLUDE_DIR OR NOT ZUVKA_XCB_LIBRARY)
    return()
endif()

add_executable(zuvka_bench_clicks clicks_bench.cpp)
target_include_directories(zuvka_bench_clicks PRIVATE ${ZUVKA_XCB_INCLUDE_DIR})
target_link_libraries(zuvka_bench_clicks PRIVATE zuvka_qt zuvka_program Qt6::Test
    ${ZUVKA_XCB_LIBRARY})
