// SPDX-License-Identifier: MIT
// Drives the real window headless: typing, clicks, focus changes, and what each control shows.
#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTest>
#include <QTimer>
#include <QWheelEvent>
#include <QWindow>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <span>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "behaviour_table.h"
#include "forms_qt.h"
#include "handler_log.h"
#include "label_qt.h"
#include "main_window.h"
#include "text_box_qt.h"

namespace {

struct Message {
    QString text;
    forms::MessageBoxStyle style;
    QString title;
};

// Pixels of a place in twips, worked out here rather than by the forms layer.
QRect pixels(int left, int top, int width, int height) {
    auto px = [](int twips) { return (twips + 7) / 15; };
    return {QPoint(px(left), px(top)), QPoint(px(left + width) - 1, px(top + height) - 1)};
}

// Records every event that reaches a text box which still reports to the window while the
// window is being destroyed: what the box would report to may be gone by then.
class LateEventWatch : public QObject {
  public:
    QStringList late;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (auto* box = dynamic_cast<forms::qt::QtTextBox*>(watched);
            box != nullptr && box->reporting()) {
            late << QStringLiteral("%1 got event %2").arg(box->objectName()).arg(event->type());
        }
        return false;
    }
};

// Where `image` holds ink: the box round its pixels darker than the gray `darkerThan`.
QRect inkBox(const QImage& image, int darkerThan) {
    QRect box;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (qGray(image.pixel(x, y)) < darkerThan) {
                box |= QRect(x, y, 1, 1);
            }
        }
    }
    return box;
}

// The rows of the table this suite plays.
const std::vector<behaviour::Row>& tableRows() {
    static const std::vector<behaviour::Row> rows = behaviour::rows("qt");
    return rows;
}

}  // namespace

class QtSuite : public QObject {
    Q_OBJECT

  private Q_SLOTS:
    void init();
    void cleanup();

    void firstState_data();
    void firstState();
    void windowFrameAndTexts();
    void behaviourTable_data();
    void behaviourTable();
    void focusPoliciesAndNames();
    void captionsShowAsTyped_data();
    void captionsShowAsTyped();
    void editsFromOutsideTheKeyboardReachTheSheet_data();
    void editsFromOutsideTheKeyboardReachTheSheet();
    void assistiveEditsLeaveReadOnlyBoxes_data();
    void assistiveEditsLeaveReadOnlyBoxes();
    void fieldsAreHeardAsTheirCourses_data();
    void fieldsAreHeardAsTheirCourses();
    void resultIsANotificationNamedByItsFigure();
    void longCourseNameKeepsToOneLine();
    void clearCaptionIsWholeInItsButton();
    void resultFitsItsLabel_data();
    void resultFitsItsLabel();
    void resultSelectsWithoutTakingTheFocus();
    void fifteenRowsFitTheWindow();
    void rowsBeyondTheLowerEdgeScroll();
    void firstAndLastRows_data();
    void firstAndLastRows();
    void destroyingTheWindowReachesNoControl();
    void randomSessions();

  private:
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
        QTest::mouseClick(field, Qt::LeftButton);
        QVERIFY(field->hasFocus());
        field->selectAll();
        typeText(field, text);
    }
    // ASCII comes from the keyboard, Chinese from the input method, as for a real user.
    static void typeText(QWidget* field, const QString& text) {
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
        QVERIFY2(b->isEnabled(), qPrintable(name + " is disabled"));
        QTest::mouseClick(b, Qt::LeftButton);
    }
    void applyCount(int count) {
        typeInto("Text1", QString::number(count));
        click("command1");
    }
    void enterCourses(const QList<std::pair<QString, QString>>& courses) {
        applyCount(static_cast<int>(courses.size()));
        for (int i = 0; i < courses.size(); ++i) {
            typeInto(row("Text2", i), courses[i].first);
            typeInto(row("Text3", i), courses[i].second);
        }
        click("Command3");
    }
    void verifyControlsShowSheet() const;
    static void pasteByContextMenu(QLineEdit* field, const QString& text);
    static void editThroughAccessibility(QLineEdit* field, const QString& how, const QString& text);
    void verifyNativeControlsShowTheirRows() const;
    void verifyRowShown(int i) const;
    QScrollArea* tableArea() const { return control<QScrollArea>("RowTable"); }
    // A wheel notch over the table: negative turns scroll down.
    void wheel(int notches) const {
        QWidget* viewport = tableArea()->viewport();
        const QPointF at(viewport->width() / 2.0, viewport->height() / 2.0);
        QWheelEvent turn(at, viewport->mapToGlobal(at), QPoint(), QPoint(0, 120 * notches),
                         Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(viewport, &turn);
    }

    // Form1's behaviour table played through the window by Qt Test's input, read from the
    // window's widgets.
    class TablePlayer final : public behaviour::Player {
      public:
        explicit TablePlayer(QtSuite& suite) : suite_(suite) {}
        int exitCode = -1;  // of the event loop a step that closes the window ran in

        void click(const std::string& name) override;
        void type(const std::string& name, const std::string& text) override;
        void keys(const std::string& text) override;
        void key(behaviour::Key key) override;
        void select(const std::string& name) override;
        // A notch at a time, as a wheel turns: Qt scrolls a page at most for each turn.
        void wheel(int notches) override {
            for (int i = 0; i < std::abs(notches); ++i) {
                suite_.wheel(notches > 0 ? -1 : 1);
            }
        }
        void scrollBar(bool down) override;
        void closeFrame() override { suite_.form->windowHandle()->close(); }
        void clearClipboard() override { QApplication::clipboard()->clear(); }
        void closing(const std::function<void()>& step) override;

        std::optional<behaviour::Seen> seen(const std::string& name) override;
        std::string focused() override;
        std::size_t rows() override { return suite_.records->rows(); }
        std::string selection(const std::string& label) override {
            return find<QLabel>(label)->selectedText().toStdString();
        }
        std::string clipboard() override { return QApplication::clipboard()->text().toStdString(); }
        bool closed() override { return exitCode == 0 && !suite_.form->isVisible(); }
        std::string readMessage(const std::string& text) override;
        std::optional<std::string> unreadMessage() override;
        std::string afterStep() override;

      private:
        // The control named, or the step fails (where the suite's own lookup would abort).
        template <typename Control>
        Control* find(const std::string& name) const {
            auto* found = suite_.form->findChild<Control*>(QString::fromStdString(name));
            if (found == nullptr) {
                throw std::runtime_error("no control named " + name);
            }
            return found;
        }

        QtSuite& suite_;
    };

    // Before the program, which may log into it until it is gone.
    TablePlayer player{*this};
    std::unique_ptr<Form1> program;
    const forms::RowTable* records = nullptr;  // behind the rows
    QWidget* form = nullptr;                   // the window the program shows
    QList<Message> messages;
};

