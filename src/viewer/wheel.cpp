#include <cstdint>
#include <limits>
#include <stdexcept>

#include "viewer/controls.hpp"

namespace pano {
namespace {

// 32-bit integer addition that fails like the run time's overflow instead of wrapping.
std::int32_t AddChecked(std::int32_t value, std::int32_t step) {
  const std::int64_t sum = std::int64_t{value} + step;
  if (sum < std::numeric_limits<std::int32_t>::min() ||
      sum > std::numeric_limits<std::int32_t>::max()) {
    throw std::overflow_error("Overflow");
  }
  return static_cast<std::int32_t>(sum);
}

}  // namespace

void scroll_move(const std::int32_t& wParam, ViewState& view, DrawingSequences& drawing) {
  // The wheel delta sits in the high word, so the sign of the whole wParam is its
  // sign whatever key-state flags the low word carries; one step per message.
  // The wheel leaves TourTick alone: the tour keeps counting through zooms.
  if (wParam < 0) {
    view.FieldOfView = AddChecked(view.FieldOfView, 4);
    if (view.FieldOfView > 120) view.FieldOfView = 120;
  } else {
    view.FieldOfView = AddChecked(view.FieldOfView, -4);
    if (view.FieldOfView < 60) view.FieldOfView = 60;
  }
  drawing.FullRedraw();
}

}  // namespace pano
