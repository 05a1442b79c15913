#pragma once

#include <string>
#include <vector>

namespace engine {

// Validates scene (.scene), prefab (.prefab), data (.asset) and animation clip (.anim) files without running
// them: each is built in a scratch runtime that never goes live. One line per problem, as "FILE:LINE:
// OBJECT-PATH: what is wrong"; empty when every file is fine.
std::vector<std::string> checkContentFiles(const std::vector<std::string>& files);

}  // namespace engine