void QtSuite::init() {
    messages.clear();
    forms::qt::setMessageBoxHandler(
        [this](QWidget*, const QString& text, forms::MessageBoxStyle style, const QString& title) {
            messages.push_back({text, style, title});
        });
    auto made = forms::qt::makeForm(Form1::form());
    form = forms::qt::widgetOf(*made);
    forms::Form& madeForm = *made;
    player.exitCode = -1;
    program = std::make_unique<Form1>(behaviour::logHandlers(std::move(made), player.handlers));
    records = forms::qt::tableOf(madeForm);
    program->show();
    QApplication::setActiveWindow(form);
    QVERIFY(QTest::qWaitForWindowActive(form));
}

void QtSuite::cleanup() {
    program.reset();
    form = nullptr;
    forms::qt::setMessageBoxHandler({});
}

// Every control shows its sheet field, as the binding table has it: the rows' elements are
// read from the table's records, and each native control shows the element it is named after.
void QtSuite::verifyControlsShowSheet() const {
    const ws::CourseSheet& sheet = program->sheet();
    QCOMPARE(box("Text1")->text().toStdString(), sheet.countText());
    const auto& rows = sheet.rows();
    QCOMPARE(records->rows(), rows.size());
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
        QVERIFY(records->element(text4, i).readOnly);
        QCOMPARE(records->element(text4, i).shown, r.gradePointVisible);
        QCOMPARE(records->element(text2, i).shown, r.rowVisible);
        QCOMPARE(records->element(label2, i).shown, r.rowVisible);
        QCOMPARE(records->element(text3, i).shown, r.rowVisible);
    }
    verifyNativeControlsShowTheirRows();
    QCOMPARE(button("command1")->isEnabled(), sheet.confirmEnabled());
    QCOMPARE(button("Command3")->isEnabled(), sheet.prepareEnabled());
    QCOMPARE(button("Command2")->isEnabled(), sheet.editEnabled());
    QCOMPARE(button("Command4")->isEnabled(), sheet.computeEnabled());
    QCOMPARE(button("Command5")->isEnabled(), sheet.clearEnabled());
    QVERIFY(button("Command6")->isEnabled());
    QCOMPARE(label("Label5")->isVisibleTo(form), sheet.scoreHeaderVisible());
    QCOMPARE(label("Label6")->text().toStdString(), sheet.resultText());
}

// Picks the action whose caption starts with `caption` from the widget's own context menu,
// by mouse, as a user does.
void chooseFromContextMenu(QWidget* widget, const QString& caption) {
    const QPoint at(2, widget->height() / 2);
    QContextMenuEvent request(QContextMenuEvent::Mouse, at, widget->mapToGlobal(at));
    QApplication::sendEvent(widget, &request);
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    QVERIFY(menu != nullptr);
    QAction* chosen = nullptr;
    for (QAction* action : menu->actions()) {
        if (action->text().startsWith(caption)) {
            chosen = action;
        }
    }
    QVERIFY2(chosen != nullptr && chosen->isEnabled(), qPrintable(caption));
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(chosen).center());
    QVERIFY(QApplication::activePopupWidget() == nullptr);
}

// A label's caption from its left to its right edge, by the mouse.
void selectByMouse(QLabel* label) {
    const QPoint from(1, label->height() / 2);
    const QPoint to(label->width() - 1, label->height() / 2);
    QTest::mousePress(label, Qt::LeftButton, {}, from);
    QTest::mouseMove(label, to);
    QTest::mouseRelease(label, Qt::LeftButton, {}, to);
}

void QtSuite::pasteByContextMenu(QLineEdit* field, const QString& text) {
    QApplication::clipboard()->setText(text);
    chooseFromContextMenu(field, QStringLiteral("&Paste"));
}

