// SPDX-License-Identifier: MIT
// The window's icon, shared by the program and the start-up benchmark: PNG renderings of
// weighted-score.svg made at build time and carried in the binary, so that Qt reads them with
// its own PNG reader and neither the SVG library nor an icon plugin is loaded at start-up.
#pragma once

#include <QIcon>

QIcon windowIcon();
