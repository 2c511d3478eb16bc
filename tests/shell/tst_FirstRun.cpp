// A first start in a folder without base.mdb: the program says what is missing, where, points to the
// launcher and its data folder, and gives the one line that makes the file here; following that line
// gives a folder the program starts in.
#include <QProcess>
#include <QtTest>

#include "platform/ui/Application.h"
#include "shell/Program.h"
#include "tests/support/GuiTestMain.h"
#include "tests/support/TestDir.h"

using testing_support::TestDir;

namespace {

struct Box {
    QString caption;
    QString text;
};

struct Boxes {
    QList<Box> shown;
    Boxes() {
        platform::ui::Application::setAnswerer([this](const QString& text, const QString& caption, auto) {
            shown << Box{caption, text};
            return QMessageBox::Ok;
        });
    }
    ~Boxes() { platform::ui::Application::setAnswerer({}); }
};

}  // namespace

class tst_FirstRun : public QObject {
    Q_OBJECT
  private Q_SLOTS:
    void cleanup() {
        for (QWidget* w : QApplication::topLevelWidgets()) w->hide();
    }
    void missingBaseTellsTheWay_data();
    void missingBaseTellsTheWay();
};

void tst_FirstRun::missingBaseTellsTheWay_data() {
    QTest::addColumn<QString>("folderName");
    QTest::newRow("plain") << QStringLiteral("garden");
    QTest::newRow("blank and Cyrillic") << QStringLiteral("Мой сад 2");
    QTest::newRow("quote and dollar") << QStringLiteral("Anna's $HOME `x`");
}

void tst_FirstRun::missingBaseTellsTheWay() {
    QFETCH(QString, folderName);
    TestDir root(TestDir::Base::None);
    QVERIFY(QDir(root.path()).mkdir(folderName));
    const QString folder = QDir(root.path()).filePath(folderName);
    QDir::setCurrent(folder);

    QString line;
    {
        Boxes boxes;
        QVERIFY(!shell::createProgram(editions::Edition::v1_0()));
        QCOMPARE(boxes.shown.size(), 1);
        const Box& box = boxes.shown[0];
        QCOMPARE(box.caption, QStringLiteral("Velmora"));
        const QString first = QStringLiteral("The database file base.mdb was not found in the folder ") +
                              QDir::toNativeSeparators(folder) + QStringLiteral(".");
        QVERIFY2(box.text.startsWith(first), qPrintable(box.text));
        // The way README and the launcher tell it: the command, and the data folder it uses.
        QVERIFY2(
            box.text.contains(QStringLiteral(" velmora ")) && box.text.contains(QStringLiteral("~/Velmora")),
            qPrintable(box.text));
        line = box.text.section(QLatin1Char('\n'), -1);
        QVERIFY2(line.endsWith(QStringLiteral(" && velmora-newbase")), qPrintable(line));
    }
    // Nothing was created: no database, no journal beside it.
    QCOMPARE(QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList());

    // The line works as printed, from anywhere.
    QProcess sh;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("PATH"),
               QStringLiteral(VELMORA_NEWBASE_DIR ":") + env.value(QStringLiteral("PATH")));
    sh.setProcessEnvironment(env);
    sh.setWorkingDirectory(root.path());
    sh.start(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), line});
    QVERIFY(sh.waitForFinished(-1));
    QVERIFY2(sh.exitStatus() == QProcess::NormalExit && sh.exitCode() == 0,
             sh.readAllStandardError().constData());
    QVERIFY(QFile::exists(QDir(folder).filePath(QStringLiteral("base.mdb"))));

    Boxes boxes;
    const std::unique_ptr<shell::Program> program = shell::createProgram(editions::Edition::v1_0());
    QVERIFY(program);
    program->start();
    for (auto* d : program->tables().all()) QVERIFY(d->isOpen());
    QVERIFY(!program->tables().T_Udobra.isEmpty());  // the starter fertilizers are there
    QCOMPARE(boxes.shown.size(), 0);
}

VELMORA_GUI_TEST_MAIN(tst_FirstRun)
#include "tst_FirstRun.moc"
