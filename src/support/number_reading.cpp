/*
 * Reads numbers as the run time's Val does. ReadNumber drops blanks, sends "&H" and "&O" texts to
 * ReadRadix, and otherwise copies the longest numeric prefix into a form that strtod parses.
 */
#include "support/number_reading.hpp"

#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <string>

namespace pano {
namespace {

bool IsSkipped(char c) { return c == ' ' || c == '\t' || c == '\n'; }

double ReadRadix(const std::string& digits, std::size_t pos, unsigned radix) {
  std::uint64_t value = 0;
  std::size_t count = 0;
  for (; pos < digits.size(); ++pos) {
    const char c = static_cast<char>(std::tolower(static_cast<unsigned char>(digits[pos])));
    unsigned digit;
    if (c >= '0' && c <= '9') {
      digit = static_cast<unsigned>(c - '0');
    } else if (c >= 'a' && c <= 'f') {
      digit = static_cast<unsigned>(c - 'a' + 10);
    } else {
      break;
    }
    if (digit >= radix) break;
    value = value * radix + digit;
    // Stopping just past 32 bits keeps value far from 64-bit overflow; ToInt32 turns the infinity
    // into an empty result.
    if (value > 0xFFFFFFFFull) return std::numeric_limits<double>::infinity();
    ++count;
  }
  // Short literals are 16-bit, longer ones 32-bit, both two's complement.
  if (value <= 0xFFFFull &&
      ((radix == 16 && count <= 4) || (radix == 8 && value <= 0xFFFFull && count <= 6))) {
    // Example: "&HFFFF" has four digits, so 65535 becomes -1; "&H0FFFF" has five and stays 65535
    // as a 32-bit value.
    return static_cast<double>(static_cast<std::int16_t>(static_cast<std::uint16_t>(value)));
  }
  return static_cast<double>(static_cast<std::int32_t>(static_cast<std::uint32_t>(value)));
}

}  // namespace

double ReadNumber(std::string_view text) {
  std::string s;
  s.reserve(text.size());
  for (char c : text) {
    if (!IsSkipped(c)) s.push_back(c);
  }

  if (s.size() >= 2 && s[0] == '&') {
    const char kind = static_cast<char>(std::toupper(static_cast<unsigned char>(s[1])));
    if (kind == 'H') return ReadRadix(s, 2, 16);
    if (kind == 'O') return ReadRadix(s, 2, 8);
    // An ampersand followed by any other letter reads as 0.
    return 0.0;
  }

  // Collect the longest prefix that forms a number, in a canonical form.
  std::string number;
  std::size_t i = 0;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) number.push_back(s[i++]);
  bool digits = false;
  while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i]))) {
    number.push_back(s[i++]);
    digits = true;
  }
  if (i < s.size() && s[i] == '.') {
    number.push_back(s[i++]);
    while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i]))) {
      number.push_back(s[i++]);
      digits = true;
    }
  }
  if (!digits) return 0.0;
  // D is taken as an exponent mark like E and is rewritten as e, which strtod understands.
  if (i < s.size() && (s[i] == 'e' || s[i] == 'E' || s[i] == 'd' || s[i] == 'D')) {
    std::string exponent = "e";
    std::size_t j = i + 1;
    if (j < s.size() && (s[j] == '+' || s[j] == '-')) exponent.push_back(s[j++]);
    bool expDigits = false;
    while (j < s.size() && std::isdigit(static_cast<unsigned char>(s[j]))) {
      exponent.push_back(s[j++]);
      expDigits = true;
    }
    // An exponent mark without digits, as in "12E", is dropped, and 12 is read.
    if (expDigits) number += exponent;
  }
  return std::strtod(number.c_str(), nullptr);
}

}  // namespace pano
