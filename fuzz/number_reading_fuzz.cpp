// Fuzz target: number reading, half-to-even rounding and the host's command
// line. Every check is a property that must hold for any input.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

#include "fuzz_check.hpp"
#include "support/command_line.hpp"
#include "support/number_reading.hpp"
#include "support/rounding.hpp"

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

bool SameNumber(double a, double b) { return a == b || (std::isnan(a) && std::isnan(b)); }

// Rounding a double: a whole number at most half away, halves to the even side, and
// the 32- and 16-bit conversions empty exactly when the rounded value leaves their range.
void CheckRounding(double value) {
  const std::optional<std::int32_t> i32 = pano::ToInt32(value);
  const std::optional<std::int16_t> i16 = pano::ToInt16(value);
  if (std::isnan(value)) {
    FUZZ_CHECK(!i32 && !i16);
    return;
  }
  const double r = pano::RoundHalfEven(value);
  if (std::isinf(value)) {
    FUZZ_CHECK(r == value);
  } else {
    FUZZ_CHECK(std::floor(r) == r);
    const double away = std::fabs(value - r);
    FUZZ_CHECK(away <= 0.5);
    if (away == 0.5) FUZZ_CHECK(std::fmod(r, 2.0) == 0.0);
  }
  // -2^31 - 0.5 rounds to the even -2^31 and fits; 2^31 - 0.5 rounds to 2^31 and does not.
  const bool fits32 = value >= -2147483648.5 && value < 2147483647.5;
  FUZZ_CHECK(i32.has_value() == fits32);
  if (i32) FUZZ_CHECK(static_cast<double>(*i32) == r);
  const bool fits16 = value >= -32768.5 && value < 32767.5;
  FUZZ_CHECK(i16.has_value() == fits16);
  if (i16) FUZZ_CHECK(static_cast<double>(*i16) == r);
}

