// SPDX-License-Identifier: MIT
#include "forms_runtime.h"

namespace forms {

std::string elementName(const char* name, std::size_t index) {
    // The index goes in unshifted, so element 0 ends in "_0".
    return std::string(name) + '_' + std::to_string(index);
}

std::string elementAccessibleName(const char* pattern, std::size_t index) {
    std::string name(pattern);
    // Only the first "{}" is replaced; a pattern without one comes back unchanged.
    if (const std::size_t at = name.find("{}"); at != std::string::npos) {
        name.replace(at, 2, std::to_string(index + 1));
    }
    return name;
}

}  // namespace forms
