// weighted-score: opens the window and runs until it is closed.
#include <QApplication>
#include <QIcon>

#include "forms_runtime.h"
#include "main_window.h"

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    // Lets a Wayland compositor or a dock match the window to its desktop entry and icon.
    QGuiApplication::setDesktopFileName(QStringLiteral("weighted-score"));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/icons/weighted-score.svg")));
    forms::installTranslations(app);
    Form1 window;
    window.show();
    return QApplication::exec();
}
