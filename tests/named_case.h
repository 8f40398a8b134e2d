// SPDX-License-Identifier: MIT
// Rows of the parameterised tables carry a name: it names the generated test and is all that
// gets printed of the row, so a failure reads "Counts/HalfUp" rather than a byte dump.
#pragma once

#include <gtest/gtest.h>

#include <concepts>
#include <ostream>
#include <string>

namespace ws {

// The base puts this namespace among the rows' associated ones, so that GoogleTest's printer
// finds PrintTo below.
struct NamedCase {
    const char* name;
};

template <typename Row>
concept NamedRow = std::derived_from<Row, NamedCase>;

template <NamedRow Row>
void PrintTo(const Row& row, std::ostream* os) {
    *os << row.name;
}

struct RowName {
    template <NamedRow Row>
    std::string operator()(const testing::TestParamInfo<Row>& info) const {
        return info.param.name;
    }
};

}  // namespace ws
