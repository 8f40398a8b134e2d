// Drives the real window headless: typing, clicks, focus changes, and what each control shows.
#include <QApplication>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QWheelEvent>

#include <memory>
#include <random>

#include "forms_qt.h"
#include "main_window.h"

namespace {

// Runs a Form1 on real Qt widgets and compares what they show with the sheet behind it. init()
// builds a fresh window and routes its message boxes into `messages`; helpers such as typeInto()
// and click() then act as a user would, and the tests end in checks on widgets, messages or the
// sheet. verifyControlsShowSheet() ties it together: it compares the sheet with the table's
// records, and the records with the native widgets, because a long table has widgets for only some
// of its rows. Functions ending in _data supply the rows for the test of the same name.
struct Message {
    QString text;
    int style;
    QString title;
};

// Pixels of a place in twips, worked out here rather than by the forms layer.
QRect pixels(int left, int top, int width, int height) {
    // Rounds to the nearest pixel at 15 twips each: 1050 gives 70, and 1480 (98.67 pixels) gives
    // 99.
    auto px = [](int twips) { return (twips + 7) / 15; };
    // The far edges are rounded from left + width and top + height, not from the size alone, so
    // the size follows from two rounded edges. The 1 comes off because QRect's bottom right corner
    // is inclusive: left 210 and width 1275 give pixels 14 to 98, which is 85 wide.
    return {QPoint(px(left), px(top)), QPoint(px(left + width) - 1, px(top + height) - 1)};
}

}  // namespace

// Qt Test runs the private slots as tests, with init() before and cleanup() after each test
// function, and for a data-driven one around each of its data rows. No state is carried from one
// to the next.
class MainWindowTest : public QObject {
    Q_OBJECT

  private Q_SLOTS:
    void init();
    void cleanup();

    void firstState_data();
    void firstState();
    void windowFrameAndTexts();
    void focusOrder();
    void typicalRun();
    void addedRowsStandBelowEachOther();
    void scoreTypedLastIsGradedBeforeCompute();
    void negativeCountIsToldOnceAndChangesNothing();
    void countOutOfRange();
    void failedComputation_data();
    void failedComputation();
    void enterAndEscapePressNothing();
    void countFieldAfterApplyingChangesNothing();
    void longResultShrinksToFit();
    void fifteenRowsFitTheWindow();
    void rowsBeyondTheLowerEdgeScroll();
    void firstAndLastRows_data();
    void firstAndLastRows();
    void scrolledAwayFieldKeepsTheFocusAndCommitsItsRow();
    void typingIntoAFieldScrolledAwayBringsItBack();
    void closing_data();
    void closing();
    void randomSessions();

  private:
    // Finds a descendant by its exact object name. A missing one ends the whole run, since callers
    // use the pointer unchecked. A row out of view may have no widget, so tests that expect none
    // call findChild() themselves.
    template <typename Control>
    Control* control(const QString& name) const {
        auto* found = form->findChild<Control*>(name);
        if (found == nullptr) {
            qFatal("no control named %s", qPrintable(name));
        }
        return found;
    }
    QLineEdit* box(const QString& name) const { return control<QLineEdit>(name); }
    QPushButton* button(const QString& name) const { return control<QPushButton>(name); }
    QLabel* label(const QString& name) const { return control<QLabel>(name); }
    static QString row(const char* array, int index) {
        return QStringLiteral("%1_%2").arg(QLatin1String(array)).arg(index);
    }

