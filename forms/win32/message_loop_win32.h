// SPDX-License-Identifier: MIT
// The Windows program's message loop, on its own so that the start-up benchmark's static form
// runs the same loop without linking the rest of the forms layer.
#pragma once

namespace forms::win32 {

// Gets and dispatches messages until the last form is closed; the exit code it was closed
// with.
int runMessageLoop();

}  // namespace forms::win32
