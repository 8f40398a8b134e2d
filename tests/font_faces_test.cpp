// SPDX-License-Identifier: MIT
// The faces that stand for the layout's Song and Hei on machines with different faces
// installed.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "font_faces.h"
#include "named_case.h"

namespace {

using forms::Face;

// The base's name comes first in each braced initializer, then these fields in declared order, so
// reordering them means rewriting the table below.
struct FaceCase : ws::NamedCase {
    Face face;
    // The order carries no preference: with NSimSun listed before SimSun, SimSun is still the one
    // expected.
    std::vector<std::string> installed;  // the machine's simplified-Chinese faces
    // Empty where nothing installed will do, as for Song with only WenQuanYi Zen Hei and Droid
    // Sans Fallback.
    std::string chosen;
};

class ChooseFace : public ::testing::TestWithParam<FaceCase> {};

TEST_P(ChooseFace, TakesTheMostPreferredInstalled) {
    const FaceCase& row = GetParam();
    // Matches whole names exactly, so a face known only by a word in its name has to be found
    // through the list passed as the third argument.
    auto isInstalled = [&](std::string_view name) {
        return std::find(row.installed.begin(), row.installed.end(), name) != row.installed.end();
    };
    EXPECT_EQ(forms::chooseFace(row.face, isInstalled, [&] { return row.installed; }), row.chosen);
}

// Each row that expects a face lists it second, so taking the first one installed would fail them
// all; the last two rows expect an empty name.
INSTANTIATE_TEST_SUITE_P(
    Machines, ChooseFace,
    ::testing::Values(
        FaceCase{"LayoutSongByChineseName", Face::Song, {"Noto Serif CJK SC", "宋体"}, "宋体"},
        FaceCase{"LayoutSongByEnglishName", Face::Song, {"NSimSun", "SimSun"}, "SimSun"},
        FaceCase{"LayoutHeiBeforeWindowsOwn", Face::Hei, {"微软雅黑", "黑体"}, "黑体"},
        FaceCase{"WindowsSongSubstitutes", Face::Song, {"FangSong", "新宋体"}, "新宋体"},
        FaceCase{"OfficeHeiBeforeWindowsOwn",
                 Face::Hei,
                 {"DengXian", "Microsoft YaHei"},
                 "Microsoft YaHei"},
        FaceCase{"FreeSongByPreference",
                 Face::Song,
                 {"AR PL UMing CN", "Noto Serif CJK SC"},
                 "Noto Serif CJK SC"},
        FaceCase{"FreeHeiByPreference",
                 Face::Hei,
                 {"WenQuanYi Zen Hei", "Noto Sans CJK SC"},
                 "Noto Sans CJK SC"},
        FaceCase{"AWindowsFaceBeforeAFreeOne", Face::Hei, {"Noto Sans CJK SC", "等线"}, "等线"},
        FaceCase{
            "SongByAWordOfItsName", Face::Song, {"Droid Sans Fallback", "方正书宋"}, "方正书宋"},
        FaceCase{"HeiByAWordOfItsName",
                 Face::Hei,
                 {"AR PL KaitiM GB", "Droid Sans Fallback"},
                 "Droid Sans Fallback"},
        FaceCase{
            "TheWordsByPreference", Face::Song, {"Noto Serif CJK JP", "Ming Light"}, "Ming Light"},
        FaceCase{"AHeiFaceIsNoSong", Face::Song, {"WenQuanYi Zen Hei", "Droid Sans Fallback"}, ""},
        FaceCase{"NoChineseFace", Face::Hei, {}, ""}),
    ws::RowName{});

// Where a preferred face is installed, listing every face would only cost time.
TEST(ChooseFace, ListsTheInstalledFacesOnlyWhereNoPreferredOneIs) {
    int listed = 0;
    auto list = [&] {
        // Counts the calls, since the list holds the same face the predicate accepts and the
        // returned name alone would not show which of the two supplied it.
        ++listed;
        return std::vector<std::string>{"宋体"};
    };
    EXPECT_EQ(forms::chooseFace(
                  Face::Song, [](std::string_view name) { return name == "宋体"; }, list),
              "宋体");
    // Read after the call above, which is the only place the counter could have risen.
    EXPECT_EQ(listed, 0);
}

}  // namespace
