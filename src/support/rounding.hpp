// Rounding as the run time does it: to the nearest whole number, halves to even.
#pragma once

#include <cstdint>
#include <optional>

namespace pano {

// 12.5 -> 12, 13.5 -> 14, -2.5 -> -2.
double RoundHalfEven(double value);

// Rounded to a signed 32-bit integer; empty on overflow or NaN.
std::optional<std::int32_t> ToInt32(double value);

// Rounded to a signed 32-bit integer as storing a number in an integer
// variable does: throws std::overflow_error, like the run time's overflow,
// on overflow or NaN.
std::int32_t ToInt32Checked(double value);

// Rounded to a signed 16-bit integer; empty on overflow or NaN.
std::optional<std::int16_t> ToInt16(double value);

// 32-bit integer addition that throws std::overflow_error, like the run
// time's overflow, instead of wrapping.
std::int32_t AddChecked(std::int32_t value, std::int32_t step);

}  // namespace pano