    // What a user does: click into a field, type, then click a button.
    void typeInto(const QString& name, const QString& text) {
        QLineEdit* field = box(name);
        // A real click rather than setFocus(): it takes the focus from the field used before, and
        // that focus-out is what commits the earlier entry.
        QTest::mouseClick(field, Qt::LeftButton);
        // A failed check returns from this helper only; the calling test carries on with its next
        // line.
        QVERIFY(field->hasFocus());
        // With the old text selected, the first character typed replaces it. An empty `text` types
        // nothing, so the field then keeps what it had.
        field->selectAll();
        typeText(field, text);
    }
    // ASCII comes from the keyboard, Chinese from the input method, as for a real user.
    static void typeText(QWidget* field, const QString& text) {
        // Cuts the text into runs that are wholly ASCII or wholly not, and sends each by its own
        // route. "线代2" becomes one input method commit of "线代" and then one key press for "2".
        for (qsizetype i = 0; i < text.size();) {
            qsizetype end = i;
            const bool ascii = text[i].unicode() < 0x80;
            while (end < text.size() && (text[end].unicode() < 0x80) == ascii) {
                ++end;
            }
            if (ascii) {
                QTest::keyClicks(field, text.mid(i, end - i));
            } else {
                QInputMethodEvent commit;
                commit.setCommitString(text.mid(i, end - i));
                QApplication::sendEvent(field, &commit);
            }
            i = end;
        }
    }
    void click(const QString& name) {
        QPushButton* b = button(name);
        // A disabled button ignores the mouse, so without this check the test would fail later, at
        // a result that never came.
        QVERIFY2(b->isEnabled(), qPrintable(name + " is disabled"));
        QTest::mouseClick(b, Qt::LeftButton);
    }
    void applyCount(int count) {
        typeInto("Text1", QString::number(count));
        click("command1");
    }
    void enterCourses(const QList<std::pair<QString, QString>>& courses) {
        // The rows must exist before anything can be typed into them. This works once per window,
        // because command1 is disabled after a count has been applied.
        applyCount(static_cast<int>(courses.size()));
        for (int i = 0; i < courses.size(); ++i) {
            typeInto(row("Text2", i), courses[i].first);
            typeInto(row("Text3", i), courses[i].second);
        }
        // Turns the rows to score entry: the credits are locked, and from here on the Text2 fields
        // take scores.
        click("Command3");
    }
    void verifyControlsShowSheet() const;
    void verifyNativeControlsShowTheirRows() const;
    void verifyRowShown(int i) const;
    QScrollArea* tableArea() const { return control<QScrollArea>("CourseTable"); }
    // A wheel notch over the table: negative turns scroll down.
    void wheel(int notches) const {
        QWidget* viewport = tableArea()->viewport();
        const QPointF at(viewport->width() / 2.0, viewport->height() / 2.0);
        // One wheel notch is an angle delta of 120 in Qt, so wheel(-20) sends a single event of
        // -2400. It goes straight to the viewport, without a click, and so leaves the focus where
        // it is.
        QWheelEvent turn(at, viewport->mapToGlobal(at), QPoint(), QPoint(0, 120 * notches),
                         Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(viewport, &turn);
    }

    // Owns the form it was given. `records` and `form` below only point into that form, and hold
    // good until `program` is reset.
    std::unique_ptr<Form1> program;
    const forms::CourseTable* records = nullptr;  // behind the rows
    QWidget* form = nullptr;                      // the window the program shows
    // Filled by the handler that init() installs. It grows over a whole test, so a check for size
    // 1 also shows that no later step raised another message.
    QList<Message> messages;
};

void MainWindowTest::init() {
    messages.clear();
    // Installed before the window exists, so that no message box can open and wait for an answer
    // nobody gives.
    forms::qt::setMessageBoxHandler(
        [this](QWidget*, const QString& text, int style, const QString& title) {
            messages.push_back({text, style, title});
        });
    auto made = forms::qt::makeForm(Form1::form());
    // Both the widget and the reference below are taken before the move, after which `made` is
    // null. The reference stays good, since moving a unique_ptr leaves the form itself in place.
    form = forms::qt::widgetOf(*made);
    forms::Form& madeForm = *made;
    program = std::make_unique<Form1>(std::move(made));
    // Asked for only once Form1 has been built on the form.
    records = forms::qt::tableOf(madeForm);
    program->show();
    QApplication::setActiveWindow(form);
    // hasFocus() is true only in the active window, so the tests of typing and focus depend on
    // this wait.
    QVERIFY(QTest::qWaitForWindowActive(form));
}

void MainWindowTest::cleanup() {
    // The window goes first, while the message handler is still in place; the handler, which
    // captures this object, is removed after it.
    program.reset();
    form = nullptr;
    forms::qt::setMessageBoxHandler({});
}

// Every control shows its sheet field, as the binding table has it: the rows' elements are
// read from the table's records, and each native control shows the element it is named after.
void MainWindowTest::verifyControlsShowSheet() const {
    const ws::CourseSheet& sheet = program->sheet();
    QCOMPARE(box("Text1")->text().toStdString(), sheet.countText());
    const auto& rows = sheet.rows();
    // Checked before the loop because a failed QCOMPARE returns here, so element() is not asked
    // for a row the records do not have.
    QCOMPARE(records->rows(), rows.size());
    // Dereferenced without a check: the four columns must exist under these names.
    const std::size_t text2 = *records->columnNamed("Text2");
    const std::size_t label2 = *records->columnNamed("Label2");
    const std::size_t text3 = *records->columnNamed("Text3");
    const std::size_t text4 = *records->columnNamed("Text4");
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const ws::CourseRow& r = rows[i];
        QCOMPARE(records->element(text2, i).text, r.entryText);
        QCOMPARE(records->element(label2, i).text, r.captionText);
        QCOMPARE(records->element(text3, i).text, r.creditText);
        QCOMPARE(records->element(text3, i).readOnly, r.creditLocked);
        QCOMPARE(records->element(text4, i).text, r.gradePointText);
        // A grade point is read-only in every row, whereas the credit's lock follows the sheet.
        QVERIFY(records->element(text4, i).readOnly);
        QCOMPARE(records->element(text4, i).shown, r.gradePointVisible);
        QCOMPARE(records->element(text2, i).shown, r.rowVisible);
        QCOMPARE(records->element(label2, i).shown, r.rowVisible);
        QCOMPARE(records->element(text3, i).shown, r.rowVisible);
    }
    // A failure in there returns only from there; the button and label checks below still run.
    verifyNativeControlsShowTheirRows();
    QCOMPARE(button("command1")->isEnabled(), sheet.confirmEnabled());
    QCOMPARE(button("Command3")->isEnabled(), sheet.prepareEnabled());
    QCOMPARE(button("Command2")->isEnabled(), sheet.editEnabled());
    QCOMPARE(button("Command4")->isEnabled(), sheet.computeEnabled());
    QCOMPARE(button("Command5")->isEnabled(), sheet.clearEnabled());
    QVERIFY(button("Command6")->isEnabled());
    // isVisibleTo() tells whether the label itself is hidden, whether or not the window is on
    // screen at the moment.
    QCOMPARE(label("Label5")->isVisibleTo(form), sheet.scoreHeaderVisible());
    QCOMPARE(label("Label6")->text().toStdString(), sheet.resultText());
}

