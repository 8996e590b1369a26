# Start-up time, memory and feedback timing of the Qt program; each prints
# figures and never fails. Included from this directory's CMakeLists.txt.
if(NOT TARGET zuvka)
    return()
endif()

# The yardstick: one window, one button, built and started like zuvka.
add_executable(zuvka_minimal minimal.cpp)
target_link_libraries(zuvka_minimal PRIVATE Qt6::Widgets)

find_path(ZUVKA_XCB_INCLUDE_DIR xcb/xcb.h)
find_library(ZUVKA_XCB_LIBRARY xcb)
if(ZUVKA_XCB_INCLUDE_DIR AND ZUVKA_XCB_LIBRARY)
    add_executable(zuvka_bench_startup startup_bench.cpp)
    target_include_directories(zuvka_bench_startup PRIVATE ${ZUVKA_XCB_INCLUDE_DIR})
    target_link_libraries(zuvka_bench_startup PRIVATE ${ZUVKA_XCB_LIBRARY})
    set_target_properties(zuvka_bench_startup PROPERTIES AUTOMOC OFF)
    add_dependencies(zuvka_bench_startup zuvka zuvka_minimal)
    add_custom_target(zuvka_bench_startup_run
        COMMAND zuvka_bench_startup $<TARGET_FILE:zuvka> $<TARGET_FILE:zuvka_minimal> 7
        DEPENDS zuvka_bench_startup zuvka_assets
        USES_TERMINAL)
endif()

add_executable(zuvka_bench_feedback feedback_bench.cpp)
target_link_libraries(zuvka_bench_feedback PRIVATE zuvka_qt zuvka_program)
add_custom_target(zuvka_bench_feedback_run
    COMMAND zuvka_bench_feedback ${ZUVKA_RUNTIME_DIR}/zuvkadata.csv
    DEPENDS zuvka_bench_feedback zuvka_assets
    USES_TERMINAL)

# The style's pixmap cache over a thousand window openings.
add_executable(zuvka_bench_pixmapcache pixmapcache_bench.cpp)
target_link_libraries(zuvka_bench_pixmapcache PRIVATE zuvka_qt zuvka_program)

# The help viewer on pages Qt once took minutes over and pages at its limits.
if(TARGET zuvka_help)
    add_executable(zuvka_bench_help help_bench.cpp)
    target_link_libraries(zuvka_bench_help PRIVATE zuvka_help)
    include(${PROJECT_SOURCE_DIR}/cmake/helpbombs.cmake)
    set(help_bench_files tables20 tables2000 word divs words pictures
        edge-deep edge-text edge-tables edge-words edge-word edge-cells edge-pictures)
    zuvka_help_bombs(${CMAKE_BINARY_DIR}/bench/help help_bench_chms ${help_bench_files})
    add_custom_target(zuvka_bench_help_files DEPENDS ${help_bench_chms})
    add_dependencies(zuvka_bench_help zuvka_bench_help_files)
endif()
