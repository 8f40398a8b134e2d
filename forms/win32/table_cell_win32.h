// SPDX-License-Identifier: MIT
// The native controls of the Win32 row table, which stand on the table's canvas
// (row_table_win32.h).
#pragma once

#include <cstddef>
#include <memory>

#include "forms_runtime.h"
#include "native_form.h"
#include "row_table_win32.h"

namespace forms::win32::detail {

class Win32Form;

// The control of column `column`, the `order`-th control added to the form, reporting to
// `events`.
std::unique_ptr<TableCell> makeTableCell(Win32Form& form, TableWindow& table,
                                         const ControlSpec& column, std::size_t order,
                                         const NativeEvents& events);

}  // namespace forms::win32::detail
