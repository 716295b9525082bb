// The start of every drawing: the camera the viewer's load sets, the
// orientation and scale the GL set-up sets, and the GL state it leaves.
// The viewer, the renderer's tests and the benchmarks all start from these.
#pragma once

#include "render/view_state.hpp"

namespace pano {

// The camera of the viewer's load: eye 18 units out on Z looking at the
// centre, a 100-degree field of view.
void SetInitialCamera(ViewState& view);

// The set-up's start values: ViewScale 0.6 when it is still 0, and the three
// rotations 0 degrees.
void SetInitialOrientation(ViewState& view);

// The GL state the set-up leaves on a fresh, current context: opaque black
// clear, depth cleared to 1, flat shading, depth test and 2-D texturing on.
// Everything else keeps OpenGL's initial values.
void SetInitialGlState();

}  // namespace pano
