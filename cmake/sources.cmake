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
  src/forms/app.cpp
  src/forms/file_services.cpp
  src/forms/form.cpp
  src/forms/picture_box.cpp
  src/forms/win32_util.cpp
  src/render/gl_setup_win32.cpp
  src/viewer/form1.cpp
  src/viewer/wheel_hook.cpp
  src/viewer/cursor.cpp
  src/host/main.cpp
  src/host/preview.cpp
  src/host/settings.cpp
  src/host/registry.cpp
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
