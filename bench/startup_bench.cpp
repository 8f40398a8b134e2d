// SPDX-License-Identifier: MIT
// Start-up time and peak memory of the program, as whole processes, beside a floor: the same
// window as a static form (its 18 controls with their texts and fonts, nothing behind them),
// and an empty Qt window for scale.
//
// Without arguments it starts each kind as a fresh process of its own, several times, and
// prints the medians: milliseconds from starting the process until the window's first paint
// has been flushed, and the process's peak resident memory. With one argument (program,
// static or empty) it is that process: it shows the window and exits after the first paint.
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "forms_qt.h"
#include "main_window.h"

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

int runOne(int argc, char* argv[], const std::string& kind) {
    QApplication app(argc, argv);
    std::unique_ptr<QWidget> window;
    std::unique_ptr<Form1> program;
    QWidget* shown = nullptr;
    if (kind == "program") {  // what app/main.cpp does
        forms::qt::installTranslations(app);
        auto form = forms::qt::makeForm(Form1::form());
        shown = forms::qt::widgetOf(*form);
        program = std::make_unique<Form1>(std::move(form));
    } else {
        if (kind == "static") {
            window = staticForm();
        } else {
            window = std::make_unique<QWidget>();
            window->resize(677, 505);
        }
        shown = window.get();
    }
    FirstPaint firstPaint;
    shown->installEventFilter(&firstPaint);
    shown->show();
    return QApplication::exec();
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

Figures median(const char* self, const char* kind, int runs) {
    std::vector<double> ms;
    std::vector<double> mib;
    for (int i = 0; i < runs; ++i) {
        const Figures f = startOne(self, kind);
        ms.push_back(f.ms);
        mib.push_back(f.peakMiB);
    }
    std::sort(ms.begin(), ms.end());
    std::sort(mib.begin(), mib.end());
    return {ms[ms.size() / 2], mib[mib.size() / 2]};
}

}  // namespace

int main(int argc, char* argv[]) {
    if (argc == 2) {
        return runOne(argc, argv, argv[1]);
    }
    constexpr int kRuns = 9;
    const Figures program = median(argv[0], "program", kRuns);
    const Figures floor = median(argv[0], "static", kRuns);
    const Figures empty = median(argv[0], "empty", kRuns);
    std::printf("%-22s %12s %10s\n", "", "start ms", "peak MiB");
    std::printf("%-22s %12.1f %10.1f\n", "weighted-score", program.ms, program.peakMiB);
    std::printf("%-22s %12.1f %10.1f\n", "static form (floor)", floor.ms, floor.peakMiB);
    std::printf("%-22s %12.1f %10.1f\n", "empty window (scale)", empty.ms, empty.peakMiB);
    std::printf("%-22s %12.2f %10.2f\n", "ratio to the floor", program.ms / floor.ms,
                program.peakMiB / floor.peakMiB);
    return 0;
}
