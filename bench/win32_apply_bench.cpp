// SPDX-License-Identifier: MIT
// A course count applied in the Windows program: from the click on 确定 until the window has
// painted the new rows, the first time (as a user meets it, half a second after the window
// showed) and the median and slowest over several runs in one process, each from a table of
// one row. Run under Wine or on Windows (see the README):
//
//   win32_apply_bench.exe [ROWS]
#include <algorithm>
#include <cstdio>
#include <vector>

#include "main_window.h"
#include "win32_bench.h"

namespace {

using bench::now;
using bench::pump;

constexpr int kRuns = 9;

}  // namespace

int wmain(int argc, wchar_t* argv[]) {
    const int rows = bench::rowsAsked(argc, argv, 32767);
    const bench::Program program;
    auto apply = [&](int count) {
        program.typeCount(count);
        pump();
        const double start = now();
        program.confirm();
        UpdateWindow(program.form());
        GdiFlush();
        const double took = now() - start;
        pump();
        return took;
    };
    std::vector<double> times;
    for (int run = 0; run < kRuns; ++run) {
        if (run > 0) {
            apply(1);
        }
        times.push_back(apply(rows));
        if (program.window().sheet().rows().size() != static_cast<std::size_t>(rows)) {
            std::printf("the count was not applied\n");
            return 1;
        }
    }
    const double first = times.front();
    std::sort(times.begin(), times.end());
    std::printf(
        "%d rows applied in %.1f ms the first time; %.1f ms (median), %.1f ms (slowest) "
        "over %d runs\n",
        rows, first, times[times.size() / 2], times.back(), kRuns);
    return 0;
}
