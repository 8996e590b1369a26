# Packaging tests. Included from packaging/CMakeLists.txt, which the top level
# adds last, so every target is known here.
find_package(Python3 3.9 REQUIRED COMPONENTS Interpreter)
set(here ${CMAKE_CURRENT_LIST_DIR})

find_program(ZUVKA_DESKTOP_FILE_VALIDATE desktop-file-validate)
find_program(ZUVKA_APPSTREAMCLI appstreamcli)
if(NOT ZUVKA_DESKTOP_FILE_VALIDATE)
    set(ZUVKA_DESKTOP_FILE_VALIDATE desktop-file-validate)
endif()
if(NOT ZUVKA_APPSTREAMCLI)
    set(ZUVKA_APPSTREAMCLI appstreamcli)
endif()

add_test(NAME packaging_desktop_entry
    COMMAND ${Python3_EXECUTABLE} ${here}/validate.py
        ${ZUVKA_DESKTOP_FILE_VALIDATE} ${CMAKE_BINARY_DIR}/packaging/zuvka.desktop)
# The project has no homepage to name yet; AppStream 1.0 (Debian 13) warns.
add_test(NAME packaging_metainfo
    COMMAND ${Python3_EXECUTABLE} ${here}/validate.py --allow url-homepage-missing
        ${ZUVKA_APPSTREAMCLI} validate --no-net
        ${CMAKE_BINARY_DIR}/packaging/${ZUVKA_APPSTREAM_ID}.metainfo.xml)

# The manual pages as man shows them at 80 columns: no troff warning, no line
# too wide, no stray space in their Japanese.
foreach(page packaging/zuvka.1 check/zuvka-check.1)
    get_filename_component(command ${page} NAME_WE)
    add_test(NAME packaging_manpage_${command}
        COMMAND ${Python3_EXECUTABLE} ${here}/manpage_check.py ${PROJECT_SOURCE_DIR}/${page})
    set_tests_properties(packaging_manpage_${command} PROPERTIES
        LABELS packaging SKIP_RETURN_CODE 77)
endforeach()

# What the install tree must hold besides what every build installs.
set(expect)
if(TARGET zuvka)
    list(APPEND expect --expect-program)
endif()
if(TARGET zuvka_helpfile)
    list(APPEND expect --expect-help)
endif()
add_test(NAME packaging_install
    COMMAND ${Python3_EXECUTABLE} ${here}/check_install.py
        --build ${CMAKE_BINARY_DIR} --cmake ${CMAKE_COMMAND}
        --prefix ${CMAKE_INSTALL_PREFIX} --appdir ${ZUVKA_INSTALL_DATADIR}
        --bindir ${CMAKE_INSTALL_BINDIR} --datadir ${CMAKE_INSTALL_DATADIR}
        --appstream-id ${ZUVKA_APPSTREAM_ID} ${expect})
set_tests_properties(packaging_desktop_entry packaging_metainfo packaging_install
    PROPERTIES LABELS packaging TIMEOUT 120)

# Builds the .deb, installs it into the running system, starts the program from
# its launcher under a private X server and removes the package again. Needs
# root; skipped otherwise. Not for sanitized builds: nobody packages those, and
# the leak checker would judge the program's exit.
if(TARGET zuvka AND NOT ZUVKA_SANITIZED)
    # The package installs under /usr whatever the build's own prefix.
    if(IS_ABSOLUTE ${ZUVKA_INSTALL_DATADIR})
        set(package_appdir ${ZUVKA_INSTALL_DATADIR})
    else()
        set(package_appdir /usr/${ZUVKA_INSTALL_DATADIR})
    endif()
    add_test(NAME packaging_deb_e2e
        COMMAND ${Python3_EXECUTABLE} ${here}/deb_e2e.py
            --build ${CMAKE_BINARY_DIR} --cpack ${CMAKE_CPACK_COMMAND}
            --version ${PROJECT_VERSION}
            --appdir ${package_appdir}
            --screenshot ${CMAKE_BINARY_DIR}/tests/packaging/deb-e2e-main.png)
    set_tests_properties(packaging_deb_e2e PROPERTIES
        LABELS "e2e;packaging" TIMEOUT 900 SKIP_RETURN_CODE 77
        RESOURCE_LOCK zuvka_system_package)
endif()
