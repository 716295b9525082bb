#include <cstdint>

#include "support/rounding.hpp"
#include "viewer/controls.hpp"

namespace pano {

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
