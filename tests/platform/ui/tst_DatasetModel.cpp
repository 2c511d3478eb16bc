// The grid's model over a dataset keeps Qt's model contract through everything a dataset does:
// rows added, changed, posted, deleted, filtered, sorted, and the dataset closed and reopened.
// QAbstractItemModelTester checks every signal and every answer on the way.
#include <QAbstractItemModelTester>
#include <QtTest>

#include "platform/db/Dataset.h"
#include "platform/ui/DatasetModel.h"
#include "tests/platform/ui/UiFixture.h"

using platform::ui::DatasetModel;
using platform::ui::GridColumn;

class tst_DatasetModel : public QObject {
    Q_OBJECT
  private Q_SLOTS:
    void keepsTheModelContract();
};

void tst_DatasetModel::keepsTheModelContract() {
    ui_test::Db db;
    DatasetModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    std::vector<GridColumn> columns{
        GridColumn(QStringLiteral("c1"), QStringLiteral("name_udobra"), QStringLiteral("Удобрение")),
        GridColumn(QStringLiteral("c2"), QStringLiteral("kol"), QStringLiteral("г/л")),
        GridColumn(QStringLiteral("c3"), QStringLiteral("id_udobra"), QStringLiteral("id"))};
    columns[2].visible = false;
    model.setColumns(columns);
    model.setEditingEnabled(true);
    model.setDataSource(&db.rachetSource);
    model.sync();
    QCOMPARE(model.rowCount(), 3);
    QCOMPARE(model.columnCount(), 3);

    platform::db::Dataset& d = db.rachet;
    const auto step = [&] {
        model.sync();
        QCOMPARE(model.rowCount(), d.recordCount());
    };
    // A new row typed and posted, one changed through the model, one deleted.
    d.append();
    step();
    d.setValue(QStringLiteral("id_udobra"), 3);
    d.setValue(QStringLiteral("kol"), 0.0215);
    d.post();
    step();
    QVERIFY(model.setData(model.index(0, 1), QStringLiteral("1,5")) || model.setData(model.index(0, 1), 1.5));
    d.post();
    step();
    d.first();
    d.remove();
    step();
    // Filtered to nothing and back, sorted both ways.
    d.setFilter(QStringLiteral("kol>1000"));
    d.setFiltered(true);
    step();
    QCOMPARE(model.rowCount(), 0);
    d.setFiltered(false);
    step();
    d.setSort(QStringLiteral("kol DESC"));
    step();
    d.setSort(QStringLiteral("kol ASC"));
    step();
    // Closed (no rows) and opened again; then another data source altogether.
    d.close();
    step();
    QCOMPARE(model.rowCount(), 0);
    d.open();
    step();
    model.setDataSource(&db.udobraSource);
    model.sync();
    QCOMPARE(model.rowCount(), 3);
    for (int r = 0; r < model.rowCount(); ++r)
        for (int c = 0; c < model.columnCount(); ++c)
            for (int role : {int(Qt::DisplayRole), int(Qt::EditRole), int(Qt::ToolTipRole),
                             int(Qt::BackgroundRole), int(DatasetModel::ValueRole)})
                model.data(model.index(r, c), role);  // answers for a field the dataset lacks too
}

VELMORA_GUI_TEST_MAIN_WITH(tst_DatasetModel, testing_support::useCommaLocale)
#include "tst_DatasetModel.moc"
