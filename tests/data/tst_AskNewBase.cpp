// `velmora-newbase --ask`: the Russian Yes/No box, answered by clicks and keys as a person does;
// the file is made on Yes only, and what goes wrong is said in a second box.
#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTimer>
#include <QtTest>

#include "data/AskNewBase.h"
#include "data/NewBase.h"
#include "tests/support/TestDir.h"

using testing_support::TestDir;

namespace {

// What Person saw in one box: its text and the sorted texts of its buttons.
struct Seen {
    QString text;
    QStringList buttons;
};

// Answers each box as it opens: "yes"/"no"/"ok" click that button, "escape" presses the key.
class Person : public QObject {
  public:
    // The 10 ms timer keeps polling while askAndCreate sits in a modal box's event loop, so each
    // box is answered from inside that loop.
    explicit Person(QStringList script) : m_script(std::move(script)) {
        connect(&m_timer, &QTimer::timeout, this, &Person::look);
        m_timer.start(10);
    }
    QList<Seen> seen;

  private:
    void look() {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        // m_last makes each box get one answer, even when the timer fires again before the box has
        // closed.
        if (!box || !box->isVisible() || box == m_last) return;
        m_last = box;
        Seen s{box->text(), {}};
        for (QAbstractButton* b : box->buttons()) s.buttons << b->text();
        // Sorting makes the button comparison independent of the order in which the style lays the
        // buttons out.
        s.buttons.sort();
        seen << s;
        // Once the script is used up, the fallback is Escape, so an unexpected extra box is closed
        // and the test is not left hanging.
        const QString action = m_script.isEmpty() ? QStringLiteral("escape") : m_script.takeFirst();
        if (action == QLatin1String("escape"))
            QTest::keyClick(box, Qt::Key_Escape);
        else
            box->button(action == QLatin1String("yes")  ? QMessageBox::Yes
                        : action == QLatin1String("no") ? QMessageBox::No
                                                        : QMessageBox::Ok)
                ->click();
    }
    QStringList m_script;
    QTimer m_timer;
    QMessageBox* m_last = nullptr;
};

QStringList listing(const QString& folder) {
    return QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name);
}

}  // namespace

class tst_AskNewBase : public QObject {
    Q_OBJECT
  private Q_SLOTS:
    // Cleared once before all rows, so no value from the shell remains set while askAndCreate
    // runs.
    void initTestCase() { qunsetenv("VELMORA_NEWBASE_ANSWER"); }
    void answers_data();
    void answers();
};

void tst_AskNewBase::answers_data() {
    QTest::addColumn<QString>("file");      // relative to the test folder
    QTest::addColumn<QString>("existing");  // contents of base.mdb before; empty: none
    QTest::addColumn<bool>("starter");
    QTest::addColumn<QStringList>("script");
    QTest::addColumn<int>("result");
    QTest::addColumn<QStringList>("boxes");  // the start of each box's text
    const QString question = QStringLiteral("В папке ");
    const QString failure = QStringLiteral("Не удалось создать ");
    using R = data::AskResult;

    // Yes creates the file, in both the starter and the empty-tables kind, after one question box.
    QTest::newRow("yes") << "base.mdb"
                         << "" << true << QStringList{"yes"} << int(R::Created) << QStringList{question};
    QTest::newRow("yes, empty tables")
        << "base.mdb"
        << "" << false << QStringList{"yes"} << int(R::Created) << QStringList{question};
    QTest::newRow("no") << "base.mdb"
                        << "" << true << QStringList{"no"} << int(R::Declined) << QStringList{question};
    QTest::newRow("escape") << "base.mdb"
                            << "" << true << QStringList{"escape"} << int(R::Declined)
                            << QStringList{question};
    // The "gone" folder is never made, so Yes is followed by a failure box that is acknowledged
    // with OK.
    QTest::newRow("yes, but the folder is gone")
        << "gone/base.mdb"
        << "" << true << QStringList{"yes", "ok"} << int(R::Failed) << QStringList{question, failure};
    // An existing file gets no question at all, only the failure box.
    QTest::newRow("file already there: no question")
        << "base.mdb"
        << "my books" << true << QStringList{"ok"} << int(R::Failed) << QStringList{failure};
}

void tst_AskNewBase::answers() {
    QFETCH(QString, file);
    QFETCH(QString, existing);
    QFETCH(bool, starter);
    QFETCH(QStringList, script);
    QFETCH(int, result);
    QFETCH(QStringList, boxes);
    TestDir dir(TestDir::Base::None);
    const QString path = dir.file(file);
    // Fills base.mdb with the row's text before the call, so the test can check later that it was
    // left untouched.
    if (!existing.isEmpty()) {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(existing.toUtf8());
    }

    // Created before the call, so its timer is already running when the first box opens.
    Person person(script);
    QCOMPARE(int(data::askAndCreate(path, starter)), result);

    QCOMPARE(person.seen.size(), boxes.size());
    for (int i = 0; i < boxes.size(); ++i)
        QVERIFY2(person.seen[i].text.startsWith(boxes[i]), qPrintable(person.seen[i].text));
    // Only when a question was asked: its exact text must equal creationQuestion, it must name the
    // folder in native separators, and its buttons must be exactly Да and Нет.
    if (boxes.first() == QLatin1String("В папке ")) {
        const Seen& asked = person.seen.first();
        QCOMPARE(asked.text, data::creationQuestion(path, starter));
        QVERIFY(asked.text.contains(QDir::toNativeSeparators(QFileInfo(path).absolutePath())));
        QCOMPARE(asked.buttons, (QStringList{QStringLiteral("Да"), QStringLiteral("Нет")}));
    }
    // A last box that is not the question is a failure box, and it must name the file.
    if (boxes.last() != QLatin1String("В папке "))
        QVERIFY(person.seen.last().text.contains(QStringLiteral("base.mdb")));

    // Three outcomes: a created file must be the only entry and equal baseImage. Otherwise, with
    // no earlier file, the test folder stays empty (for "gone/base.mdb" too, since "gone" never
    // appears). An earlier file keeps its bytes.
    if (result == int(data::AskResult::Created)) {
        QCOMPARE(listing(dir.path()), QStringList{QStringLiteral("base.mdb")});
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), data::baseImage(starter));
    } else if (existing.isEmpty()) {
        QCOMPARE(listing(dir.path()), QStringList());
    } else {
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), existing.toUtf8());
    }
}

QTEST_MAIN(tst_AskNewBase)
#include "tst_AskNewBase.moc"
