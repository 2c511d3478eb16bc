#pragma once
// Shared by the window tests: the whole program started on a fixture base, message boxes answered
// from a script, and a person's clicks on grids. Controls are found by objectName (child), as
// the whole-program tests find them.
#include <QAbstractButton>
#include <QHeaderView>
#include <QtTest>
#include <memory>

#include "platform/ui/Application.h"
#include "platform/ui/DBGrid.h"
#include "shell/Program.h"
#include "tests/support/Answers.h"
#include "tests/support/GuiActions.h"
#include "tests/support/TestDir.h"

namespace ref_test {

using Answers = testing_support::Answers;
using testing_support::child;
using testing_support::typeText;

// A working folder with its base.mdb and the program started on it (main window shown, all
// tables open), in a comma locale.
struct Started {
    explicit Started(testing_support::TestDir::Base base, const QString& sql = {},
                     const editions::Edition& edition = editions::Edition::v1_0())
        : dir(base, sql) {
        testing_support::useCommaLocale();
        program = std::make_unique<shell::Program>(edition);
        program->start();
    }
    ~Started() {
        for (QWidget* w : QApplication::topLevelWidgets()) w->hide();
        program.reset();
    }

    session::Session& session() { return program->session(); }
    schema::Tables& tables() { return program->tables(); }

    testing_support::TestDir dir;
    std::unique_ptr<shell::Program> program;
};

// Shows a window as the user does and makes it the active one, so focus moves as it would.
inline bool activate(QWidget* window) {
    window->activateWindow();
    return QTest::qWaitForWindowActive(window);
}

// Clicks a button once the pending updates of the widgets are done, as they are by the time a
// person clicks (a navigator enables its post button from the event loop).
inline void press(QAbstractButton* button) {
    QCoreApplication::processEvents();
    QVERIFY(button);
    QVERIFY(button->isEnabled());
    QTest::mouseClick(button, Qt::LeftButton);
}

// Opens the current cell's editor as F2 does and types over its text.
inline void typeIntoCell(platform::ui::DBGrid* grid, const QString& text) {
    grid->syncNow();
    grid->setFocus();
    QTest::keyClick(grid, Qt::Key_F2);
    QWidget* editor = grid->indexWidget(grid->currentIndex());
    QVERIFY(editor);
    typeText(editor, text);
}

inline QModelIndex cell(platform::ui::DBGrid* grid, int row, int column) {
    grid->syncNow();
    return grid->model()->index(row, column);
}

inline void clickCell(platform::ui::DBGrid* grid, int row, int column) {
    const QModelIndex index = cell(grid, row, column);
    grid->scrollTo(index);
    testing_support::clickCell(*grid, index);
    grid->syncNow();
}

// Clicks a cell, opens its editor and types over its text, then confirms with Enter. A click on
// the cell of the row already chosen opens the editor only after the double-click time, as it
// does for a person.
inline void editCell(platform::ui::DBGrid* grid, int row, int column, const QString& text) {
    clickCell(grid, row, column);
    grid->setFocus();
    QTest::keyClick(grid, Qt::Key_F2);
    QTRY_VERIFY(grid->indexWidget(grid->currentIndex()));
    QWidget* editor = grid->indexWidget(grid->currentIndex());
    QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
    typeText(editor, text);
    QTest::keyClick(editor, Qt::Key_Return);
}

// A person's double-click: a click, then the second press that makes it double.
inline void doubleClickCell(platform::ui::DBGrid* grid, int row, int column) {
    const QModelIndex index = cell(grid, row, column);
    grid->scrollTo(index);
    const QPoint at = grid->visualRect(index).center();
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseRelease(grid->viewport(), Qt::LeftButton, {}, at);
    grid->syncNow();
}

inline void clickHeader(platform::ui::DBGrid* grid, int column) {
    QHeaderView* header = grid->horizontalHeader();
    const QPoint at(header->sectionViewportPosition(column) + header->sectionSize(column) / 2,
                    header->height() / 2);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, at);
    grid->syncNow();
}

// What the grid shows in a column, top to bottom.
inline QStringList columnTexts(platform::ui::DBGrid* grid, int column) {
    grid->syncNow();
    QStringList out;
    for (int r = 0; r < grid->model()->rowCount(); ++r)
        out << grid->model()->index(r, column).data().toString();
    return out;
}

}  // namespace ref_test
