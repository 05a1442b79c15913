#pragma once

#include <string>
#include <string_view>

namespace engine {

// Command-line options of this module, each followed by a value:
//   --platform android|ios|other   pose as that platform
//   --data-dir DIR                 keep the user's data in DIR
bool isPlatformOption(std::string_view option);
// False, with `error` naming the option and the value, when the value is not valid.
bool applyPlatformOption(std::string_view option, std::string_view value, std::string& error);

}  // namespace engine
