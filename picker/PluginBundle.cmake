# SPDX-License-Identifier: GPL-3.0-or-later
# The plug-in library inside its bundle folder, as color panels find it:
#   TintwellApplicationPicker.colorPicker/Contents/Linux/libTintwellApplicationPicker.so
#   TintwellApplicationPicker.colorPicker/Contents/Resources/Icon.png
# The application installs this folder into the user's color-picker folder and keeps the
# library copy at Contents/Resources/Palettes.twpdb there.

set(TINTWELL_PICKER_BUNDLE_NAME TintwellApplicationPicker.colorPicker)
set(TINTWELL_PICKER_BUNDLE ${CMAKE_CURRENT_BINARY_DIR}/${TINTWELL_PICKER_BUNDLE_NAME}
    CACHE INTERNAL "The color-picker bundle folder of the build")

add_library(TintwellApplicationPicker MODULE
    plugin/NoticePane.cpp
    plugin/PickerPane.cpp
    plugin/QtApplicationPicker.cpp
    plugin/TintwellPickerPlugin.cpp)
set_target_properties(TintwellApplicationPicker PROPERTIES
    AUTOMOC ON
    LIBRARY_OUTPUT_DIRECTORY ${TINTWELL_PICKER_BUNDLE}/Contents/Linux)
target_include_directories(TintwellApplicationPicker PRIVATE ${PROJECT_SOURCE_DIR})
target_link_libraries(TintwellApplicationPicker PRIVATE tintwell_picker_core tintwell_widgets
    Qt6::Widgets ${CMAKE_DL_LIBS})
# The plug-in runs inside other programs: it exports nothing but its plug-in entry points, so
# that its own copies of the core never clash with a host's.
target_link_options(TintwellApplicationPicker PRIVATE -Wl,--exclude-libs,ALL -Wl,--no-undefined)
tintwell_warnings(TintwellApplicationPicker)

add_custom_command(TARGET TintwellApplicationPicker POST_BUILD
    COMMAND ${CMAKE_COMMAND} -E make_directory ${TINTWELL_PICKER_BUNDLE}/Contents/Resources
    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${CMAKE_CURRENT_SOURCE_DIR}/resources/Icon.png
            ${TINTWELL_PICKER_BUNDLE}/Contents/Resources/Icon.png
    VERBATIM)

include(GNUInstallDirs)
set(picker_install_bundle
    ${CMAKE_INSTALL_DATADIR}/tintwell/ColorPickers/${TINTWELL_PICKER_BUNDLE_NAME})
install(TARGETS TintwellApplicationPicker
    LIBRARY DESTINATION ${picker_install_bundle}/Contents/Linux)
install(FILES resources/Icon.png DESTINATION ${picker_install_bundle}/Contents/Resources)

# Building the application builds the bundle it installs.
if(TARGET tintwell)
    add_dependencies(tintwell TintwellApplicationPicker)
endif()
