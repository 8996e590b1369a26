# zuvka_launch_files(PREFIX DATADIR OUTDIR)
# Writes the launchers OUTDIR/zuvka and OUTDIR/zuvka-check and the desktop
# entry OUTDIR/zuvka.desktop
# for a program installed under PREFIX with its own directory DATADIR
# (relative to PREFIX, or absolute). Used when configuring, for the tests, and
# again at install time, because a package is installed under a prefix of its
# own rather than the one the build was configured with.
set(_zuvka_launch_templates ${CMAKE_CURRENT_LIST_DIR})

function(zuvka_launch_files prefix datadir outdir)
    if(IS_ABSOLUTE "${datadir}")
        set(ZUVKA_APP_DIR "${datadir}")
    else()
        set(ZUVKA_APP_DIR "${prefix}/${datadir}")
    endif()
    cmake_path(NORMAL_PATH ZUVKA_APP_DIR)
    string(REGEX REPLACE "/$" "" ZUVKA_APP_DIR "${ZUVKA_APP_DIR}")
    # The launcher quotes the directory in single quotes.
    string(REPLACE "'" "'\\''" ZUVKA_APP_DIR_QUOTED "${ZUVKA_APP_DIR}")
    configure_file(${_zuvka_launch_templates}/zuvka.sh.in ${outdir}/zuvka @ONLY
        FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE
        GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
    configure_file(${_zuvka_launch_templates}/zuvka.desktop.in ${outdir}/zuvka.desktop @ONLY)
    configure_file(${_zuvka_launch_templates}/zuvka-check.sh.in ${outdir}/zuvka-check @ONLY
        FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE
        GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
endfunction()