// An assistive technology's edit, through the box's accessible interface as the
// accessibility bridge calls it (AT-SPI's SetTextContents is a replaceText of everything).
void QtSuite::editThroughAccessibility(QLineEdit* field, const QString& how, const QString& text) {
    if (how == "context menu paste") {
        pasteByContextMenu(field, text);
        return;
    }
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(field);
    QVERIFY(accessible != nullptr);
    QAccessibleEditableTextInterface* editable = accessible->editableTextInterface();
    QVERIFY(editable != nullptr && accessible->textInterface() != nullptr);
    if (how == "insert") {
        editable->insertText(1, text);
    } else if (how == "delete") {
        editable->deleteText(0, 1);
    } else if (how == "set contents") {
        editable->replaceText(0, accessible->textInterface()->characterCount(), text);
    } else if (how == "set value") {
        accessible->setText(QAccessible::Value, text);
    } else {
        QFAIL(qPrintable("no edit " + how));
    }
}

void QtSuite::verifyNativeControlsShowTheirRows() const {
    QWidget* rows = tableArea()->widget();
    const QList<QWidget*> natives = rows->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    QVERIFY(natives.size() <= 200);
    for (QWidget* native : natives) {
        const QString name = native->objectName();
        if (name.isEmpty()) {  // spare
            QVERIFY(!native->isVisibleTo(form));
            continue;
        }
        const qsizetype underscore = name.indexOf(u'_');
        const auto column = records->columnNamed(name.left(underscore).toStdString());
        QVERIFY(column.has_value());
        const std::size_t index = name.mid(underscore + 1).toULong();
        const forms::RowTable::Element& element = records->element(*column, index);
        QCOMPARE(native->isVisibleTo(form), element.shown);
        // Where the view shows its row, and the name a screen reader hears for it.
        QCOMPARE(native->mapTo(form, QPoint(0, 0)).y(),
                 pixels(0, static_cast<int>(element.rect.top), 0, 0).top() -
                     tableArea()->verticalScrollBar()->value());
        // Heard as the mode has it.
        const form1::RowSpeech& speech = form1::rowSpeech(program->sheet().mode());
        const QString columnName = name.left(underscore);
        const form1::FieldSpeech* heard = columnName == u"Text2"   ? &speech.entry
                                          : columnName == u"Text3" ? &speech.credit
                                          : columnName == u"Text4" ? &speech.gradePoint
                                                                   : nullptr;
        if (heard != nullptr) {
            QCOMPARE(native->accessibleName().toStdString(),
                     forms::elementAccessibleName(heard->name, index));
        }
        if (auto* field = qobject_cast<forms::qt::QtTextBox*>(native)) {
            QCOMPARE(field->QLineEdit::text().toStdString(), element.text);
            QCOMPARE(field->isReadOnly(), element.readOnly);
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
        const QRect place = pixels(0, 1050 + 430 * static_cast<int>(i), 0, 330);
        const int top = place.top() - 70 - scrolled;
        if (top >= height) {
            break;
        }
        if (top + place.height() > 0 && records->element(0, i).shown) {
            QVERIFY2(box(row("Text2", static_cast<int>(i)))->isVisibleTo(form),
                     qPrintable(row("Text2", static_cast<int>(i))));
        }
    }
}

void QtSuite::firstState_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QRect>("place");
    QTest::addColumn<double>("points");  // 0: the window's interface font
    QTest::addColumn<bool>("bold");
    QTest::addColumn<bool>("shown");
    QTest::addColumn<bool>("enabled");

    const QString formula = QStringLiteral("=【∑（学习成绩×学分×绩点）∕∑（学分×绩点）】×70%");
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
    add("Label8", QString(), pixels(5355, 4620, 4635, 2115), 12, false, true, true);
}

void QtSuite::firstState() {
    QFETCH(QString, name);
    QFETCH(QString, text);
    QFETCH(QRect, place);
    QFETCH(double, points);
    QFETCH(bool, bold);
    QFETCH(bool, shown);
    QFETCH(bool, enabled);

    auto* widget = control<QWidget>(name);
    const QRect inWindow(widget->mapTo(form, QPoint(0, 0)), widget->size());
    QCOMPARE(inWindow, place);
    QCOMPARE(widget->isVisible(), shown);
    QCOMPARE(widget->isEnabled(), enabled);
    const QFont font = widget->font();
    QCOMPARE(font.pointSizeF(), points == 0 ? form->font().pointSizeF() : points);
    QCOMPARE(font.bold(), bold);
    QVERIFY(!font.italic() && !font.underline() && !font.strikeOut());
    if (!text.isNull()) {
        const QString actual = qobject_cast<QLabel*>(widget)      ? label(name)->text()
                               : qobject_cast<QLineEdit*>(widget) ? box(name)->text()
                                                                  : button(name)->text();
        QCOMPARE(actual, text);
    }
    // The faces render Chinese: each Chinese text has a face that holds its characters.
    QVERIFY(QFontInfo(font).exactMatch() || QFontMetricsF(font).inFont(QChar(0x8BFE)));
}