void MainWindowTest::verifyNativeControlsShowTheirRows() const {
    QWidget* rows = tableArea()->widget();
    const QList<QWidget*> natives = rows->findChildren<QWidget*>();
    // Bounds the widgets whatever the number of rows. One widget per cell would make 4 × 32767 =
    // 131068 of them for the longest table tested.
    QVERIFY(natives.size() <= 200);
    for (QWidget* native : natives) {
        const QString name = native->objectName();
        if (name.isEmpty()) {  // spare
            QVERIFY(!native->isVisibleTo(form));
            continue;
        }
        // "Text4_12" is split into the column "Text4" and the row index 12. The name alone decides
        // which record the widget is held against.
        const qsizetype underscore = name.indexOf(u'_');
        const auto column = records->columnNamed(name.left(underscore).toStdString());
        QVERIFY(column.has_value());
        const std::size_t index = name.mid(underscore + 1).toULong();
        const forms::CourseTable::Element& element = records->element(*column, index);
        QCOMPARE(native->isVisibleTo(form), element.shown);
        if (auto* field = qobject_cast<forms::qt::QtTextBox*>(native)) {
            // The qualified call reads the text QLineEdit itself holds, whatever QtTextBox
            // declares under the same name.
            QCOMPARE(field->QLineEdit::text().toStdString(), element.text);
            QCOMPARE(field->isReadOnly(), element.readOnly);
            // Compared in twips, before any rounding to pixels.
            QCOMPARE(field->twips().top, element.rect.top);
        } else if (auto* caption = qobject_cast<forms::qt::QtLabel*>(native)) {
            QCOMPARE(caption->text().toStdString(), element.text);
            QCOMPARE(caption->twips().top, element.rect.top);
        }
    }
    // Every row the view shows has its native controls, found by their names.
    const int scrolled = tableArea()->verticalScrollBar()->value();
    const int height = tableArea()->viewport()->height();
    for (std::size_t i = 0; i < records->rows(); ++i) {
        // Only the top and the height are used, so left and width are 0.
        const QRect place = pixels(0, 1050 + 430 * static_cast<int>(i), 0, 330);
        // The table's contents begin at row 0's top, 70 pixels, so that is taken off along with
        // the scrolling. Row 3 starts at 2340 twips, or 156 pixels; with the bar at 100 its top is
        // at -14.
        const int top = place.top() - 70 - scrolled;
        // Tops grow with the index, so the first row below the view ends the search.
        if (top >= height) {
            break;
        }
        // A row partly in view counts. Row 3 from above, 22 pixels high with its top at -14, still
        // shows 8 pixels and must have its widget.
        if (top + place.height() > 0 && records->element(0, i).shown) {
            // box() ends the run if no widget bears the row's name, so the lookup is itself part
            // of the check.
            QVERIFY2(box(row("Text2", static_cast<int>(i)))->isVisibleTo(form),
                     qPrintable(row("Text2", static_cast<int>(i))));
        }
    }
}

void MainWindowTest::firstState_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QRect>("place");
    QTest::addColumn<double>("points");  // 0: the window's interface font
    QTest::addColumn<bool>("bold");
    QTest::addColumn<bool>("shown");
    QTest::addColumn<bool>("enabled");

    const QString formula = QStringLiteral("=【∑（学习成绩×学分×绩点）∕∑（学分×绩点）】×70%");
    // A text given as "" is empty but not null, so firstState() compares it; a null QString()
    // leaves the text out of the comparison.
    auto add = [](const char* name, const QString& text, QRect place, double points, bool bold,
                  bool shown, bool enabled) {
        QTest::newRow(name) << QString::fromLatin1(name) << text << place << points << bold << shown
                            << enabled;
    };
    add("Label1", "课程数：", pixels(210, 105, 1275, 330), 14.25, true, true, true);
    add("Text1", "", pixels(1575, 105, 1380, 435), 0, false, true, true);
    add("command1", "确定", pixels(3255, 105, 1275, 435), 0, false, true, true);
    add("Command3", "准备计算", pixels(5250, 1050, 960, 330), 0, false, true, false);
    add("Command6", "退出", pixels(9135, 0, 960, 435), 0, false, true, true);
    add("Text2_0", "", pixels(1050, 1050, 1275, 330), 0, false, true, true);
    add("Label2_0", "课程名：", pixels(210, 1110, 855, 225), 0, false, true, true);
    add("Text3_0", "", pixels(2940, 1050, 750, 330), 0, false, true, true);
    add("Label3", "学分", pixels(3045, 735, 435, 225), 0, false, true, true);
    add("Text4_0", "", pixels(3990, 1050, 435, 330), 0, false, false, true);
    add("Label4", "绩点", pixels(3990, 735, 435, 225), 0, false, true, true);
    add("Command2", "课程学分修改", pixels(6615, 1050, 1275, 330), 0, false, true, false);
    add("Label5", "输入成绩", pixels(1260, 735, 855, 225), 0, false, false, true);
    add("Command4", formula, pixels(5250, 2625, 2850, 750), 0, false, true, false);
    add("Label6", "", pixels(6615, 3675, 3060, 750), 42, true, true, true);
    add("Command5", "CE", pixels(5250, 3780, 1275, 690), 36, true, true, false);
    add("Label7", Form1::kFooter, pixels(5355, 6930, 4425, 540), 10.5, false, true, true);
    // The null text skips the comparison in firstState(); windowFrameAndTexts() looks at this
    // label's wording instead.
    add("Label8", QString(), pixels(5355, 4620, 4635, 2115), 12, false, true, true);
}

void MainWindowTest::firstState() {
    QFETCH(QString, name);
    QFETCH(QString, text);
    QFETCH(QRect, place);
    QFETCH(double, points);
    QFETCH(bool, bold);
    QFETCH(bool, shown);
    QFETCH(bool, enabled);

    auto* widget = control<QWidget>(name);
    // Mapped to the window, because the row controls lie inside the scroll area and their own
    // pos() is relative to their parent there.
    const QRect inWindow(widget->mapTo(form, QPoint(0, 0)), widget->size());
    QCOMPARE(inWindow, place);
    QCOMPARE(widget->isVisible(), shown);
    QCOMPARE(widget->isEnabled(), enabled);
    const QFont font = widget->font();
    QCOMPARE(font.pointSizeF(), points == 0 ? form->font().pointSizeF() : points);
    QCOMPARE(font.bold(), bold);
    QVERIFY(!font.italic() && !font.underline() && !font.strikeOut());
    if (!text.isNull()) {
        // The three kinds of control share no text() in QWidget, so the casts pick the lookup;
        // what is neither label nor line edit is taken as a button.
        const QString actual = qobject_cast<QLabel*>(widget)      ? label(name)->text()
                               : qobject_cast<QLineEdit*>(widget) ? box(name)->text()
                                                                  : button(name)->text();
        QCOMPARE(actual, text);
    }
    // The faces render Chinese: each Chinese text has a face that holds its characters.
    QVERIFY(QFontInfo(font).exactMatch() || QFontMetricsF(font).inFont(QChar(0x8BFE)));
}