int HexDigit(char c) {
  if (IsDigit(c)) return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// "&H" and "&O": a whole number in 32 bits, or +infinity beyond them.
void CheckRadix(const std::string& stripped, double value) {
  const char kind = stripped[1];
  const int radix = (kind == 'H' || kind == 'h') ? 16 : (kind == 'O' || kind == 'o') ? 8 : 0;
  if (radix == 0) {
    FUZZ_CHECK(value == 0.0);
    return;
  }
  std::uint64_t digits = 0;
  std::size_t count = 0;
  bool beyond32 = false;
  for (std::size_t i = 2; i < stripped.size(); ++i) {
    const int d = HexDigit(stripped[i]);
    if (d < 0 || d >= radix) break;
    ++count;
    digits = digits * static_cast<unsigned>(radix) + static_cast<unsigned>(d);
    if (digits > 0xFFFFFFFFull) {
      beyond32 = true;
      break;
    }
  }
  if (beyond32) {
    FUZZ_CHECK(std::isinf(value) && value > 0);
    return;
  }
  FUZZ_CHECK(std::floor(value) == value);
  FUZZ_CHECK(value >= -2147483648.0 && value <= 2147483647.0);
  // Positive 16-bit values read as themselves whichever width holds them.
  if (digits <= 0x7FFF) FUZZ_CHECK(value == static_cast<double>(digits));
  if (radix == 16 && count <= 4) {
    FUZZ_CHECK(value == static_cast<std::int16_t>(static_cast<std::uint16_t>(digits)));
  } else if (radix == 16) {
    FUZZ_CHECK(value == static_cast<std::int32_t>(static_cast<std::uint32_t>(digits)));
  }
}

void CheckNumberText(std::string_view text) {
  const double value = pano::ReadNumber(text);
  FUZZ_CHECK(!std::isnan(value));
  CheckRounding(value);

  std::string stripped;
  for (char c : text) {
    if (!IsBlank(c)) stripped.push_back(c);
  }
  // Blanks are skipped wherever they stand, so taking them out changes nothing.
  FUZZ_CHECK(SameNumber(pano::ReadNumber(stripped), value));
  if (stripped.empty()) {
    FUZZ_CHECK(value == 0.0);
    return;
  }

  if (stripped[0] == '&') {
    if (stripped.size() >= 2) {
      CheckRadix(stripped, value);
    } else {
      FUZZ_CHECK(value == 0.0);
    }
    return;
  }

  // An unsigned number read with a sign in front is itself or its negation.
  if (IsDigit(stripped[0]) || stripped[0] == '.') {
    FUZZ_CHECK(SameNumber(pano::ReadNumber("-" + std::string(text)), -value));
    FUZZ_CHECK(SameNumber(pano::ReadNumber("+" + std::string(text)), value));
  }

  // A short run of digits that nothing continues is exactly that whole number.
  std::size_t i = stripped[0] == '-' || stripped[0] == '+' ? 1 : 0;
  const std::size_t first = i;
  double whole = 0;
  while (i < stripped.size() && IsDigit(stripped[i]) && i - first < 15) {
    whole = whole * 10 + (stripped[i] - '0');
    ++i;
  }
  const bool ends = i == stripped.size() ||
                    std::string_view(".eEdD0123456789").find(stripped[i]) == std::string_view::npos;
  if (i > first && ends) FUZZ_CHECK(value == (stripped[0] == '-' ? -whole : whole));
  // Text that starts with no sign, digit or point has no number.
  if (i == first && stripped[0] != '.' && stripped[0] != '-' && stripped[0] != '+') {
    FUZZ_CHECK(value == 0.0);
  }
}

void CheckCommandLine(std::u16string_view line) {
  // The mode is the first two characters, upper-cased; an empty line is "/S".
  const pano::SaverMode mode = pano::ParseMode(line);
  FUZZ_CHECK(mode == pano::ParseMode(line.substr(0, 2)));
  pano::SaverMode expected = pano::SaverMode::None;
  if (line.empty()) {
    expected = pano::SaverMode::FullScreen;
  } else if (line.size() >= 2 && line[0] == u'/') {
    const pano::SaverMode modes[] = {pano::SaverMode::Settings, pano::SaverMode::FullScreen,
                                     pano::SaverMode::Preview, pano::SaverMode::Password};
    const std::size_t at = std::u16string_view(u"cspaCSPA").find(line[1]);
    if (at != std::u16string_view::npos) expected = modes[at % 4];
  }
  FUZZ_CHECK(mode == expected);
  const std::u16string modeSwitch = pano::ModeSwitch(line);
  FUZZ_CHECK(modeSwitch.size() == (line.empty() ? 2u : std::min<std::size_t>(line.size(), 2)));

  // The handle is the number after the switch; letters beyond ASCII only stop it,
  // whatever their low byte looks like.
  const std::optional<std::int32_t> handle = pano::ReadWindowHandle(line);
  if (line.size() <= 2) {
    FUZZ_CHECK(handle == 0);
  } else {
    std::u16string other = u"/p";
    other.append(line.substr(2));
    FUZZ_CHECK(pano::ReadWindowHandle(other) == handle);
    std::string ascii;
    for (char16_t c : line.substr(2)) ascii.push_back(c < 0x80 ? static_cast<char>(c) : '#');
    FUZZ_CHECK(handle == pano::ToInt32(pano::ReadNumber(ascii)));
  }

  // The arguments are the tail of the same text.
  const std::u16string_view args = pano::ArgumentsOf(line);
  FUZZ_CHECK(args.size() <= line.size());
  FUZZ_CHECK(args.empty() || args.data() + args.size() == line.data() + line.size());
  FUZZ_CHECK(line.substr(line.size() - args.size()) == args);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  CheckNumberText(text);

  // Any eight bytes are a double worth rounding, NaN payloads and halves included.
  if (size >= sizeof(double)) {
    double raw;
    std::memcpy(&raw, data, sizeof raw);
    CheckRounding(raw);
  }

  // The command line as UTF-16, two bytes a character (low byte first), and the
  // same bytes widened one by one, which keeps ASCII numbers readable.
  std::u16string pairs;
  for (std::size_t k = 0; k + 1 < size; k += 2) {
    pairs.push_back(static_cast<char16_t>(data[k] | (data[k + 1] << 8)));
  }
  std::u16string widened;
  for (std::size_t k = 0; k < size; ++k) widened.push_back(data[k]);
  CheckCommandLine(pairs);
  CheckCommandLine(widened);
  return 0;
}