void QtSuite::windowFrameAndTexts() {
    QCOMPARE(form->size(), QSize(677, 505));
    const Qt::WindowFlags flags = form->windowFlags();
    QVERIFY(flags & Qt::WindowMinimizeButtonHint);
    QVERIFY(!(flags & Qt::WindowMaximizeButtonHint));
    QVERIFY(form->windowTitle().startsWith(QStringLiteral("加权成绩计算器---------")));
    QVERIFY(!form->windowTitle().contains(QStringLiteral("----------")));

    // The instructions as one line, with their runs of 7, 2 and 35 blanks.
    const QString instructions = label("Label8")->text();
    QVERIFY(instructions.startsWith(QStringLiteral("操作说明：1填入课程数点击“确定”")));
    QVERIFY(instructions.endsWith(QStringLiteral("4完成一次计算后单击“CE”再次填入成绩计算。")));
    QVERIFY(
        instructions.contains(QStringLiteral("“=【∑（学习成绩×学分×绩点）∕∑（学分×绩点）】×70%”")));
    QList<int> runs;
    for (const auto& match : QRegularExpression(QStringLiteral(" +")).globalMatch(instructions)) {
        runs << static_cast<int>(match.capturedLength());
    }
    QCOMPARE(runs, (QList<int>{7, 2, 35}));
    QVERIFY(!instructions.contains(u'\n'));

    // Resizing the frame moves and resizes nothing.
    const QRect before = button("Command5")->geometry();
    form->resize(900, 700);
    QCOMPARE(button("Command5")->geometry(), before);
    form->resize(300, 200);
    QCOMPARE(button("Command5")->geometry(), before);
}

void QtSuite::TablePlayer::click(const std::string& name) {
    QWidget* window = suite_.form;
    if (name == "Form1") {
        QTest::mouseClick(window, Qt::LeftButton, {},
                          QPoint(window->width() - 2, window->height() - 2));
    } else {
        QTest::mouseClick(find<QWidget>(name), Qt::LeftButton);
    }
}

void QtSuite::TablePlayer::type(const std::string& name, const std::string& text) {
    auto* field = find<QLineEdit>(name);
    QTest::mouseClick(field, Qt::LeftButton);
    if (!field->hasFocus()) {
        throw std::runtime_error(name + " took no focus from the click");
    }
    field->selectAll();
    if (text.empty()) {
        QTest::keyClick(field, Qt::Key_Backspace);
    }
    typeText(field, QString::fromStdString(text));
}

void QtSuite::TablePlayer::keys(const std::string& text) {
    typeText(QApplication::focusWidget(), QString::fromStdString(text));
}

void QtSuite::TablePlayer::key(behaviour::Key key) {
    using behaviour::Key;
    static const std::map<Key, std::pair<Qt::Key, Qt::KeyboardModifiers>> qtKeys{
        {Key::Tab, {Qt::Key_Tab, Qt::NoModifier}},
        {Key::ShiftTab, {Qt::Key_Backtab, Qt::ShiftModifier}},
        {Key::Enter, {Qt::Key_Return, Qt::NoModifier}},
        {Key::KeypadEnter, {Qt::Key_Enter, Qt::KeypadModifier}},
        {Key::Space, {Qt::Key_Space, Qt::NoModifier}},
        {Key::Escape, {Qt::Key_Escape, Qt::NoModifier}},
        {Key::PageDown, {Qt::Key_PageDown, Qt::NoModifier}},
        {Key::PageUp, {Qt::Key_PageUp, Qt::NoModifier}},
        {Key::ShiftHome, {Qt::Key_Home, Qt::ShiftModifier}},
        {Key::CtrlC, {Qt::Key_C, Qt::ControlModifier}},
        {Key::CtrlInsert, {Qt::Key_Insert, Qt::ControlModifier}},
    };
    const auto& [pressed, modifiers] = qtKeys.at(key);
    QWidget* to = QApplication::focusWidget();
    QTest::keyClick(to != nullptr ? to : suite_.form, pressed, modifiers);
}

void QtSuite::TablePlayer::select(const std::string& name) {
    selectByMouse(find<QLabel>(name));
}

// A click on the groove of the table's scroll bar, where the style has the page below (above)
// the thumb.
void QtSuite::TablePlayer::scrollBar(bool down) {
    QScrollBar* bar = suite_.tableArea()->verticalScrollBar();
    QStyleOptionSlider option;
    option.initFrom(bar);
    option.orientation = bar->orientation();
    option.minimum = bar->minimum();
    option.maximum = bar->maximum();
    option.sliderPosition = bar->sliderPosition();
    option.sliderValue = bar->value();
    option.singleStep = bar->singleStep();
    option.pageStep = bar->pageStep();
    option.subControls = QStyle::SC_All;
    const QRect page = bar->style()->subControlRect(
        QStyle::CC_ScrollBar, &option,
        down ? QStyle::SC_ScrollBarAddPage : QStyle::SC_ScrollBarSubPage, bar);
    QTest::mouseClick(bar, Qt::LeftButton, {}, page.center());
}

// Inside the event loop, which closing the window ends; a loop that goes on fails rather than
// hangs.
void QtSuite::TablePlayer::closing(const std::function<void()>& step) {
    QTimer::singleShot(0, suite_.form, step);
    QTimer stillRunning;
    stillRunning.setSingleShot(true);
    connect(&stillRunning, &QTimer::timeout, qApp, [] { QCoreApplication::exit(1); });
    stillRunning.start(10000);
    exitCode = QApplication::exec();
}

