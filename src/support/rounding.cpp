/*
 * Rounds to whole numbers with ties going to the even neighbour, then narrows to 32- or 16-bit
 * integers, giving an empty optional or throwing overflow_error when the result is out of range.
 */
#include "support/rounding.hpp"

#include <cmath>
#include <stdexcept>

namespace pano {

double RoundHalfEven(double value) {
  // nearbyint follows the current rounding mode, which is to-nearest-even
  // unless someone changed it; do not depend on that.
  const double floor = std::floor(value);
  const double diff = value - floor;
  if (diff > 0.5) return floor + 1.0;
  if (diff < 0.5) return floor;
  // Exact halves take the even neighbour: 2.5 has floor 2, which is even, so it gives 2; 3.5 has
  // floor 3, so it gives 4.
  return std::fmod(floor, 2.0) == 0.0 ? floor : floor + 1.0;
}

std::optional<std::int32_t> ToInt32(double value) {
  if (std::isnan(value)) return std::nullopt;
  const double r = RoundHalfEven(value);
  // The range is checked on the double before the cast, because casting an out-of-range double to
  // int32 is undefined.
  if (r < -2147483648.0 || r > 2147483647.0) return std::nullopt;
  return static_cast<std::int32_t>(r);
}

std::int32_t ToInt32Checked(double value) {
  const std::optional<std::int32_t> rounded = ToInt32(value);
  if (!rounded) throw std::overflow_error("Overflow");
  return *rounded;
}

std::optional<std::int16_t> ToInt16(double value) {
  if (std::isnan(value)) return std::nullopt;
  const double r = RoundHalfEven(value);
  if (r < -32768.0 || r > 32767.0) return std::nullopt;
  return static_cast<std::int16_t>(r);
}

std::int32_t AddChecked(std::int32_t value, std::int32_t step) {
  const std::int64_t sum = std::int64_t{value} + step;
  if (sum < INT32_MIN || sum > INT32_MAX) throw std::overflow_error("Overflow");
  return static_cast<std::int32_t>(sum);
}

}  // namespace pano
