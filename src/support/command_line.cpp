/*
 * Splits the host's command line. The first two characters choose the mode, upper-cased so that
 * "/c" and "/C" match, and the text after them is read as a number for the window handle.
 * ArgumentsOf first takes the program's name off a full command line.
 */
#include "support/command_line.hpp"

#include "support/number_reading.hpp"
#include "support/rounding.hpp"

namespace pano {
namespace {

// Only ASCII a to z are changed; every other character, accented letters included, passes through
// unchanged.
char16_t Upper(char16_t c) {
  if (c >= u'a' && c <= u'z') return static_cast<char16_t>(c - u'a' + u'A');
  return c;
}

}  // namespace

std::u16string ModeSwitch(std::u16string_view commandLine) {
  std::u16string mode(commandLine.substr(0, 2));
  for (char16_t& c : mode) c = Upper(c);
  if (mode.empty()) mode = u"/S";
  return mode;
}

SaverMode ParseMode(std::u16string_view commandLine) {
  const std::u16string mode = ModeSwitch(commandLine);
  if (mode == u"/C") return SaverMode::Settings;
  if (mode == u"/S") return SaverMode::FullScreen;
  if (mode == u"/P") return SaverMode::Preview;
  if (mode == u"/A") return SaverMode::Password;
  return SaverMode::None;
}

std::optional<std::int32_t> ReadWindowHandle(std::u16string_view commandLine) {
  // A line of two characters or fewer has no number, so an empty text is read, and it gives 0.
  const std::u16string_view rest = commandLine.size() > 2 ? commandLine.substr(2) : u"";
  // Characters beyond ASCII cannot be part of a number; keep them as a stop.
  std::string narrow;
  narrow.reserve(rest.size());
  for (char16_t c : rest) narrow.push_back(c < 0x80 ? static_cast<char>(c) : '\x7f');
  return ToInt32(ReadNumber(narrow));
}

std::u16string_view ArgumentsOf(std::u16string_view full) {
  std::size_t i = 0;
  if (!full.empty() && full[0] == u'"') {
    const std::size_t close = full.find(u'"', 1);
    // An unclosed quote makes the whole text the name, which leaves no arguments.
    i = close == std::u16string_view::npos ? full.size() : close + 1;
  } else {
    while (i < full.size() && full[i] != u' ' && full[i] != u'\t') ++i;
  }
  if (i < full.size() && (full[i] == u' ' || full[i] == u'\t')) ++i;
  return full.substr(i);
}

}  // namespace pano
