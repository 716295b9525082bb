// The lighting presets of F3..F8 (virtual-key codes 114..119).
#pragma once

#include <cstdint>

namespace pano {

// Sets the OpenGL lighting state of one preset; draws nothing.
// Codes outside 114..119 change nothing.
void ApplyLightingPreset(std::int16_t keyCode);

}  // namespace pano
