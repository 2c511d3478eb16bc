#pragma once
// What every widget test does as a person would: find a control by its objectName, click a cell,
// open its editor, type text. Shared by the platform widget tests and the window tests.
#include <QAbstractItemView>
#include <QtTest>

namespace testing_support {

// The child of `parent` with the objectName; a missing or differently typed control ends the
// test run with its name, instead of a crash on a null pointer further on.
template <class T>
T* child(const QObject* parent, const char* name) {
    T* found = parent->findChild<T*>(QString::fromLatin1(name));
    if (!found)
        qFatal("no %s named %s in %s", T::staticMetaObject.className(), name,
               qPrintable(parent->objectName()));
    return found;
}

// Clicks a cell of a view.
inline void clickCell(QAbstractItemView& view, const QModelIndex& index) {
    QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, view.visualRect(index).center());
}

// Clicks the cell and opens its editor with F2. (A click into the current row opens it by itself a
// moment later, and F2 does nothing meanwhile: either way the editor comes.)
template <typename Editor>
Editor* openEditor(QAbstractItemView& view, const QModelIndex& index) {
    clickCell(view, index);
    QTest::keyClick(&view, Qt::Key_F2);
    if (!QTest::qWaitFor([&] { return view.viewport()->findChild<Editor*>() != nullptr; }, 3000))
        return nullptr;
    return view.viewport()->findChild<Editor*>();
}

// Types text key by key; unlike QTest::keyClicks it takes Cyrillic too.
inline void typeText(QWidget* widget, const QString& text) {
    for (QChar ch : text) {
        const char16_t u = ch.toUpper().unicode();
        const auto key = u < 0x80 ? Qt::Key(u) : Qt::Key_unknown;
        QTest::sendKeyEvent(QTest::Click, widget, key, QString(ch), Qt::NoModifier);
    }
}

}  // namespace testing_support
