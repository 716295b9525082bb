// Reading a number from text the way the forms run time's Val does.
#pragma once

#include <string_view>

namespace pano {

// Blanks, tabs and line feeds are skipped wherever they stand. An optional
// sign, digits, one decimal point and an exponent (E or D) make the number;
// reading stops at the first character that cannot continue it. "&H" and
// "&O" read a hexadecimal or octal whole number (four digits or fewer as a
// signed 16-bit value, more as a signed 32-bit value). Text without a number
// gives 0. A hexadecimal or octal value beyond 32 bits gives +infinity, which
// every caller treats as an overflow.
double ReadNumber(std::string_view text);

}  // namespace pano
