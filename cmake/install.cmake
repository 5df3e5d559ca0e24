# What `cmake --install BUILD --prefix PREFIX` puts where, so that both programs run from PREFIX
# alone:
#   <libdir>/vrel/          the executable and what it loads from beside itself: the regular-
#                           expression, script-engine and printer modules, the editor's icon strip,
#                           and the mark that makes an installed copy keep each user's editor
#                           settings in their own configuration folder
#   bin/vrel, bin/tovara    the names people start it by (links to the executable), and vrelpack
#   <datadir>/applications, <datadir>/icons/hicolor   the editor's desktop entry and icon
#   <datadir>/vrel/demo     the demo game, as built and never played
include(GNUInstallDirs)
set(vrel_program_dir ${CMAKE_INSTALL_LIBDIR}/vrel)
install(TARGETS vrel RUNTIME DESTINATION ${vrel_program_dir})
install(TARGETS tovara_regexp tovara_script vrel_printer LIBRARY DESTINATION ${vrel_program_dir})
# The mark's name is the one the settings file's place looks for (CShareData::kInstalledMark).
install(FILES ${PROJECT_BINARY_DIR}/app/my_icons.bmp ${PROJECT_SOURCE_DIR}/app/install/installed
        DESTINATION ${vrel_program_dir})
file(RELATIVE_PATH vrel_from_bin /${CMAKE_INSTALL_BINDIR} /${vrel_program_dir}/vrel)
install(CODE "
  set(bin \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}\")
  file(MAKE_DIRECTORY \"\${bin}\")
  message(STATUS \"Installing: \${bin}/vrel -> ${vrel_from_bin}, \${bin}/tovara -> vrel\")
  file(CREATE_LINK \"${vrel_from_bin}\" \"\${bin}/vrel\" SYMBOLIC)
  file(CREATE_LINK vrel \"\${bin}/tovara\" SYMBOLIC)
  list(APPEND CMAKE_INSTALL_MANIFEST_FILES \"\${bin}/vrel\" \"\${bin}/tovara\")")
if(TARGET vrelpack)
  install(TARGETS vrelpack RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
endif()

install(FILES ${PROJECT_SOURCE_DIR}/app/install/tovara.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(DIRECTORY ${VREL_DESKTOP_ICONS}/ DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor)

# The demo: its pictures, sounds and films as built, and its texts as converted before any play
# (./run plays in the built folder, which then holds that player's saves and settings).
if(VREL_DATA_BUILD)
  set(vrel_demo_build ${VREL_DATA_BUILD})
else()
  set(vrel_demo_build ${PROJECT_BINARY_DIR})
endif()
install(DIRECTORY ${vrel_demo_build}/demo-game/ DESTINATION ${CMAKE_INSTALL_DATADIR}/vrel/demo
        PATTERN ".*" EXCLUDE PATTERN "savedata" EXCLUDE PATTERN "*.mfl" EXCLUDE PATTERN "*.ini" EXCLUDE
        PATTERN "*.xml" EXCLUDE PATTERN "*.txt" EXCLUDE)
install(DIRECTORY ${vrel_demo_build}/demo-texts/ DESTINATION ${CMAKE_INSTALL_DATADIR}/vrel/demo)
