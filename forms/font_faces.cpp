// SPDX-License-Identifier: MIT
#include "font_faces.h"

#include <algorithm>
#include <array>

namespace forms {
namespace {

using namespace std::string_view_literals;

// Order is preference, since chooseFace takes the first entry that is installed. A face's Chinese
// and Latin names both stand here because a system may list it under either.
constexpr std::array kSongFaces{"宋体"sv,
                                "SimSun"sv,
                                "新宋体"sv,
                                "NSimSun"sv,
                                "仿宋"sv,
                                "FangSong"sv,
                                "Noto Serif CJK SC"sv,
                                "Source Han Serif SC"sv,
                                "AR PL UMing CN"sv,
                                "AR PL SungtiL GB"sv};
constexpr std::array kHeiFaces{"黑体"sv,
                               "SimHei"sv,
                               "微软雅黑"sv,
                               "Microsoft YaHei"sv,
                               "等线"sv,
                               "DengXian"sv,
                               "Noto Sans CJK SC"sv,
                               "Source Han Sans SC"sv,
                               "WenQuanYi Zen Hei"sv,
                               "WenQuanYi Micro Hei"sv};

// Matched as case-sensitive substrings, so "Song" does not match "song"; earlier words win over
// later ones.
constexpr std::array kSongWords{"宋"sv, "Song"sv, "Ming"sv, "Serif"sv};
constexpr std::array kHeiWords{"黑"sv, "Hei"sv, "Gothic"sv, "Sans"sv};

// Words in a face's name that say it is of the kind, by preference.
std::span<const std::string_view> kindWords(Face face) {
    if (face == Face::Song) {
        return kSongWords;
    }
    // Every value other than Face::Song ends up here, so a new Face would need its own branch.
    return kHeiWords;
}

}  // namespace

// The span views a constant array of static storage, so it stays valid after the call.
std::span<const std::string_view> preferredFaces(Face face) {
    if (face == Face::Song) {
        return kSongFaces;
    }
    return kHeiFaces;
}

std::string chooseFace(Face face, const std::function<bool(std::string_view name)>& isInstalled,
                       const std::function<std::vector<std::string>()>& chineseFaces) {
    const auto preferred = preferredFaces(face);
    // Asks about one name at a time and stops at the first hit, so chineseFaces is not called when
    // a preferred face is installed.
    if (const auto name = std::find_if(preferred.begin(), preferred.end(), isInstalled);
        name != preferred.end()) {
        return std::string(*name);
    }
    const std::vector<std::string> installed = chineseFaces();
    // Words are the outer loop, so word order outranks the order of the installed list: for Song,
    // given "A Serif" then "B Song", the result is "B Song".
    for (const std::string_view word : kindWords(face)) {
        const auto found = std::find_if(
            installed.begin(), installed.end(),
            [word](const std::string& name) { return name.find(word) != std::string::npos; });
        if (found != installed.end()) {
            return *found;
        }
    }
    // Empty when no name contains any of the words, or chineseFaces returned none.
    return {};
}

}  // namespace forms
