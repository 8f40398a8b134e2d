// SPDX-License-Identifier: MIT
// weighted-score: opens the window and runs until it is closed.
#include <QApplication>

#include "forms_qt.h"
#include "main_window.h"
#include "window_icon.h"

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    // Lets a Wayland compositor or a dock match the window to its desktop entry and icon.
    QGuiApplication::setDesktopFileName(QStringLiteral("weighted-score"));
    QApplication::setWindowIcon(windowIcon());
    forms::qt::installTranslations(app);
    Form1 window(forms::qt::makeForm(Form1::form()));
    window.show();
    return QApplication::exec();
}
