# The program's files beside it in the build folder (assets/, with the font copied from Debian's
# fonts-dejavu-core), and where `cmake --install` puts them: bin/shiftstack and bin/shiftstack-play find
# ../share/shiftstack/assets.
set(SHIFTSTACK_FONT /usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf CACHE FILEPATH "The font copied next to the program")
if(NOT EXISTS ${SHIFTSTACK_FONT})
  message(FATAL_ERROR "${SHIFTSTACK_FONT} is missing: install fonts-dejavu-core (scripts/install-deps.sh)")
endif()
set(build_assets ${CMAKE_BINARY_DIR}/assets)
add_custom_target(shiftstack_assets ALL
  COMMAND ${CMAKE_COMMAND} -E copy_directory ${CMAKE_SOURCE_DIR}/assets ${build_assets}
  COMMAND ${CMAKE_COMMAND} -E copy_if_different ${SHIFTSTACK_FONT} ${build_assets}/fonts/DejaVuSans-Bold.ttf
  COMMENT "Copying the assets and the font next to the program"
  VERBATIM)
add_dependencies(shiftstack shiftstack_assets)

include(GNUInstallDirs)
install(TARGETS shiftstack shiftstack_play RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY ${build_assets}/ DESTINATION ${CMAKE_INSTALL_DATADIR}/shiftstack/assets)
install(FILES ${CMAKE_SOURCE_DIR}/app/desktop/shiftstack.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CMAKE_SOURCE_DIR}/app/desktop/shiftstack.svg
  DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
