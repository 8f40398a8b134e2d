// weighted-score: opens the window and runs until it is closed.
#include <QApplication>

#include "forms_qt.h"
#include "main_window.h"

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    forms::qt::installTranslations(app);
    Form1 window(forms::qt::makeForm(Form1::form()));
    window.show();
    return QApplication::exec();
}
