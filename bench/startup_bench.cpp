// SPDX-License-Identifier: MIT
// Start-up time and peak memory of the program, as whole processes, beside a floor: the same
// window as a static form (its 18 controls with their texts and fonts, nothing behind them).
// Beside them it starts the program with its icon drawn from the SVG as it was before the
// PNG renderings (which maps Qt's SVG library and its icon plugin and renders the drawing
// before the window shows), and an empty Qt window for scale.
//
// Without arguments it runs rounds in which each kind starts once as a fresh process, in an
// order shuffled from round to round, so that a load on the machine and whatever one process
// leaves behind for the next fall on every kind alike. It prints the medians of the
// milliseconds from starting the process until the window's first paint has been flushed, of
// the process's peak resident memory, and of each round's ratios to the static form's figures
// in the same round. With one argument (a kind's name) it is that process: it shows the window
// and exits after the first paint. Run it on a real X server: on the offscreen platform no
// icon is handed to a window manager, so the icons cost little there.
#include <QApplication>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <memory>
#include <numeric>
#include <random>
#include <string_view>
#include <vector>

#include "fonts_qt.h"
#include "forms_qt.h"
#include "main_window.h"
#include "placed_qt.h"
#include "window_icon.h"

extern char** environ;

namespace {

// The window of the layout with plain Qt controls and nothing behind them.
std::unique_ptr<QWidget> staticForm() {
    auto form = std::make_unique<QWidget>();
    form->setFont(forms::qt::font(Form1::form().font));
    form->resize(forms::qt::toPixels(Form1::form().client).size());
    for (const forms::ControlSpec& item : Form1::layout()) {
        QWidget* control = nullptr;
        const QString text = QString::fromUtf8(item.text);
        switch (item.kind) {
            case forms::Kind::Label:
                control = new QLabel(text, form.get());
                break;
            case forms::Kind::TextBox:
                control = new QLineEdit(text, form.get());
                break;
            case forms::Kind::Button:
                control = new QPushButton(text, form.get());
                break;
        }
        if (item.font) {
            control->setFont(forms::qt::font(*item.font));
        }
        control->setGeometry(forms::qt::toPixels(item.rect));
        control->setVisible(!item.hidden);
    }
    return form;
}

// Reports on stdout once the window's first paint is done, then ends the process.
class FirstPaint : public QObject {
  public:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && !seen_) {
            seen_ = true;
            QTimer::singleShot(0, [] {
                std::fputs("painted\n", stdout);
                std::fflush(stdout);
                QCoreApplication::quit();
            });
        }
        return QObject::eventFilter(watched, event);
    }

  private:
    bool seen_ = false;
};

QIcon svgIcon() {
    return QIcon(QStringLiteral(":/bench/weighted-score.svg"));
}

struct Kind {
    const char* name;
    const char* label;
    enum Window { Program, Static, Empty } window;
    // The program's icon, set before its window shows.
    QIcon (*icon)();
};

const Kind kKinds[] = {
    {"program", "weighted-score", Kind::Program, windowIcon},
    {"svg-icon", "  with its former SVG icon", Kind::Program, svgIcon},
    {"static", "static form (floor)", Kind::Static, nullptr},
    {"empty", "empty window (scale)", Kind::Empty, nullptr},
};
constexpr std::size_t kFloor = 2;

int runOne(int argc, char* argv[], const Kind& kind) {
    QApplication app(argc, argv);
    std::unique_ptr<QWidget> window;
    std::unique_ptr<Form1> program;
    QWidget* shown = nullptr;
    switch (kind.window) {
        case Kind::Program: {  // what app/main.cpp does
            QGuiApplication::setDesktopFileName(QStringLiteral("weighted-score"));
            QApplication::setWindowIcon(kind.icon());
            forms::qt::installTranslations(app);
            auto form = forms::qt::makeForm(Form1::form());
            shown = forms::qt::widgetOf(*form);
            program = std::make_unique<Form1>(std::move(form));
            break;
        }
        case Kind::Static:
            window = staticForm();
            shown = window.get();
            break;
        case Kind::Empty:
            window = std::make_unique<QWidget>();
            window->resize(677, 505);
            shown = window.get();
            break;
    }
    FirstPaint firstPaint;
    shown->installEventFilter(&firstPaint);
    shown->show();
    const int status = QApplication::exec();
    // Outside the time: a program whose icon cannot be drawn would time a start without one.
    if (kind.icon != nullptr && shown->windowIcon().pixmap(16).isNull()) {
        std::fprintf(stderr, "%s: the window has no icon (an SVG one needs libqt6svg6)\n",
                     kind.name);
        return 1;
    }
    return status;
}

struct Figures {
    double ms;
    double peakMiB;
};

Figures startOne(const char* self, const char* kind) {
    int out[2];
    if (pipe(out) != 0) {
        std::perror("pipe");
        std::exit(1);
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    char* const args[] = {const_cast<char*>(self), const_cast<char*>(kind), nullptr};
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    if (posix_spawn(&pid, self, &actions, nullptr, args, environ) != 0) {
        std::perror("posix_spawn");
        std::exit(1);
    }
    close(out[1]);
    char buffer[16];
    const bool painted = read(out[0], buffer, sizeof buffer) > 0;
    const auto end = std::chrono::steady_clock::now();
    close(out[0]);
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    posix_spawn_file_actions_destroy(&actions);
    if (!painted || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "%s did not paint and exit cleanly\n", kind);
        std::exit(1);
    }
    return {std::chrono::duration<double, std::milli>(end - start).count(),
            static_cast<double>(usage.ru_maxrss) / 1024};
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

}  // namespace

int main(int argc, char* argv[]) {
    if (argc == 2) {
        const auto* kind = std::find_if(std::begin(kKinds), std::end(kKinds), [&](const Kind& k) {
            return k.name == std::string_view(argv[1]);
        });
        if (kind == std::end(kKinds)) {
            std::fprintf(stderr, "usage: %s [program|svg-icon|static|empty]\n", argv[0]);
            return 2;
        }
        return runOne(argc, argv, *kind);
    }
    constexpr std::size_t kKindCount = std::size(kKinds);
    constexpr int kRounds = 31;
    std::array<std::vector<Figures>, kKindCount> runs;
    std::array<std::size_t, kKindCount> order{};
    std::iota(order.begin(), order.end(), 0);
    std::mt19937 shuffler(1);
    for (int round = 0; round < kRounds; ++round) {
        std::shuffle(order.begin(), order.end(), shuffler);
        for (const std::size_t k : order) {
            runs[k].push_back(startOne(argv[0], kKinds[k].name));
        }
    }
    std::printf("medians of %d rounds\n", kRounds);
    std::printf("%-28s %10s %8s %10s %8s\n", "", "start ms", "ratio", "peak MiB", "ratio");
    for (std::size_t k = 0; k < kKindCount; ++k) {
        std::vector<double> ms;
        std::vector<double> msRatio;
        std::vector<double> mib;
        std::vector<double> mibRatio;
        for (int round = 0; round < kRounds; ++round) {
            const Figures& run = runs[k][round];
            const Figures& floor = runs[kFloor][round];
            ms.push_back(run.ms);
            msRatio.push_back(run.ms / floor.ms);
            mib.push_back(run.peakMiB);
            mibRatio.push_back(run.peakMiB / floor.peakMiB);
        }
        std::printf("%-28s %10.1f %8.2f %10.1f %8.2f\n", kKinds[k].label, median(ms),
                    median(msRatio), median(mib), median(mibRatio));
    }
    return 0;
}