void MainWindowTest::windowFrameAndTexts() {
    QCOMPARE(form->size(), QSize(677, 505));
    const Qt::WindowFlags flags = form->windowFlags();
    QVERIFY(flags & Qt::WindowMinimizeButtonHint);
    QVERIFY(!(flags & Qt::WindowMaximizeButtonHint));
    QVERIFY(form->windowTitle().startsWith(QStringLiteral("加权成绩计算器---------")));
    // One hyphen longer than the run in the prefix above, so the title's run has exactly the
    // expected length.
    QVERIFY(!form->windowTitle().contains(QStringLiteral("----------")));

    // The instructions as one line, with their runs of 7, 2 and 35 blanks.
    const QString instructions = label("Label8")->text();
    QVERIFY(instructions.startsWith(QStringLiteral("操作说明：1填入课程数点击“确定”")));
    QVERIFY(instructions.endsWith(QStringLiteral("4完成一次计算后单击“CE”再次填入成绩计算。")));
    QVERIFY(
        instructions.contains(QStringLiteral("“=【∑（学习成绩×学分×绩点）∕∑（学分×绩点）】×70%”")));
    QList<int> runs;
    // Single blanks would match too and appear as 1, so the list also shows that the text has no
    // blanks outside these three runs.
    for (const auto& match : QRegularExpression(QStringLiteral(" +")).globalMatch(instructions)) {
        runs << static_cast<int>(match.capturedLength());
    }
    QCOMPARE(runs, (QList<int>{7, 2, 35}));
    QVERIFY(!instructions.contains(u'\n'));

    // Resizing the frame moves and resizes nothing.
    const QRect before = button("Command5")->geometry();
    // Both a larger and a smaller frame are tried, each against the place from before the first
    // resize.
    form->resize(900, 700);
    QCOMPARE(button("Command5")->geometry(), before);
    form->resize(300, 200);
    QCOMPARE(button("Command5")->geometry(), before);
}

void MainWindowTest::focusOrder() {
    // The names the focus takes, Tab after Tab from Text1 until it comes back.
    auto tabOrder = [this] {
        box("Text1")->setFocus(Qt::TabFocusReason);
        QStringList names;
        // The bound ends the loop if the focus never returns to Text1; the list is then too long
        // and the comparison fails.
        for (int i = 0; i < 100; ++i) {
            // Each Tab goes to the widget that has the focus at that moment, as a keyboard would
            // send it.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            if (QApplication::focusWidget() == box("Text1")) {
                break;
            }
            names << QApplication::focusWidget()->objectName();
        }
        return names;
    };
    // Disabled buttons and the hidden Text4_0 are passed over.
    QCOMPARE(tabOrder(), (QStringList{"command1", "Command6", "Text2_0", "Text3_0"}));
    applyCount(3);
    click("Command3");
    // command1 and Command3 have dropped out, each disabled by its own click. The locked Text3
    // fields still take the focus, and the Text4 fields, now shown, have joined.
    QCOMPARE(tabOrder(), (QStringList{"Command6", "Text2_0", "Text3_0", "Text4_0", "Text2_1",
                                      "Text3_1", "Text4_1", "Text2_2", "Text3_2", "Text4_2",
                                      "Command2", "Command4", "Command5"}));
    // Labels never take the focus; buttons do when clicked, so focus-out comes first.
    for (QLabel* l : form->findChildren<QLabel*>()) {
        QVERIFY(!(l->focusPolicy() & Qt::TabFocus));
    }
    for (QPushButton* b : form->findChildren<QPushButton*>()) {
        QCOMPARE(b->focusPolicy(), Qt::StrongFocus);
    }
    QCOMPARE(box("Text1")->accessibleName(), QStringLiteral("课程数"));
    // The spoken numbers count from 1 while the indexes count from 0, so Text2_2 is the third
    // course.
    QCOMPARE(box("Text2_2")->accessibleName(), QStringLiteral("第3门课程"));
    QCOMPARE(box("Text3_2")->accessibleName(), QStringLiteral("第3门学分"));
    QCOMPARE(box("Text4_2")->accessibleName(), QStringLiteral("第3门绩点"));
}

