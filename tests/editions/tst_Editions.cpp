// The four programs in turn on one working folder: each starts on the base the others used, finds
// their work, and differs from 1.0 only where its edition says.
#include <QPushButton>
#include <QtTest>

#include "calculator/Unit4.h"
#include "references/U_converter.h"
#include "references/Unit2.h"
#include "shell/Unit1.h"
#include "tests/references/ReferenceFixture.h"
#include "tests/support/GuiTestMain.h"

using editions::Edition;
using platform::ui::DBGrid;
using ref_test::child;

class tst_Editions : public QObject {
    Q_OBJECT
  private Q_SLOTS:
    void oneBaseServesEveryEdition();
};

void tst_Editions::oneBaseServesEveryEdition() {
    ref_test::Answers answers;
    testing_support::TestDir dir(testing_support::TestDir::Base::Starter);
    testing_support::useCommaLocale();
    const QString layout = dir.file(QStringLiteral("size.ini"));
    const qint64 linesBefore = dir.scalar(QStringLiteral("SELECT count(*) FROM t_rachet")).toLongLong();

    // 0.9 goes first so that no layout file is there yet: it must not leave one either.
    const Edition* order[] = {&Edition::v0_9(), &Edition::v1_0(), &Edition::v0_8(), &Edition::v0_7()};
    int added = 0;
    for (const Edition* edition : order) {
        const QString version = edition->version;
        shell::Program program(*edition);
        program.start();
        QCOMPARE(program.form1()->windowTitle(), QStringLiteral("Velmora v") + version);
        QCOMPARE(program.converter() != nullptr, edition->converter);
        QCOMPARE(child<QPushButton>(program.form2(), "Button1")->isVisibleTo(program.form2()),
                 edition->converter);

        // Each program finds what the ones before it stored, and adds a fertilizer of its own.
        QTest::mouseClick(child<QPushButton>(program.form1(), "RzButton2"), Qt::LeftButton);
        TForm4* calculator = program.form4();
        QCOMPARE(dir.scalar(QStringLiteral("SELECT count(*) FROM t_rachet")).toLongLong(),
                 linesBefore + added);
        QCOMPARE(ref_test::columnTexts(child<DBGrid>(calculator, "dxDBGrid2"), 0).size(),
                 linesBefore + added);
        const QString fresh =
            dir.scalar(QStringLiteral("SELECT name_udobra FROM t_udobra WHERE id_udobra NOT IN "
                                      "(SELECT id_udobra FROM t_rachet) ORDER BY id_udobra"))
                .toString();
        const int row = int(ref_test::columnTexts(child<DBGrid>(calculator, "dxDBGrid1"), 0).indexOf(fresh));
        QVERIFY(row >= 0);
        ref_test::clickCell(child<DBGrid>(calculator, "dxDBGrid1"), row, 0);
        ref_test::press(child<QPushButton>(calculator, "Button1"));
        ++added;
        ref_test::press(child<QPushButton>(calculator, "Button4"));
        QVERIFY2(answers.asked.isEmpty(), qPrintable(answers.texts().join(u'\n')));

        calculator->close();
        program.form1()->close();
        QCOMPARE(QFile::exists(layout), edition->layoutFile || version != QStringLiteral("0.9"));
        for (QWidget* w : QApplication::topLevelWidgets()) w->hide();
    }
    QCOMPARE(dir.scalar(QStringLiteral("PRAGMA integrity_check")).toString(), QStringLiteral("ok"));
    QCOMPARE(dir.scalar(QStringLiteral("SELECT count(*) FROM t_rachet")).toLongLong(), linesBefore + 4);
}

VELMORA_GUI_TEST_MAIN(tst_Editions)
#include "tst_Editions.moc"
