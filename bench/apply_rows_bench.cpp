// How long applying a course count takes, and how much memory it leaves the process with,
// against a floor: the same window, idle, in which the same four controls a row are built
// the cheapest way Qt allows (in a hidden container, shown once), with nothing behind them.
//
// Without arguments it runs every measurement in a fresh process of its own (so that each
// peak memory figure is that measurement's alone) and prints a table. With arguments
// `window|floor COUNT` it runs one measurement and prints "milliseconds peakKiB closeMs".
#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTest>
#include <QTextStream>

#include <sys/resource.h>

#include <cstdio>
#include <memory>

#include "forms_qt.h"
#include "main_window.h"

namespace {

long peakKiB() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

void buildFloor(QWidget& window, int count) {
    auto* rows = new QWidget(&window);
    rows->hide();
    for (int i = 0; i < count; ++i) {
        const int top = 70 + (430 * i) / 15;
        (new QLineEdit(rows))->setGeometry(70, top, 85, 22);
        (new QLabel(QStringLiteral("课程名："), rows))->setGeometry(14, top + 4, 57, 15);
        (new QLineEdit(rows))->setGeometry(196, top, 50, 22);
        auto* gradePoint = new QLineEdit(rows);
        gradePoint->setGeometry(266, top, 29, 22);
        gradePoint->hide();
    }
    rows->resize(350, 70 + (430 * count) / 15);
    rows->show();
}

int measureOne(const QString& mode, int count) {
    auto form = forms::qt::makeForm(Form1::form());
    QWidget* window = forms::qt::widgetOf(*form);
    auto program = std::make_unique<Form1>(std::move(form));
    QPushButton* confirm = nullptr;
    if (mode == QLatin1String("window")) {
        // Typed, as a user would: the window takes in what the user types, not what a
        // program sets.
        QTest::keyClicks(window->findChild<QLineEdit*>(QStringLiteral("Text1")),
                         QString::number(count));
        confirm = window->findChild<QPushButton*>(QStringLiteral("command1"));
    }
    program->show();
    QCoreApplication::processEvents();

    QElapsedTimer timer;
    timer.start();
    if (confirm != nullptr) {
        confirm->click();
    } else {
        buildFloor(*window, count);
    }
    QCoreApplication::processEvents();  // until the rows are laid out and painted
    const double applyMs = static_cast<double>(timer.nsecsElapsed()) / 1e6;
    const long peak = peakKiB();

    timer.restart();
    window->close();
    program.reset();
    const double closeMs = static_cast<double>(timer.nsecsElapsed()) / 1e6;
    std::printf("%.1f %ld %.1f\n", applyMs, peak, closeMs);
    return 0;
}

struct Figures {
    double ms = 0;
    double peakKiB = 0;
    double closeMs = 0;
};

Figures runChild(const QString& mode, int count) {
    QProcess child;
    child.start(QCoreApplication::applicationFilePath(), {mode, QString::number(count)});
    child.waitForFinished(-1);
    QTextStream out(child.readAllStandardOutput());
    Figures f;
    out >> f.ms >> f.peakKiB >> f.closeMs;
    return f;
}

}  // namespace

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() == 3) {
        return measureOne(args[1], args[2].toInt());
    }
    std::printf("%7s %11s %9s %11s %9s %10s %8s %9s\n", "rows", "window ms", "us/row", "floor ms",
                "ratio", "peak MiB", "ratio", "close ms");
    for (const int count : {100, 1000, 10000, 32767}) {
        const Figures window = runChild(QStringLiteral("window"), count);
        const Figures floor = runChild(QStringLiteral("floor"), count);
        std::printf("%7d %11.1f %9.1f %11.1f %9.2f %10.1f %8.2f %9.1f\n", count, window.ms,
                    window.ms * 1000 / count, floor.ms, window.ms / floor.ms, window.peakKiB / 1024,
                    window.peakKiB / floor.peakKiB, window.closeMs);
    }
    return 0;
}
