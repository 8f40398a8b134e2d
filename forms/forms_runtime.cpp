// SPDX-License-Identifier: MIT
#include "forms_runtime.h"

#include <cstdint>

namespace forms {

std::string elementName(const char* name, std::size_t index) {
    return std::string(name) + '_' + std::to_string(index);
}

std::optional<std::size_t> elementIndex(const char* name, std::string_view element) {
    const std::string_view array(name);
    if (element.size() < array.size() + 2 || !element.starts_with(array) ||
        element[array.size()] != '_') {
        return std::nullopt;
    }
    const std::string_view digits = element.substr(array.size() + 1);
    if (digits.size() > 1 && digits.front() == '0') {
        return std::nullopt;  // elementName() writes no leading zero
    }
    std::size_t index = 0;
    for (const char digit : digits) {
        if (digit < '0' || digit > '9' || index > (SIZE_MAX - 9) / 10) {
            return std::nullopt;
        }
        index = index * 10 + static_cast<std::size_t>(digit - '0');
    }
    return index;
}

std::string elementAccessibleName(const char* pattern, std::size_t index) {
    std::string name(pattern);
    if (const std::size_t at = name.find("{}"); at != std::string::npos) {
        name.replace(at, 2, std::to_string(index + 1));
    }
    return name;
}

}  // namespace forms
