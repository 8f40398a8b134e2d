// SPDX-License-Identifier: MIT
// How long applying a course count takes, and how much memory it leaves the process with,
// against a floor: the same window, idle, in which the same four controls a row are built
// the cheapest way Qt allows (in a hidden container, shown once), with nothing behind them.
//
// Without arguments it runs every measurement in a fresh process of its own (so that each
// peak memory figure is that measurement's alone) and prints a table with each ratio to the
// floor, then what a user's step costs in the window at the largest count: a wheel notch over
// the course table, Page Down in a field (the focus fifteen rows down its column, scrolled
// into view), and a Tab from field to field (row to row), each until painted. With arguments
// `window|floor COUNT` it runs one measurement and prints "milliseconds peakKiB closeMs notchMs
// pageMs tabMs" (the steps as medians, then maxima; zero for the floor).
#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QTextStream>
#include <QWheelEvent>

#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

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

double sinceMs(const QElapsedTimer& timer) {
    return static_cast<double>(timer.nsecsElapsed()) / 1e6;
}

struct Step {
    double medianMs = 0;
    double maxMs = 0;
};

// A user's step, repeated, each time until the window is painted.
Step measureStep(int times, const std::function<void()>& step) {
    std::vector<double> ms;
    for (int i = 0; i < times; ++i) {
        QElapsedTimer timer;
        timer.start();
        step();
        QCoreApplication::processEvents();
        ms.push_back(sinceMs(timer));
    }
    std::sort(ms.begin(), ms.end());
    return {ms[ms.size() / 2], ms.back()};
}

void wheelNotch(QWidget* viewport) {
    const QPointF at(viewport->width() / 2.0, viewport->height() / 2.0);
    QWheelEvent turn(at, viewport->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton,
                     Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(viewport, &turn);
}

// The steps a user takes in a window with many rows: wheel notches from the top, Page Down
// from the first field on, a view's rows at a time, then Tab from the first field on, field by
// field and so row by row.
void measureSteps(QWidget* window, Step& notch, Step& page, Step& tab) {
    auto* table = window->findChild<QScrollArea*>(QStringLiteral("RowTable"));
    notch = measureStep(100, [table] { wheelNotch(table->viewport()); });
    auto toTheTop = [window, table] {
        table->verticalScrollBar()->setValue(0);
        window->findChild<QLineEdit*>(QStringLiteral("Text2_0"))->setFocus(Qt::MouseFocusReason);
        QCoreApplication::processEvents();
    };
    toTheTop();
    page = measureStep(100, [] { QTest::keyClick(QApplication::focusWidget(), Qt::Key_PageDown); });
    toTheTop();
    tab = measureStep(100, [] { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab); });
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
    const double applyMs = sinceMs(timer);
    const long peak = peakKiB();

    Step notch;
    Step page;
    Step tab;
    if (confirm != nullptr) {
        measureSteps(window, notch, page, tab);
    }

    timer.restart();
    window->close();
    program.reset();
    const double closeMs = sinceMs(timer);
    std::printf("%.1f %ld %.1f %.2f %.2f %.2f %.2f %.2f %.2f\n", applyMs, peak, closeMs,
                notch.medianMs, page.medianMs, tab.medianMs, notch.maxMs, page.maxMs, tab.maxMs);
    return 0;
}

struct Figures {
    double ms = 0;
    double peakKiB = 0;
    double closeMs = 0;
    Step notch;
    Step page;
    Step tab;
};

Figures runChild(const QString& mode, int count) {
    QProcess child;
    child.start(QCoreApplication::applicationFilePath(), {mode, QString::number(count)});
    child.waitForFinished(-1);
    QTextStream out(child.readAllStandardOutput());
    Figures f;
    out >> f.ms >> f.peakKiB >> f.closeMs >> f.notch.medianMs >> f.page.medianMs >>
        f.tab.medianMs >> f.notch.maxMs >> f.page.maxMs >> f.tab.maxMs;
    return f;
}

}  // namespace

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() == 3) {
        return measureOne(args[1], args[2].toInt());
    }
    std::printf("%7s %11s %9s %11s %9s %10s %10s %8s %9s\n", "rows", "window ms", "us/row",
                "floor ms", "ratio", "peak MiB", "floor MiB", "ratio", "close ms");
    Figures atTenth;
    Figures atMost;
    for (const int count : {100, 1000, 3277, 10000, 32767}) {
        const Figures window = runChild(QStringLiteral("window"), count);
        const Figures floor = runChild(QStringLiteral("floor"), count);
        std::printf("%7d %11.1f %9.1f %11.1f %9.3f %10.1f %10.1f %8.3f %9.1f\n", count, window.ms,
                    window.ms * 1000 / count, floor.ms, window.ms / floor.ms, window.peakKiB / 1024,
                    floor.peakKiB / 1024, window.peakKiB / floor.peakKiB, window.closeMs);
        (count == 3277 ? atTenth : atMost) = window;
    }
    std::printf("\ngrowth from 3277 to 32767 rows (10x the rows): %.1fx the time\n",
                atMost.ms / atTenth.ms);
    std::printf("\nat 32767 rows, until painted: %20s %9s\n", "median ms", "max ms");
    std::printf("  wheel notch over the table %22.2f %9.2f\n", atMost.notch.medianMs,
                atMost.notch.maxMs);
    std::printf("  Page Down in a field %28.2f %9.2f\n", atMost.page.medianMs, atMost.page.maxMs);
    std::printf("  Tab to the next field %27.2f %9.2f\n", atMost.tab.medianMs, atMost.tab.maxMs);
    std::printf("  closing the window %30.1f\n", atMost.closeMs);
    return 0;
}
