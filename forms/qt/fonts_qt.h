// SPDX-License-Identifier: MIT
// The Qt font for a layout's font, in the family that stands for its face on this machine,
// chosen as every toolkit chooses it (font_faces.h).
#pragma once

#include <QFont>

#include "forms_runtime.h"

namespace forms::qt {

QFont font(const FontSpec& wanted);

}  // namespace forms::qt