void MainWindowTest::typicalRun() {
    QVERIFY(box("Text1")->hasFocus());
    verifyControlsShowSheet();
    applyCount(3);
    QCOMPARE(program->sheet().rows().size(), 3u);
    QVERIFY(!button("command1")->isEnabled());
    QVERIFY(button("Command3")->isEnabled());
    QCOMPARE(label("Label2_2")->text(), QStringLiteral("课程名："));
    verifyControlsShowSheet();

    const QStringList names{"高数", "英语", "物理"};
    const QStringList credits{"2", "3", "4"};
    for (int i = 0; i < 3; ++i) {
        typeInto(row("Text2", i), names[i]);
        typeInto(row("Text3", i), credits[i]);
    }
    click("Command3");
    verifyControlsShowSheet();
    // Command3 has moved the course name into the caption, which leaves the entry field for the
    // score.
    QCOMPARE(label("Label2_1")->text(), QStringLiteral("英语"));
    QVERIFY(box("Text3_1")->isReadOnly());
    QVERIFY(label("Label5")->isVisible());
    QVERIFY(box("Text4_2")->isVisible());

    const QStringList scores{"95", "83", "71"};
    for (int i = 0; i < 3; ++i) {
        // Each click into the next field grades the score just left; the last score is graded when
        // the click on Command4 takes the focus.
        typeInto(row("Text2", i), scores[i]);
    }
    click("Command4");
    verifyControlsShowSheet();
    QCOMPARE(box("Text4_0")->text(), QStringLiteral("4"));
    QCOMPARE(box("Text4_1")->text(), QStringLiteral("3.3"));
    QCOMPARE(box("Text4_2")->text(), QStringLiteral("2"));
    // By exact arithmetic: the weights credit × grade point are 8, 9.9 and 8, 25.9 in all; the
    // weighted scores 760, 821.7 and 568 add up to 2149.7; 2149.7 / 25.9 × 0.7 = 58.1. The
    // expected text differs from that by rounding error, and these digits are pinned as shown.
    QCOMPARE(label("Label6")->text(), QStringLiteral("58.0999995360503"));
    // Computing again from the same entries must not build on the previous result.
    click("Command4");
    QCOMPARE(label("Label6")->text(), QStringLiteral("58.0999995360503"));

    click("Command5");
    verifyControlsShowSheet();
    // Command5 empties the entries only; the grade points and the result stay.
    QCOMPARE(box("Text2_1")->text(), QString());
    QCOMPARE(box("Text4_1")->text(), QStringLiteral("3.3"));
    QCOMPARE(label("Label6")->text(), QStringLiteral("58.0999995360503"));

    click("Command2");
    verifyControlsShowSheet();
    // Command2 brings the name back from the caption into the field, unlocks the credit and hides
    // the grade point, while the result stays.
    QCOMPARE(box("Text2_1")->text(), QStringLiteral("英语"));
    // This caption ends in an ASCII colon, whereas a row that was just added ends in the
    // full-width "：". The two texts are distinct, so neither can stand in for the other.
    QCOMPARE(label("Label2_1")->text(), QStringLiteral("课程名:"));
    QVERIFY(!box("Text3_1")->isReadOnly());
    QVERIFY(!box("Text4_1")->isVisible());
    QCOMPARE(label("Label6")->text(), QStringLiteral("58.0999995360503"));
    QVERIFY(messages.isEmpty());
}

void MainWindowTest::addedRowsStandBelowEachOther() {
    // Typed before the count is applied, so that the rows added afterwards have something to copy.
    typeInto("Text2_0", "数学");
    typeInto("Text3_0", "4");
    applyCount(3);
    for (int i = 0; i < 3; ++i) {
        auto top = [&](const char* array) {
            auto* w = control<QWidget>(row(array, i));
            return w->mapTo(form, QPoint(0, 0)).y();
        };
        // Each row is rounded from its own twips, not stepped from the row above: tops 1050, 1480
        // and 1910 give 70, 99 and 127 pixels, so the gaps are 29 and then 28.
        QCOMPARE(top("Text2"), pixels(0, 1050 + 430 * i, 0, 0).top());
        QCOMPARE(top("Text3"), top("Text2"));
        QCOMPARE(top("Text4"), top("Text2"));
        QCOMPARE(top("Label2"), pixels(0, 1110 + 430 * i, 0, 0).top());
        QCOMPARE(control<forms::qt::QtTextBox>(row("Text2", i))->twips().top, 1050.0f + 430.0f * i);
        QCOMPARE(control<forms::qt::QtLabel>(row("Label2", i))->twips().top, 1110.0f + 430.0f * i);
        // Each new row starts as a copy of row 0.
        QCOMPARE(box(row("Text2", i))->text(), QStringLiteral("数学"));
        QCOMPARE(box(row("Text3", i))->text(), QStringLiteral("4"));
        QCOMPARE(box(row("Text2", i))->size(), box("Text2_0")->size());
        QCOMPARE(box(row("Text2", i))->font(), box("Text2_0")->font());
        QVERIFY(!box(row("Text4", i))->isVisible());
    }
    verifyControlsShowSheet();
}

void MainWindowTest::scoreTypedLastIsGradedBeforeCompute() {
    enterCourses({{"高数", "4"}, {"物理", "3"}});
    typeInto("Text2_0", "90");
    typeInto("Text2_1", "80");
    QCOMPARE(box("Text4_1")->text(), QString());  // still has the focus: not graded yet
    click("Command4");
    QCOMPARE(box("Text4_1")->text(), QStringLiteral("3"));
    // Weights 4 × 4 = 16 and 3 × 3 = 9 make 25; (90 × 16 + 80 × 9) / 25 = 86.4, and 86.4 × 0.7 =
    // 60.48. Without the grade point of the last score this figure could not come out.
    QCOMPARE(label("Label6")->text(), QStringLiteral("60.48"));
    // A later score in no band empties the grade point instead of keeping the old one.
    typeInto("Text2_1", "89.5");
    // Typed only to take the focus from Text2_1, whose score is graded when it is left.
    typeInto("Text2_0", "90");
    QCOMPARE(box("Text4_1")->text(), QString());
    verifyControlsShowSheet();
}

void MainWindowTest::negativeCountIsToldOnceAndChangesNothing() {
    typeInto("Text1", "-2");
    // This click causes two events, the focus leaving Text1 and the button's own click, yet only
    // one message may come of them.
    click("command1");
    QCOMPARE(messages.size(), 1);
    QCOMPARE(messages[0].text, QStringLiteral("课程数不能小于0"));
    QCOMPARE(messages[0].title, QStringLiteral("错误"));
    QCOMPARE(messages[0].style, forms::kCritical);
    // The single row the window starts with.
    QCOMPARE(program->sheet().rows().size(), 1u);
    QVERIFY(button("command1")->isEnabled());
    QVERIFY(!button("Command3")->isEnabled());
    verifyControlsShowSheet();
    applyCount(2);
    // Still the one message from before: a valid count adds none.
    QCOMPARE(messages.size(), 1);
    QCOMPARE(program->sheet().rows().size(), 2u);
}

void MainWindowTest::countOutOfRange() {
    typeInto("Text1", "40000");
    click("command1");
    QCOMPARE(messages.size(), 1);
    QCOMPARE(messages[0].text, QStringLiteral("课程数超出范围"));
    QCOMPARE(messages[0].title, QStringLiteral("错误"));
    // The focus goes back to the count, where the user has to correct it.
    QVERIFY(box("Text1")->hasFocus());
    QVERIFY(button("command1")->isEnabled());
    QCOMPARE(program->sheet().rows().size(), 1u);
}