std::optional<behaviour::Seen> QtSuite::TablePlayer::seen(const std::string& name) {
    if (name.empty()) {  // a spare native control's name
        return std::nullopt;
    }
    auto* widget = suite_.form->findChild<QWidget*>(QString::fromStdString(name));
    if (widget == nullptr) {
        return std::nullopt;
    }
    behaviour::Seen seen;
    if (auto* field = qobject_cast<QLineEdit*>(widget)) {
        seen.text = field->text().toStdString();
        seen.readOnly = field->isReadOnly();
    } else if (auto* caption = qobject_cast<QLabel*>(widget)) {
        seen.text = caption->text().toStdString();
    } else if (auto* pushButton = qobject_cast<QPushButton*>(widget)) {
        seen.text = pushButton->text().toStdString();
    }
    seen.shown = widget->isVisibleTo(suite_.form);
    seen.enabled = widget->isEnabled();
    seen.toolTip = widget->toolTip().toStdString();
    QWidget* viewport = suite_.tableArea()->viewport();
    if (viewport->isAncestorOf(widget)) {
        const QRect at(widget->mapTo(viewport, QPoint(0, 0)), widget->size());
        seen.view = viewport->rect().contains(at)     ? behaviour::Seen::View::Whole
                    : viewport->rect().intersects(at) ? behaviour::Seen::View::Part
                                                      : behaviour::Seen::View::Out;
    }
    return seen;
}

std::string QtSuite::TablePlayer::focused() {
    QWidget* focus = QApplication::focusWidget();
    return focus == nullptr ? "" : focus->objectName().toStdString();
}

std::string QtSuite::TablePlayer::readMessage(const std::string& text) {
    const Message shown = suite_.messages.takeFirst();
    if (shown.text.toStdString() != text || shown.title != "错误" ||
        shown.style != forms::MessageBoxStyle::Critical) {
        return "the box says \"" + shown.text.toStdString() + "\", titled \"" +
               shown.title.toStdString() + "\"";
    }
    return {};
}

std::optional<std::string> QtSuite::TablePlayer::unreadMessage() {
    if (suite_.messages.isEmpty()) {
        return std::nullopt;
    }
    return suite_.messages.front().text.toStdString();
}

std::string QtSuite::TablePlayer::afterStep() {
    if (exitCode >= 0) {  // closed: the window shows nothing any more
        return {};
    }
    suite_.verifyControlsShowSheet();
    return QTest::currentTestFailed() ? "a control differs from the sheet (above)" : "";
}

void QtSuite::behaviourTable_data() {
    QTest::addColumn<int>("row");
    const std::vector<behaviour::Row>& rows = tableRows();
    for (std::size_t i = 0; i < rows.size(); ++i) {
        QTest::newRow(rows[i].name.c_str()) << static_cast<int>(i);
    }
}

void QtSuite::behaviourTable() {
    QFETCH(int, row);
    const std::string failed = behaviour::play(tableRows()[static_cast<std::size_t>(row)], player);
    QVERIFY2(failed.empty(), failed.c_str());
}

// Labels never take the focus; buttons take it when clicked, so that a field's focus-out comes
// before their click, and none is a default button that Enter in a field would press.
void QtSuite::focusPoliciesAndNames() {
    applyCount(3);
    click("Command3");
    for (QLabel* l : form->findChildren<QLabel*>()) {
        QVERIFY(!(l->focusPolicy() & Qt::TabFocus));
    }
    for (QPushButton* b : form->findChildren<QPushButton*>()) {
        QCOMPARE(b->focusPolicy(), Qt::StrongFocus);
        QVERIFY(!b->isDefault() && !b->autoDefault());
    }
    QCOMPARE(box("Text1")->accessibleName(), QStringLiteral("课程数"));
    QCOMPARE(box("Text2_2")->accessibleName(), QStringLiteral("第3门成绩"));
    QCOMPARE(box("Text3_2")->accessibleName(), QStringLiteral("第3门学分"));
    QCOMPARE(box("Text4_2")->accessibleName(), QStringLiteral("第3门绩点"));
}

// Names that would mean something as rich text show exactly as typed, to a screen reader too.
void QtSuite::captionsShowAsTyped_data() {
    QTest::addColumn<QString>("name");
    QTest::newRow("bold tags") << "<b>数学</b>";
    QTest::newRow("image") << "<img src=\"file:///nonexistent/x.png\">";
    QTest::newRow("entity") << "A&amp;B";
    QTest::newRow("line break") << "物理<br>实验";
}

void QtSuite::captionsShowAsTyped() {
    QFETCH(QString, name);
    enterCourses({{name, "2"}});
    QLabel* caption = label("Label2_0");
    QCOMPARE(caption->text(), name);
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(caption);
    QVERIFY(accessible != nullptr);
    QCOMPARE(accessible->text(QAccessible::Name), name);
}

void QtSuite::editsFromOutsideTheKeyboardReachTheSheet_data() {
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("how");
    QTest::addColumn<QString>("expected");  // after typing "ab" and then editing with "数学"
    const QList<std::pair<const char*, const char*>> edits{{"insert", "a数学b"},
                                                           {"delete", "b"},
                                                           {"set contents", "数学"},
                                                           {"set value", "数学"},
                                                           {"context menu paste", "ab数学"}};
    for (const char* field : {"Text1", "Text2_0", "Text3_0"}) {
        for (const auto& [how, expected] : edits) {
            QTest::addRow("%s, %s", field, how) << field << how << expected;
        }
    }
}

