# Cross-built for Windows: the Windows programs of the build (its own tools
# and the tests) run under Wine through wine-run.sh, which finds the DLLs of
# Qt, libmspack and the MinGW runtime where they were built or installed.
find_program(ZUVKA_WINE wine REQUIRED)

# The MinGW runtime that every program of the build links.
set(ZUVKA_MINGW_RUNTIME_DLLS "")
foreach(dll libstdc++-6.dll libgcc_s_seh-1.dll libwinpthread-1.dll)
    execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=${dll}
        OUTPUT_VARIABLE path OUTPUT_STRIP_TRAILING_WHITESPACE)
    if(NOT IS_ABSOLUTE "${path}" OR NOT EXISTS "${path}")
        message(FATAL_ERROR "The MinGW runtime ${dll} is not where ${CMAKE_CXX_COMPILER} says")
    endif()
    list(APPEND ZUVKA_MINGW_RUNTIME_DLLS ${path})
endforeach()

get_target_property(qtcore Qt6::Core IMPORTED_LOCATION_RELEASE)
get_filename_component(ZUVKA_QT_BIN_DIR ${qtcore} DIRECTORY)
set(dirs ${ZUVKA_QT_BIN_DIR})
foreach(dll IN LISTS ZUVKA_MINGW_RUNTIME_DLLS)
    get_filename_component(dir ${dll} DIRECTORY)
    list(APPEND dirs ${dir})
endforeach()
list(REMOVE_DUPLICATES dirs)
# Wine's PATH takes Windows paths; its drive Z: is the root.
set(ZUVKA_WINEPATH "")
foreach(dir IN LISTS dirs)
    string(REPLACE "/" "\\\\" dir "Z:${dir}")
    string(APPEND ZUVKA_WINEPATH "${dir};")
endforeach()
set(ZUVKA_WINEPREFIX ${CMAKE_BINARY_DIR}/wine)
configure_file(${CMAKE_CURRENT_LIST_DIR}/wine-run.sh.in ${CMAKE_BINARY_DIR}/wine-run.sh
    @ONLY FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
    WORLD_READ WORLD_EXECUTE)
set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_BINARY_DIR}/wine-run.sh)