void MainWindowTest::failedComputation_data() {
    QTest::addColumn<QStringList>("credits");
    QTest::addColumn<QStringList>("scores");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("focus");  // empty: stays where it was

    QTest::newRow("credit not a number")
        << QStringList{"4", "x"} << QStringList{"90", "80"} << "第2门课程的学分不是数字"
        << "Text3_1";
    // typeInto() types nothing for an empty score, so the second field stays as Command3 left it.
    QTest::newRow("empty score") << QStringList{"4", "3"} << QStringList{"90", ""}
                                 << "第2门课程的成绩不是数字"
                                 << "Text2_1";
    // 101 lies above the top band. The other score is valid, so the message must name the first
    // course.
    QTest::newRow("score in no band")
        << QStringList{"4", "3"} << QStringList{"101", "80"} << "第1门课程的成绩不在绩点范围内"
        << "Text2_0";
    // Both scores have grade points, but with credits of 0 the sum of credit × grade point, the
    // divisor, is 0.
    QTest::newRow("zero weight") << QStringList{"0", "0"} << QStringList{"90", "80"}
                                 << "学分×绩点之和为0，无法计算"
                                 << "";
    // Score times credit is -1e60, far outside a float's range though within a double's. A score
    // this low still has the grade point 1.
    QTest::newRow("overflow") << QStringList{"1e30", "1"} << QStringList{"-1e30", "80"}
                              << "计算结果超出范围"
                              << "";
}

void MainWindowTest::failedComputation() {
    QFETCH(QStringList, credits);
    QFETCH(QStringList, scores);
    QFETCH(QString, message);
    QFETCH(QString, focus);

    // A computation that succeeds comes first, so there is an earlier result for the failing one
    // to leave untouched.
    enterCourses({{"甲", "1"}, {"乙", "1"}});
    typeInto("Text2_0", "90");
    typeInto("Text2_1", "80");
    click("Command4");
    const QString earlier = label("Label6")->text();
    QVERIFY(!earlier.isEmpty());

    // Unlocks the credits, which Command3 below locks again before the scores are typed.
    click("Command2");
    for (int i = 0; i < 2; ++i) {
        typeInto(row("Text3", i), credits[i]);
    }
    click("Command3");
    for (int i = 0; i < 2; ++i) {
        typeInto(row("Text2", i), scores[i]);
    }
    click("Command4");
    QCOMPARE(messages.size(), 1);
    QCOMPARE(messages[0].text, message);
    QCOMPARE(messages[0].title, QStringLiteral("错误"));
    QCOMPARE(messages[0].style, forms::kCritical);
    QCOMPARE(label("Label6")->text(), earlier);
    // With no field to blame, the focus stays on the button clicked last.
    QCOMPARE(QApplication::focusWidget()->objectName(), focus.isEmpty() ? "Command4" : focus);
    verifyControlsShowSheet();
}

void MainWindowTest::enterAndEscapePressNothing() {
    QSignalSpy clicked(button("command1"), &QPushButton::clicked);
    typeInto("Text1", "3");
    QTest::keyClick(box("Text1"), Qt::Key_Return);
    QTest::keyClick(box("Text1"), Qt::Key_Escape);
    QCOMPARE(clicked.count(), 0);
    QCOMPARE(program->sheet().rows().size(), 1u);
    for (QPushButton* b : form->findChildren<QPushButton*>()) {
        // A default or auto-default button is what a dialog would press on Return, so neither
        // property may be set.
        QVERIFY(!b->isDefault() && !b->autoDefault());
    }
}

void MainWindowTest::countFieldAfterApplyingChangesNothing() {
    applyCount(2);
    // The field still takes text after the count has been applied, but with command1 disabled
    // there is no way to apply it.
    typeInto("Text1", "5");
    QCOMPARE(program->sheet().rows().size(), 2u);
    QVERIFY(!button("command1")->isEnabled());
    verifyControlsShowSheet();
}

void MainWindowTest::longResultShrinksToFit() {
    enterCourses({{"甲", "3"}});
    typeInto("Text2_0", "85");
    click("Command4");
    QLabel* result = label("Label6");
    // With one course the weight cancels out, leaving 85 × 0.7 = 59.5 apart from rounding error.
    // The long digits are what the label has to find room for.
    QCOMPARE(result->text(), QStringLiteral("59.4999979551849"));
    QVERIFY(QFontMetricsF(result->font()).horizontalAdvance(result->text()) <= result->width());
    // 42 points is the label's size at the start, so the font must really have been made smaller.
    QVERIFY(result->font().pointSizeF() < 42);
    QVERIFY(result->textInteractionFlags() & Qt::TextSelectableByMouse);
}

// Up to fifteen rows the window looks as laid out, with no scroll bar.
void MainWindowTest::fifteenRowsFitTheWindow() {
    auto* area = form->findChild<QScrollArea*>();
    QVERIFY(area != nullptr);
    applyCount(15);
    QCoreApplication::processEvents();  // the scroll area lays itself out when events run
    QVERIFY(!area->verticalScrollBar()->isVisible());
    auto* last = box("Text2_14");
    // Row 14 runs from 7070 to 7400 twips, which puts its bottom at pixel 493 of the window's 505.
    QVERIFY(last->mapTo(form, QPoint(0, last->height())).y() <= form->height());
}