void QtSuite::editsFromOutsideTheKeyboardReachTheSheet() {
    QFETCH(QString, field);
    QFETCH(QString, how);
    QFETCH(QString, expected);
    if (field != "Text1") {
        applyCount(1);
    }
    typeInto(field, "ab");
    editThroughAccessibility(box(field), how, QStringLiteral("数学"));
    QCOMPARE(box(field)->text(), expected);
    verifyControlsShowSheet();
    if (field == "Text2_0") {
        typeInto("Text3_0", "2");
        click("Command3");
        QCOMPARE(label("Label2_0")->text(), expected);
    }
}

void QtSuite::assistiveEditsLeaveReadOnlyBoxes_data() {
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("how");
    for (const char* field : {"Text4_0", "Text3_0"}) {  // a grade point, a locked credit
        for (const char* how : {"insert", "delete", "set contents", "set value"}) {
            QTest::addRow("%s, %s", field, how) << field << how;
        }
    }
}

void QtSuite::assistiveEditsLeaveReadOnlyBoxes() {
    QFETCH(QString, field);
    QFETCH(QString, how);
    enterCourses({{"甲", "3"}});
    typeInto("Text2_0", "85");
    QTest::keyClick(box("Text2_0"), Qt::Key_Tab);
    QCOMPARE(box("Text4_0")->text(), QStringLiteral("3.7"));
    QLineEdit* readOnly = box(field);
    const QString before = readOnly->text();
    editThroughAccessibility(readOnly, how, QStringLiteral("9"));
    QCOMPARE(readOnly->text(), before);
    verifyControlsShowSheet();
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(readOnly);
    QVERIFY(accessible->state().readOnly && !accessible->state().editable);
}

void QtSuite::fieldsAreHeardAsTheirCourses_data() {
    QTest::addColumn<bool>("scores");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("description");
    QTest::addColumn<QString>("header");  // the label it is labelled by, or none
    QTest::newRow("a name") << false << "Text2_1"
                            << "第2门课程名"
                            << ""
                            << "";
    QTest::newRow("a credit while names are typed") << false << "Text3_1"
                                                    << "第2门学分"
                                                    << "大学英语"
                                                    << "学分";
    QTest::newRow("a score") << true << "Text2_1"
                             << "第2门成绩"
                             << "大学英语"
                             << "输入成绩";
    QTest::newRow("a credit while scores are typed") << true << "Text3_1"
                                                     << "第2门学分"
                                                     << "大学英语"
                                                     << "学分";
    QTest::newRow("a grade point") << true << "Text4_1"
                                   << "第2门绩点"
                                   << "大学英语"
                                   << "绩点";
}

// What a screen reader hears for a course's field: its name and description, and the header
// of its column, as Qt's accessibility bridge hands them on.
void QtSuite::fieldsAreHeardAsTheirCourses() {
    QFETCH(bool, scores);
    QFETCH(QString, field);
    QFETCH(QString, name);
    QFETCH(QString, description);
    QFETCH(QString, header);
    applyCount(2);
    typeInto("Text2_0", "高等数学");
    typeInto("Text3_0", "4");
    typeInto("Text2_1", "大学英语");
    typeInto("Text3_1", "3");
    if (scores) {
        click("Command3");
    }
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(box(field));
    QVERIFY(accessible != nullptr);
    QCOMPARE(accessible->text(QAccessible::Name), name);
    QCOMPARE(accessible->text(QAccessible::Description), description);
    QStringList labels;
    for (const auto& [other, relation] : accessible->relations(QAccessible::Label)) {
        labels << other->text(QAccessible::Name);
    }
    QCOMPARE(labels, header.isEmpty() ? QStringList() : QStringList{header});
}

// The result is a notification to assistive technology, named by its figure: a screen reader
// on AT-SPI speaks a notification that shows of its own accord, which the label does with each
// new figure (read from outside in the user's session, which has the accessibility bridge).
void QtSuite::resultIsANotificationNamedByItsFigure() {
    enterCourses({{"甲", "3"}});
    typeInto("Text2_0", "85");
    click("Command4");
    QLabel* result = label("Label6");
    QVERIFY(!result->text().isEmpty());
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(result);
    QVERIFY(accessible != nullptr);
    QCOMPARE(accessible->role(), QAccessible::Notification);
    QCOMPARE(accessible->text(QAccessible::Name), result->text());
    // The other labels are Qt's own.
    QCOMPARE(QAccessible::queryAccessibleInterface(label("Label3"))->role(),
             QAccessible::StaticText);
}

// A course name wider than its caption shows the line that fits, ended by an ellipsis, and no
// part of a second line; the window below the caption stays bare.
void QtSuite::longCourseNameKeepsToOneLine() {
    enterCourses({{"毛泽东思想和中国特色社会主义理论体系概论", "3"}, {"高数", "4"}});
    QLabel* caption = label("Label2_0");
    const QImage drawn = caption->grab().toImage();
    const int em = QFontInfo(caption->font()).pixelSize();
    // Black ink, antialiased, on the window's light face.
    const QRect ink = inkBox(drawn, 160);
    QVERIFY2(ink.bottom() < em, qPrintable(QString::number(ink.bottom())));
    QVERIFY2(ink.right() >= caption->width() - em, "the line runs to the caption's edge");
    // The line ends in an ellipsis: its last half em holds dots a few pixels high, where a
    // character would fill most of the em.
    const QRect last = inkBox(drawn.copy(ink.right() - em / 2 + 1, 0, em / 2, drawn.height()), 160);
    QVERIFY2(last.height() <= em / 4, qPrintable(QString::number(last.height())));
    // Down to the next row's caption, left of the name's field.
    const QPoint foot = caption->mapTo(form, QPoint(0, caption->height()));
    const int next = label("Label2_1")->mapTo(form, QPoint(0, 0)).y();
    const QRect below(foot, QPoint(box("Text2_0")->mapTo(form, QPoint(0, 0)).x() - 1, next - 1));
    QVERIFY(inkBox(form->grab(below).toImage(), 160).isEmpty());
}

