// The one way the program passes over a failing step on purpose.
#pragma once

#include <exception>
#include <utility>

namespace pano {

// Runs one step whose failure is passed over: a run-time error it raises,
// also for want of memory, is dropped and the caller goes on with its next
// step. Nothing is reported.
template <class Step>
void PassOver(Step&& step) {
  try {
    std::forward<Step>(step)();
  } catch (const std::exception&) {
  }
}

}  // namespace pano