void MainWindowTest::rowsBeyondTheLowerEdgeScroll() {
    auto* area = form->findChild<QScrollArea*>();
    QVERIFY(area != nullptr);
    auto bottomInWindow = [this](const QString& name) {
        auto* w = control<QWidget>(name);
        return w->mapTo(form, QPoint(0, w->height())).y();
    };
    applyCount(20);
    QCoreApplication::processEvents();
    QVERIFY(area->verticalScrollBar()->isVisible());
    // The sixteenth row's top lies 75 twips (5 pixels) above the lower edge.
    QWidget* sixteenth = box("Text2_15");
    QCOMPARE(form->height() - sixteenth->mapTo(form, QPoint(0, 0)).y(), 5);
    // Tab from row to row scrolls each next row into view; the headers stay.
    const QPoint header = label("Label3")->pos();
    box("Text2_0")->setFocus(Qt::TabFocusReason);
    // Two stops a row, Text2 and Text3, as Text4 is hidden before score entry: 38 Tabs lead from
    // row 0 to row 19.
    for (int i = 0; i < 2 * 19; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }
    QVERIFY(box("Text2_19")->hasFocus());
    QVERIFY(bottomInWindow("Text2_19") <= form->height());
    // An empty visible region would mean that the field has the focus but is clipped away by the
    // viewport.
    QVERIFY(!box("Text2_19")->visibleRegion().isEmpty());
    QCOMPARE(label("Label3")->pos(), header);
    QCOMPARE(button("Command3")->mapTo(form, QPoint(0, 0)), pixels(5250, 1050, 0, 0).topLeft());
}

// A row's native controls: named, described and placed as the row, and in view.
void MainWindowTest::verifyRowShown(int i) const {
    const QString number = QString::number(i + 1);
    QLineEdit* entry = box(row("Text2", i));
    QCOMPARE(entry->accessibleName(), "第" + number + "门课程");
    QCOMPARE(box(row("Text3", i))->accessibleName(), "第" + number + "门学分");
    QCOMPARE(box(row("Text4", i))->accessibleName(), "第" + number + "门绩点");
    QVERIFY(!entry->visibleRegion().isEmpty());
    // Where the row stands in the window, the table scrolled by its scroll bar's value.
    const int scrolled = tableArea()->verticalScrollBar()->value();
    // Rounded to pixels first and then moved by the bar's value, so the place must match exactly
    // at any scroll position.
    QCOMPARE(entry->mapTo(form, QPoint(0, 0)).y(),
             pixels(0, 1050 + 430 * i, 0, 0).top() - scrolled);
    QCOMPARE(label(row("Label2", i))->mapTo(form, QPoint(0, 0)).y(),
             pixels(0, 1110 + 430 * i, 0, 0).top() - scrolled);
    QVERIFY(tableArea()->widget()->findChildren<QWidget*>().size() <= 200);
}

void MainWindowTest::firstAndLastRows_data() {
    QTest::addColumn<int>("count");
    QTest::newRow("40 rows") << 40;
    // The last row's top is at 1050 + 430 × 32766 = 14090430 twips, or 939362 pixels, so the
    // placing is tried far from zero as well.
    QTest::newRow("32767 rows") << 32767;
}

