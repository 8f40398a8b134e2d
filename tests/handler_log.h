// SPDX-License-Identifier: MIT
// A form that writes down each handler its window's controls run, before running it: a click
// as "Command4.Click", an element's focus-out as "Text2_1.LostFocus". A suite wraps the form
// it made in one before handing it to the window, so that it sees which of the window's
// handlers ran and in what order, whatever toolkit stands beneath.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "forms_runtime.h"

namespace behaviour {

// `log` outlives the form returned.
std::unique_ptr<forms::Form> logHandlers(std::unique_ptr<forms::Form> form,
                                         std::vector<std::string>& log);

}  // namespace behaviour
