// SPDX-License-Identifier: MIT
// The installed faces that stand for the layout's two, Song ("宋体") and Hei ("黑体"), chosen
// the same way by every toolkit's layer, so that one machine shows the window in the same
// faces whichever toolkit draws it. Names are family names in UTF-8.
#pragma once

#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "forms_runtime.h"

namespace forms {

// By preference: the layout's face by its Chinese and its English name, the faces that come
// with Windows or Office in its place, each by both names, then those of free systems.
std::span<const std::string_view> preferredFaces(Face face);

// The first of the preferred faces that is installed; failing that, the first installed
// simplified-Chinese face whose name holds a word of the kind, by the words' preference; empty
// when there is none. `chineseFaces` is asked only then: where a toolkit can ask for one face
// by name, that is much quicker than listing them all.
std::string chooseFace(Face face, const std::function<bool(std::string_view name)>& isInstalled,
                       const std::function<std::vector<std::string>()>& chineseFaces);

}  // namespace forms