// CE's caption, larger than its button's line, stands whole inside the button's frame.
void QtSuite::clearCaptionIsWholeInItsButton() {
    enterCourses({{"高数", "4"}});
    QPushButton* clear = button("Command5");
    // Black ink, far darker than the button's frame.
    const QRect ink = inkBox(clear->grab().toImage(), 96);
    QVERIFY(!ink.isEmpty());
    QVERIFY2(ink.top() >= 2 && ink.bottom() <= clear->height() - 3, "inside the frame");
    QVERIFY2(std::abs(ink.top() - (clear->height() - 1 - ink.bottom())) <= 2, "centred");
}

void QtSuite::resultFitsItsLabel_data() {
    QTest::addColumn<QStringList>("credits");
    QTest::addColumn<QStringList>("scores");
    QTest::addColumn<QString>("result");
    QTest::newRow("short") << QStringList{"4", "3"} << QStringList{"90", "80"} << "60.48";
    QTest::newRow("fifteen digits") << QStringList{"3"} << QStringList{"85"} << "59.4999979551849";
    QTest::newRow("three courses")
        << QStringList{"2", "3", "4"} << QStringList{"95", "83", "71"} << "58.0999995360503";
}

// The result shows whole within the label's width, at the largest size that does.
void QtSuite::resultFitsItsLabel() {
    QFETCH(QStringList, credits);
    QFETCH(QStringList, scores);
    QFETCH(QString, result);
    QList<std::pair<QString, QString>> courses;
    for (qsizetype i = 0; i < credits.size(); ++i) {
        courses.push_back({QStringLiteral("课%1").arg(i), credits[i]});
    }
    enterCourses(courses);
    for (int i = 0; i < scores.size(); ++i) {
        typeInto(row("Text2", i), scores[i]);
    }
    click("Command4");
    QLabel* shown = label("Label6");
    QCOMPARE(shown->text(), result);
    const QFont font = shown->font();
    QVERIFY(font.bold());
    auto widthAt = [&](double points) {
        QFont sized = font;
        sized.setPointSizeF(points);
        return QFontMetricsF(sized).horizontalAdvance(result);
    };
    const qreal room = shown->contentsRect().width();
    const double points = font.pointSizeF();
    QVERIFY2(widthAt(points) <= room, qPrintable(QString::number(points)));
    if (points < 42) {
        QVERIFY2(widthAt(points + 0.5) > room, qPrintable(QString::number(points)));
    } else {
        QCOMPARE(points, 42.0);
    }
}

// The result can be selected and copied with the mouse; the click leaves the focus, and so
// the score typed last, where they were.
void QtSuite::resultSelectsWithoutTakingTheFocus() {
    enterCourses({{"甲", "3"}});
    typeInto("Text2_0", "85");
    click("Command4");
    QLabel* result = label("Label6");
    const QString shown = result->text();
    QVERIFY(!shown.isEmpty());
    typeInto("Text2_0", "70");
    const QString gradePoint = box("Text4_0")->text();

    QTest::mouseClick(result, Qt::LeftButton, {}, QPoint(1, result->height() / 2));
    QVERIFY(box("Text2_0")->hasFocus());
    selectByMouse(result);
    QVERIFY(box("Text2_0")->hasFocus());
    QCOMPARE(result->selectedText(), shown);

    QApplication::clipboard()->clear();
    chooseFromContextMenu(result, QStringLiteral("&Copy"));
    QCOMPARE(QApplication::clipboard()->text(), shown);
    QVERIFY(box("Text2_0")->hasFocus());
    QCOMPARE(box("Text4_0")->text(), gradePoint);  // never lost the focus: not graded yet
    verifyControlsShowSheet();
}

// Up to fifteen rows the window looks as laid out, with no scroll bar.
void QtSuite::fifteenRowsFitTheWindow() {
    auto* area = form->findChild<QScrollArea*>();
    QVERIFY(area != nullptr);
    applyCount(15);
    QCoreApplication::processEvents();  // the scroll area lays itself out when events run
    QVERIFY(!area->verticalScrollBar()->isVisible());
    auto* last = box("Text2_14");
    QVERIFY(last->mapTo(form, QPoint(0, last->height())).y() <= form->height());
}

void QtSuite::rowsBeyondTheLowerEdgeScroll() {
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
    for (int i = 0; i < 2 * 19; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }
    QVERIFY(box("Text2_19")->hasFocus());
    QVERIFY(bottomInWindow("Text2_19") <= form->height());
    QVERIFY(!box("Text2_19")->visibleRegion().isEmpty());
    QCOMPARE(label("Label3")->pos(), header);
    QCOMPARE(button("Command3")->mapTo(form, QPoint(0, 0)), pixels(5250, 1050, 0, 0).topLeft());
}

