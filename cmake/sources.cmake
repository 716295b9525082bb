# Source lists, one block per layer.

set(PANO_CORE_SOURCES
  src/support/rounding.cpp
  src/support/number_reading.cpp
  src/support/bmp.cpp
  src/support/bitmap_image.cpp
  src/support/temporary_files.cpp
  src/support/command_line.cpp
  src/render/initial_state.cpp
  src/render/sphere.cpp
  src/render/scene.cpp
  src/render/lighting.cpp
  src/render/texture.cpp
  src/support/picture.cpp
  src/support/startup_times.cpp
  src/viewer/keys.cpp
  src/viewer/tour.cpp
  src/viewer/mouse_look.cpp
  src/viewer/wheel.cpp
)

set(PANO_WIN_SOURCES
  src/forms/app_win32.cpp
  src/forms/file_services_win32.cpp
  src/forms/form_win32.cpp
  src/forms/picture_box_win32.cpp
  src/forms/util_win32.cpp
  src/forms/window_win32.cpp
  src/render/gl_setup_win32.cpp
  src/viewer/form1_win32.cpp
  src/viewer/wheel_hook_win32.cpp
  src/viewer/cursor_win32.cpp
  src/host/main_win32.cpp
  src/host/preview_win32.cpp
  src/host/settings_win32.cpp
  src/host/registry_win32.cpp
)

set(PANO_ASSET_FILES
  ${CMAKE_SOURCE_DIR}/assets/panorama_2048.jpg
  ${CMAKE_SOURCE_DIR}/assets/panorama_1024.jpg
  ${CMAKE_SOURCE_DIR}/assets/notice_medium.jpg
  ${CMAKE_SOURCE_DIR}/assets/notice_low.jpg
  ${CMAKE_SOURCE_DIR}/assets/help.jpg
  ${CMAKE_SOURCE_DIR}/assets/orvento.ico
  ${CMAKE_SOURCE_DIR}/assets/app.manifest
)
