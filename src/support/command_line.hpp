// The host's command line: the mode switch and the window handle after it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace pano {

enum class SaverMode { None, Settings, FullScreen, Preview, Password };

// The first two characters, upper-cased; an empty text gives "/S".
std::u16string ModeSwitch(std::u16string_view commandLine);

// "/C", "/S", "/P", "/A" in that order; anything else is None.
SaverMode ParseMode(std::u16string_view commandLine);

// The number after the first two characters, rounded half to even to a
// signed 32-bit value. Empty when it overflows that range.
std::optional<std::int32_t> ReadWindowHandle(std::u16string_view commandLine);

// The arguments after the program's name in a full Windows command line:
// the name (quoted or not) and one blank after it are taken off; the rest
// is left as it stands.
std::u16string_view ArgumentsOf(std::u16string_view fullCommandLine);

}  // namespace pano