// A row's native controls: named, described and placed as the row, and in view.
void QtSuite::verifyRowShown(int i) const {
    const QString number = QString::number(i + 1);
    QLineEdit* entry = box(row("Text2", i));
    const bool scores = program->sheet().mode() == ws::SheetMode::ScoreEntry;
    QCOMPARE(entry->accessibleName(), "第" + number + (scores ? "门成绩" : "门课程名"));
    QCOMPARE(box(row("Text3", i))->accessibleName(), "第" + number + "门学分");
    QCOMPARE(box(row("Text4", i))->accessibleName(), "第" + number + "门绩点");
    QVERIFY(!entry->visibleRegion().isEmpty());
    // Where the row stands in the window, the table scrolled by its scroll bar's value.
    const int scrolled = tableArea()->verticalScrollBar()->value();
    QCOMPARE(entry->mapTo(form, QPoint(0, 0)).y(),
             pixels(0, 1050 + 430 * i, 0, 0).top() - scrolled);
    QCOMPARE(label(row("Label2", i))->mapTo(form, QPoint(0, 0)).y(),
             pixels(0, 1110 + 430 * i, 0, 0).top() - scrolled);
    QVERIFY(tableArea()->widget()->findChildren<QWidget*>().size() <= 200);
}

void QtSuite::firstAndLastRows_data() {
    QTest::addColumn<int>("count");
    QTest::newRow("40 rows") << 40;
    QTest::newRow("32767 rows") << 32767;
}

// The first and last rows, reached by the scroll bar, by the wheel and by Tab.
void QtSuite::firstAndLastRows() {
    QFETCH(int, count);
    const int last = count - 1;
    typeInto("Text2_0", "首");
    applyCount(count);
    QCOMPARE(tableArea()->accessibleDescription(), QStringLiteral("共%1门课程").arg(count));
    verifyRowShown(0);
    QVERIFY(form->findChild<QLineEdit*>(row("Text2", last)) == nullptr);
    // Out of the first row, which would keep its controls while it has the focus.
    box("Text1")->setFocus(Qt::MouseFocusReason);
    QScrollBar* bar = tableArea()->verticalScrollBar();
    bar->setValue(bar->maximum());
    verifyRowShown(last);
    QCOMPARE(box(row("Text2", last))->text(), QStringLiteral("首"));
    QVERIFY(form->findChild<QLineEdit*>("Text2_0") == nullptr);
    typeInto(row("Text2", last), "末");
    typeInto("Text1", "1");  // the focus leaves the table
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
    QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("Command6"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("Text2_0"));
    button("Command2")->setFocus(Qt::MouseFocusReason);
    QTest::keyClick(button("Command2"), Qt::Key_Backtab);
    QCOMPARE(QApplication::focusWidget()->objectName(), row("Text4", last));
    verifyRowShown(last);
    QCOMPARE(label(row("Label2", last))->text(), QStringLiteral("末"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("Command2"));
    verifyControlsShowSheet();
}

// No control gets an event once the window's members are gone, even with a focused score
// field whose score is not yet graded.
void QtSuite::destroyingTheWindowReachesNoControl() {
    enterCourses({{"甲", "3"}, {"乙", "2"}});
    typeInto("Text2_1", "85");
    LateEventWatch watch;
    qApp->installEventFilter(&watch);
    program.reset();
    form = nullptr;
    qApp->removeEventFilter(&watch);
    QVERIFY2(watch.late.isEmpty(), qPrintable(watch.late.join(u'\n')));
}

// Seeded random sessions through the window: clicks on enabled buttons, typing, Tab and
// clicks into fields, with every control equal to the sheet after every event.
void QtSuite::randomSessions() {
    const QStringList commands{"command1", "Command3", "Command2", "Command4", "Command5"};
    const QStringList texts{"",       "3",    "2.5",  "-2",  "40000", "abc",  "优秀",
                            "95",     "89.5", "101",  "63",  "0",     "1e30", "-1e30",
                            "３．７", "85分", " 72 ", "1.5", "40"};
    for (unsigned seed = 1; seed <= 60; ++seed) {
        const QByteArray trace = "session seed " + QByteArray::number(seed);
        std::mt19937 random(seed);
        auto pick = [&random](qsizetype n) {
            return static_cast<qsizetype>(
                std::uniform_int_distribution<qsizetype>(0, n - 1)(random));
        };
        cleanup();
        init();
        for (int step = 0; step < 30; ++step) {
            QList<QLineEdit*> fields;  // where a click can reach
            for (QLineEdit* field : form->findChildren<QLineEdit*>()) {
                if (field->isVisibleTo(form) && !field->isReadOnly() &&
                    !field->visibleRegion().isEmpty()) {
                    fields << field;
                }
            }
            switch (pick(5)) {
                case 4:  // the table scrolls under the focus (wheel, scroll bar) or a Page key
                         // moves the focus
                    switch (pick(3)) {
                        case 0:
                            wheel(static_cast<int>(pick(7)) - 3);
                            break;
                        case 1:
                            QTest::keyClick(QApplication::focusWidget(),
                                            pick(2) == 0 ? Qt::Key_PageDown : Qt::Key_PageUp);
                            break;
                        default: {
                            QScrollBar* bar = tableArea()->verticalScrollBar();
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
            messages.clear();
            verifyControlsShowSheet();
            if (QTest::currentTestFailed()) {
                QFAIL(trace.constData());
            }
        }
    }
}

QTEST_MAIN(QtSuite)
#include "qt_suite_test.moc"
