// weighted-score: opens the window and runs until it is closed.
#include <QApplication>

#include "forms_runtime.h"
#include "main_window.h"

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    forms::installTranslations(app);
    Form1 window;
    window.show();
    return QApplication::exec();
}
