# Installing like a desktop game: the binary in bin/, the content in share/hookling, a desktop entry,
# icons of every usual size drawn by the game itself, AppStream metadata, a man page made from
# --help, and a Debian package of all of it (cpack, or scripts/package.sh).
include(GNUInstallDirs)

set(HOOKLING_APP_ID "org.hookling.Hookling" CACHE STRING "AppStream component id (reverse DNS)")
set(HOOKLING_HOMEPAGE "https://hookling.org" CACHE STRING
    "Home page named in the AppStream metadata; its screenshots/ folder serves the pictures scripts/package.sh makes")

install(TARGETS hookling RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# The game looks for its content in ../share/hookling beside its own folder (engine/data/Content.cpp).
install(DIRECTORY ${CMAKE_SOURCE_DIR}/content/ DESTINATION ${CMAKE_INSTALL_DATADIR}/hookling)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/hookling.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)

configure_file(${CMAKE_SOURCE_DIR}/packaging/hookling.metainfo.xml.in
               ${CMAKE_BINARY_DIR}/packaging/${HOOKLING_APP_ID}.metainfo.xml @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/packaging/${HOOKLING_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

# Icons: `hookling icon` paints each size from the game's own shapes, so small sizes stay crisp.
set(HOOKLING_ICON_SIZES 16 22 24 32 48 64 128 256 512)
set(icon_files)
foreach(size ${HOOKLING_ICON_SIZES})
  set(dir ${CMAKE_BINARY_DIR}/packaging/icons/hicolor/${size}x${size}/apps)
  add_custom_command(OUTPUT ${dir}/hookling.png
    COMMAND ${CMAKE_COMMAND} -E make_directory ${dir}
    COMMAND $<TARGET_FILE:hookling> icon ${dir}/hookling.png --size ${size}
    DEPENDS hookling ${CMAKE_SOURCE_DIR}/content/render/palettes.json
    COMMENT "Painting the ${size}x${size} icon" VERBATIM)
  list(APPEND icon_files ${dir}/hookling.png)
endforeach()

# The man page: help2man (Debian package help2man) reads --help and --version.
find_program(HELP2MAN help2man)
set(man_page ${CMAKE_BINARY_DIR}/packaging/hookling.6)
if(HELP2MAN)
  add_custom_command(OUTPUT ${man_page}
    COMMAND ${HELP2MAN} --no-info --section 6 --name "fire the hook, swing on the rope, reach the candy"
            --include ${CMAKE_SOURCE_DIR}/packaging/hookling.h2m --output ${man_page} $<TARGET_FILE:hookling>
    DEPENDS hookling ${CMAKE_SOURCE_DIR}/packaging/hookling.h2m COMMENT "Writing the man page from --help" VERBATIM)
  add_custom_target(hookling_desktop_files ALL DEPENDS ${icon_files} ${man_page})
  install(FILES ${man_page} DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
else()
  message(STATUS "help2man not found: no man page (scripts/setup.sh installs it)")
  add_custom_target(hookling_desktop_files ALL DEPENDS ${icon_files})
endif()
install(DIRECTORY ${CMAKE_BINARY_DIR}/packaging/icons/ DESTINATION ${CMAKE_INSTALL_DATADIR}/icons)

# The Debian package. Library dependencies come from dpkg-shlibdeps; the soundfont and the fonts
# are data files the game opens by path.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME hookling)
set(CPACK_PACKAGE_VENDOR "Hookling developers")
set(CPACK_PACKAGE_CONTACT "Hookling developers <games@hookling.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "physics puzzle game: swing on your hook to reach the candy")
set(CPACK_PACKAGE_DESCRIPTION "Hookling is a 2D physics puzzle game. Touch or click to fire the
character's hook, swing on the rope and reach the candy, through an ordinary series of levels mixed
with Christmas and Halloween levels.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "timgm6mb-soundfont, fonts-dejavu-core")
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${HOOKLING_HOMEPAGE})
set(CPACK_STRIP_FILES ON)
include(CPack)