// The first and last rows, reached by the scroll bar, by the wheel and by Tab.
void MainWindowTest::firstAndLastRows() {
    QFETCH(int, count);
    const int last = count - 1;
    // Row 0's text is copied into each added row, which gives the last row a known text before
    // anyone has touched it.
    typeInto("Text2_0", "首");
    applyCount(count);
    QCOMPARE(tableArea()->accessibleDescription(), QStringLiteral("共%1门课程").arg(count));
    verifyRowShown(0);
    // The last row is out of view and exists only in the records so far.
    QVERIFY(form->findChild<QLineEdit*>(row("Text2", last)) == nullptr);
    QScrollBar* bar = tableArea()->verticalScrollBar();
    bar->setValue(bar->maximum());
    verifyRowShown(last);
    QCOMPARE(box(row("Text2", last))->text(), QStringLiteral("首"));
    QVERIFY(form->findChild<QLineEdit*>("Text2_0") == nullptr);
    // Gives the last row a text of its own, so that its caption can be told from the copies later
    // on.
    typeInto(row("Text2", last), "末");
    typeInto("Text1", "1");  // the focus leaves the table
    // Ends only if each turn moves the bar towards 0.
    while (bar->value() > 0) {
        wheel(10);
    }
    verifyRowShown(0);
    verifyControlsShowSheet();

    // In score entry Tab reaches every field; Shift+Tab from the button after the table goes
    // into the last row, scrolled into view, and Tab out of it again.
    click("Command3");
    box("Text1")->setFocus(Qt::MouseFocusReason);
    QTest::keyClick(box("Text1"), Qt::Key_Tab);
    // command1 and Command3 are both disabled by now, so Tab from Text1 goes to Command6.
    QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("Command6"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("Text2_0"));
    button("Command2")->setFocus(Qt::MouseFocusReason);
    QTest::keyClick(button("Command2"), Qt::Key_Backtab);
    // Score entry shows the grade points, so the last stop in the table is Text4 of the last row,
    // although that row was out of view.
    QCOMPARE(QApplication::focusWidget()->objectName(), row("Text4", last));
    verifyRowShown(last);
    QCOMPARE(label(row("Label2", last))->text(), QStringLiteral("末"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("Command2"));
    verifyControlsShowSheet();
}

void MainWindowTest::scrolledAwayFieldKeepsTheFocusAndCommitsItsRow() {
    applyCount(40);
    click("Command3");
    typeInto("Text2_1", "95");
    wheel(-20);  // down, far
    // Still found by name: the widget of the focused field is kept when its row leaves the view.
    QLineEdit* field = box("Text2_1");
    QVERIFY(field->hasFocus());
    QVERIFY(field->visibleRegion().isEmpty());
    verifyControlsShowSheet();
    // The click takes the focus first, so row 1's score of 95 is graded as 4, and only then are
    // the entries cleared.
    click("Command5");
    const auto& rows = program->sheet().rows();
    QCOMPARE(rows[1].gradePointText, std::string("4"));
    for (std::size_t i = 0; i < rows.size(); ++i) {
        // Only row 1 may have a grade point. One anywhere else would mean that the commit went to
        // the wrong row.
        QCOMPARE(rows[i].gradePointText.empty(), i != 1);
    }
    // Once it has lost the focus, a field out of view no longer keeps its widget.
    QVERIFY(form->findChild<QLineEdit*>("Text2_1") == nullptr);
    verifyControlsShowSheet();
}

void MainWindowTest::typingIntoAFieldScrolledAwayBringsItBack() {
    applyCount(40);
    typeInto("Text2_1", "线代");
    for (int i = 0; i < 3; ++i) {
        // The keys go to the focused field, yet it is the table that scrolls.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_PageDown);
    }
    QLineEdit* field = box("Text2_1");
    QVERIFY(field->hasFocus());
    QVERIFY(field->visibleRegion().isEmpty());
    // No click and no selection here, so the character is added at the cursor and gives "线代2".
    QTest::keyClicks(field, "2");
    QVERIFY(!field->visibleRegion().isEmpty());
    QCOMPARE(program->sheet().rows()[1].entryText, std::string("线代2"));
    // Takes the focus away, without which the widget for row 1 would be kept and the next check
    // would fail.
    typeInto("Text1", "1");
    QScrollBar* bar = tableArea()->verticalScrollBar();
    bar->setValue(bar->maximum());
    QVERIFY(form->findChild<QLineEdit*>("Text2_1") == nullptr);
    bar->setValue(0);
    // The text has outlived its widget, because it is held in the records.
    QCOMPARE(box("Text2_1")->text(), QStringLiteral("线代2"));
    verifyControlsShowSheet();
}

void MainWindowTest::closing_data() {
    QTest::addColumn<bool>("byExitButton");
    QTest::newRow("exit button") << true;
    QTest::newRow("frame close box") << false;
}

void MainWindowTest::closing() {
    QFETCH(bool, byExitButton);
    enterCourses({{"甲", "3"}});
    // Left with the focus still in the field, so the window closes on an entry that has not been
    // committed.
    typeInto("Text2_0", "85");
    if (byExitButton) {
        click("Command6");
    } else {
        QVERIFY(form->close());
    }
    // `form` can still be asked, because closing hides the window while `program` goes on owning
    // it.
    QVERIFY(!form->isVisible());
    QVERIFY(messages.isEmpty());
}

// Seeded random sessions through the window: clicks on enabled buttons, typing, Tab and
// clicks into fields, with every control equal to the sheet after every event.
void MainWindowTest::randomSessions() {
    const QStringList commands{"command1", "Command3", "Command2", "Command4", "Command5"};
    // Valid and invalid counts, credits and scores are mixed on purpose, as any of them may land
    // in any field. The full-width "３．７" goes in through the input method.
    const QStringList texts{"",       "3",    "2.5",  "-2",  "40000", "abc",  "优秀",
                            "95",     "89.5", "101",  "63",  "0",     "1e30", "-1e30",
                            "３．７", "85分", " 72 ", "1.5", "40"};
    for (unsigned seed = 1; seed <= 60; ++seed) {
        const QByteArray trace = "session seed " + QByteArray::number(seed);
        // A seed gives the same session again with the same standard library; how
        // uniform_int_distribution maps the numbers is left to each library.
        std::mt19937 random(seed);
        auto pick = [&random](qsizetype n) {
            // Gives 0 to n - 1, so n must be at least 1: the lists picked from may not be empty.
            return static_cast<qsizetype>(
                std::uniform_int_distribution<qsizetype>(0, n - 1)(random));
        };
        // Qt Test calls these two only around the whole function, so each session makes its own
        // fresh window here.
        cleanup();
        init();
        for (int step = 0; step < 30; ++step) {
            QList<QLineEdit*> fields;  // where a click can reach
            // Gathered anew at each step, since scrolling and changes of focus make, release and
            // rename the row fields.
            for (QLineEdit* field : form->findChildren<QLineEdit*>()) {
                if (field->isVisibleTo(form) && !field->isReadOnly() &&
                    !field->visibleRegion().isEmpty()) {
                    fields << field;
                }
            }
            // Cases 2 and 3 both fall to the default, so typing comes up twice as often as each
            // other action.
            switch (pick(5)) {
                case 4:  // the table scrolls under the focus, by wheel, page or scroll bar
                    switch (pick(3)) {
                        case 0:
                            // From -3 to 3 notches; 0 sends an event that turns nothing.
                            wheel(static_cast<int>(pick(7)) - 3);
                            break;
                        case 1:
                            QTest::keyClick(QApplication::focusWidget(),
                                            pick(2) == 0 ? Qt::Key_PageDown : Qt::Key_PageUp);
                            break;
                        default: {
                            QScrollBar* bar = tableArea()->verticalScrollBar();
                            // The + 1 lets the bar's maximum itself be chosen, and keeps the range
                            // valid when nothing can scroll.
                            bar->setValue(static_cast<int>(pick(bar->maximum() + 1)));
                        }
                    }
                    break;
                case 0: {
                    QStringList enabled;
                    for (const QString& name : commands) {
                        if (button(name)->isEnabled()) {
                            enabled << name;
                        }
                    }
                    QTest::mouseClick(button(enabled[pick(enabled.size())]), Qt::LeftButton);
                    break;
                }
                case 1:
                    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
                    break;
                default: {
                    QLineEdit* field = fields[pick(fields.size())];
                    QTest::mouseClick(field, Qt::LeftButton);
                    field->selectAll();
                    typeText(field, texts[pick(texts.size())]);
                }
            }
            // Random entries may well raise messages. They are dropped, since only the agreement
            // of controls and sheet is tested here.
            messages.clear();
            verifyControlsShowSheet();
            // A failed check returns only from verifyControlsShowSheet(), so the failure has to be
            // asked for here. It stops the sessions and reports the seed to repeat.
            if (QTest::currentTestFailed()) {
                QFAIL(trace.constData());
            }
        }
    }
}

// Supplies main() with a QApplication. As the Q_OBJECT class is defined in a .cpp file, its moc
// file is included right after.
QTEST_MAIN(MainWindowTest)
#include "main_window_test.moc"
