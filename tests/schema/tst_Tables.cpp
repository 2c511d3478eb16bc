// The program's table objects over the starter base.mdb: what each shows, how the master links and
// lookups chain, what the file must hold, and what the schema's triggers and keys do.
#include <QFile>
#include <QSet>
#include <QTest>

#include "platform/Errors.h"
#include "schema/Tables.h"
#include "tests/support/TestDir.h"

using platform::db::Dataset;
using platform::db::FieldKind;
using testing_support::TestDir;

namespace {

// Checks schema::Tables, the program's set of datasets, against a starter base that each test
// copies into a fresh TestDir. Each test builds its own Tables and opens all of its datasets or
// only the ones it needs. It then moves the master cursors (ADOTable3 for crops, T_Udobra,
// T_save_rar) and checks what the linked detail datasets show, flattened to text by the helpers
// below. Other tests damage the base before connecting and check how the program refuses it. The
// rest delete or insert rows through a separate Dataset on ADOConnection1 and read the file back
// through the TestDir to check cascades and key allocation.
QStringList column(const Dataset& d, const char* field) {
    QStringList out;
    const int f = d.fieldIndex(QLatin1String(field));
    // Reads the rows in their present order, so the result reflects whatever filter, sort or
    // master link is in force; Dataset::toText gives the text that expected strings are written
    // against.
    for (int r = 0; r < d.recordCount(); ++r) out << Dataset::toText(d.valueAt(r, f));
    return out;
}

// For example, the two composition rows of the first fertilizer give "N,Ca".
QString joined(const Dataset& d, const char* field) { return column(d, field).join(QLatin1Char(',')); }

template <typename F>
QString databaseError(F&& action) {
    // Only platform::DatabaseError is caught; any other exception still fails the test.
    try {
        action();
    } catch (const platform::DatabaseError& e) {
        return e.message();
    }
    // An empty result means the action threw nothing, so comparing two results also compares "no
    // error" cases.
    return {};
}

QByteArray bytes(const QString& path) {
    QFile f(path);
    // A file that cannot be opened reads as empty; used to prove that a refused connection leaves
    // the base byte-for-byte unchanged.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Row counts of the nine tables, in this order.
const char* const kCounts =
    "SELECT (SELECT count(*) FROM T_element) || ',' || (SELECT count(*) FROM t_kof) || ',' ||"
    " (SELECT count(*) FROM t_udobra) || ',' || (SELECT count(*) FROM T_sostav_udobra) || ',' ||"
    " (SELECT count(*) FROM T_kult) || ',' || (SELECT count(*) FROM t_konc) || ',' ||"
    " (SELECT count(*) FROM t_rachet) || ',' || (SELECT count(*) FROM t_head_rar) || ',' ||"
    " (SELECT count(*) FROM t_save_rar)";
// kCounts on an untouched starter base; each delete case first asserts this, so its expected
// string differs from it only by the rows removed.
const char* const kStarterCounts = "17,5,33,55,7,84,7,1,11";

// The detail then shows the rows whose id_udobra matches the master's current record, and it
// changes whenever that record changes.
void linkToFertilizer(Dataset& detail, platform::db::DataSource& master) {
    detail.setMasterSource(&master);
    detail.setMasterFields(QStringLiteral("id_udobra"));
    detail.setIndexFieldNames(QStringLiteral("id_udobra"));
}

// The composition view's rows: element name, coefficient id, coefficient, element it gives.
QString sosRows(const Dataset& sos) {
    // Rows are separated by spaces and fields by '|'; lookup columns that are empty give empty
    // parts, so a plain element row reads "N|||".
    QStringList rows;
    for (int r = 0; r < sos.recordCount(); ++r) {
        QStringList parts;
        for (const char* f : {"name", "id_kof", "kof", "id_el"})
            parts << Dataset::toText(sos.valueAt(r, sos.fieldIndex(QLatin1String(f))));
        rows << parts.join(QLatin1Char('|'));
    }
    return rows.join(QLatin1Char(' '));
}

}  // namespace

// Slots fall into three groups: opening and schema checks, how details follow their masters, and
// what the file's triggers and keys do.
class TestTables : public QObject {
    Q_OBJECT

  private slots:
    // Every test runs under a comma decimal locale; cleanup restores the C locale so each test
    // starts from the same default.
    void init() { testing_support::useCommaLocale(); }
    void cleanup() { QLocale::setDefault(QLocale::c()); }

    void openAll_data();
    void openAll();
    void declaredColumnsAreAllRequired();
    void refusesIncompleteBase_data();
    void refusesIncompleteBase();

    void closedMasterEmptiesItsDetails();
    void openAll_compositionViewReadsOnlyLinkedRows();
    void compositionView_chainedLookups_data();
    void compositionView_chainedLookups();
    void compositionView_followsSavedSolutionLines();
    void fertilizerNames_surviveSearchInFertilizerList();
    void elementList_leavesOutOxidesAcrossReopen();

    void compositionRowRemovedByCascade_cannotBeChanged();
    void delete_cascadesOnlyWhereNothingCanShowRows_data();
    void delete_cascadesOnlyWhereNothingCanShowRows();
    void autoincrement_neverReusesDeletedKey_data();
    void autoincrement_neverReusesDeletedKey();
};

void TestTables::openAll_data() {
    // Opening order must not change the result: a detail opened before its master must still end
    // up following it.
    QTest::addColumn<bool>("reversed");
    QTest::newRow("in the listed order") << false;
    QTest::newRow("details before their masters") << true;
}

void TestTables::openAll() {
    QFETCH(bool, reversed);
    TestDir dir(TestDir::Base::Starter);
    schema::Tables t;
    std::vector<Dataset*> all = t.all();
    // The twelve datasets are listed in counts below, each checked once.
    QCOMPARE(all.size(), size_t(12));
    if (reversed) std::reverse(all.begin(), all.end());
    for (Dataset* d : all) d->open();
    for (Dataset* d : all) QVERIFY2(d->isOpen(), qPrintable(d->name()));

    // The first crop (Томат) has targets but no saved solution.
    const std::pair<Dataset*, int> counts[] = {
        {&t.T_rachet, 7},        {&t.T_SOS, 55},     {&t.T_HEAD_RAR, 0}, {&t.T_save_rar, 0},
        {&t.T_el, 12},           {&t.T_Element, 17}, {&t.T_KOF, 5},      {&t.T_Udobra, 33},
        {&t.T_Sostav_Udobra, 2}, {&t.ADOTable1, 5},  {&t.ADOTable3, 7},  {&t.ADOTable2, 12},
    };
    // These counts hold while the first crop and the first working-solution row are current: the
    // crop has 12 targets and no saved solution, so T_HEAD_RAR and T_save_rar are empty.
    for (const auto& [d, n] : counts)
        QVERIFY2(d->recordCount() == n,
                 qPrintable(QStringLiteral("%1: %2").arg(d->name()).arg(d->recordCount())));

    QCOMPARE(t.T_rachet.asString(QStringLiteral("name")),
             QStringLiteral("Кальциевая селитра (Ca(NO3)2·4H2O)"));
    QCOMPARE(joined(t.T_Sostav_Udobra, "name_element"), QStringLiteral("N,Ca"));
    QCOMPARE(joined(t.ADOTable2, "name_el"), QStringLiteral("N,P,K,Ca,Mg,S,Fe,Mn,Zn,Cu,B,Mo"));
    // Rows 0 to 11 are the plain elements, and the remaining five of the 17 are oxide rows that
    // name the element they give.
    QCOMPARE(column(t.T_Element, "name_k").mid(12).join(QLatin1Char(',')),
             QStringLiteral("P2O5 → P,K2O → K,CaO → Ca,MgO → Mg,SO3 → S"));

    // Салат has a saved solution: the crop's details and the solution's lines follow.
    t.ADOTable3.moveTo(3);
    // moveTo takes a zero-based position: position 3 is the fourth crop, which the delete cases
    // below show as id_kult 4, the crop with a saved solution.
    QCOMPARE(t.ADOTable3.asString(QStringLiteral("name_kult")), QStringLiteral("Салат"));
    QCOMPARE(t.ADOTable2.recordCount(), 12);
    QCOMPARE(t.ADOTable2.asFloat(QStringLiteral("vega")), 124.7);
    QCOMPARE(joined(t.T_HEAD_RAR, "name_rar"), QStringLiteral("Салат DWC (Cornell)"));
    QCOMPARE(t.T_save_rar.recordCount(), 11);
    QCOMPARE(t.T_save_rar.asString(QStringLiteral("name")),
             QStringLiteral("Кальциевая селитра 15,5 % N + 19 % Ca"));

    // Fertilizer 6 is declared in oxides.
    t.T_Udobra.moveTo(5);
    QCOMPARE(joined(t.T_Sostav_Udobra, "name_element"), QStringLiteral("P2O5,K2O"));
}

void TestTables::declaredColumnsAreAllRequired() {
    // What connecting checks is what the table objects read: every column a data field declares
    // (or a damaged file would fail only later, when that window opens), and nothing a lookup or
    // calculated field names (or every sound file would be refused). The starter base holds
    // exactly these tables and columns.
    schema::Tables t;
    QStringList required;
    for (const auto& table : schema::Tables::requiredSchema())
        for (const QString& c : table.columns) required << (table.table + QLatin1Char('.') + c).toLower();
    // No table.column may be listed twice in requiredSchema.
    QCOMPARE(required.size(), QSet<QString>(required.begin(), required.end()).size());

    QStringList declared;
    for (Dataset* d : t.all())
        for (int i = 0; i < d->fieldCount(); ++i) {
            const QString name = (d->tableName() + QLatin1Char('.') + d->fieldDef(i).name).toLower();
            // Lookup and calculated fields name columns of other tables; requiring them would
            // refuse sound files.
            if (d->fieldDef(i).role != platform::db::FieldRole::Data)
                QVERIFY2(!required.contains(name), qPrintable(name));
            else if (!declared.contains(name))
                declared << name;
        }
    required.sort();
    declared.sort();
    QCOMPARE(required, declared);

    TestDir dir(TestDir::Base::Starter);
    const QString inBase = dir.dump(QStringLiteral(
        "SELECT lower(m.name || '.' || p.name) FROM sqlite_master m, pragma_table_info(m.name) p"
        " WHERE m.type = 'table' AND m.name NOT LIKE 'sqlite%' ORDER BY 1"));
    QCOMPARE(required.join(QLatin1Char('\n')), inBase);
}

void TestTables::refusesIncompleteBase_data() {
    QTest::addColumn<QString>("damage");
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("column");  // empty: the whole table is missing

    // One case for each of the nine tables, dropped whole.
    for (const char* table : {"T_element", "t_kof", "t_udobra", "T_sostav_udobra", "T_kult", "t_konc",
                              "t_rachet", "t_head_rar", "t_save_rar"})
        QTest::addRow("no table %s", table) << QStringLiteral("DROP TABLE %1;").arg(QLatin1String(table))
                                            << QString::fromLatin1(table) << QString();
    const struct {
        const char* table;
        const char* column;
        const char* before;  // what stands in the way of dropping the column
    } columns[] = {
        {"T_element", "fullname_element", ""},
        {"T_element", "Smallname_element", ""},
        {"t_kof", "kof", ""},
        {"t_udobra", "name_udobra", ""},
        {"T_sostav_udobra", "kol_element", ""},
        {"T_kult", "ph", ""},
        {"t_konc", "rachet", ""},
        {"t_rachet", "kol", ""},
        {"t_rachet", "id_udobra", ""},
        {"t_head_rar", "name_rar", ""},
        {"t_save_rar", "kol", ""},
        {"t_save_rar", "id_head_rar",
         "DROP INDEX t_save_rar_id_head_rar; DROP TRIGGER t_head_rar_delete_lines;"},
    };
    // SQLite will not drop a column that an index or trigger still uses, so the before text clears
    // those first.
    for (const auto& c : columns)
        QTest::addRow("no column %s.%s", c.table, c.column)
            << QStringLiteral("%1 ALTER TABLE %2 DROP COLUMN %3;")
                   .arg(QLatin1String(c.before), QLatin1String(c.table), QLatin1String(c.column))
            << QString::fromLatin1(c.table) << QString::fromLatin1(c.column);
}

void TestTables::refusesIncompleteBase() {
    QFETCH(QString, damage);
    QFETCH(QString, table);
    QFETCH(QString, column);
    // TestDir runs the damage SQL on its copy of the starter base before the program connects.
    TestDir dir(TestDir::Base::Starter, damage);
    const QByteArray before = bytes(dir.basePath());
    schema::Tables t;
    // The refusal comes when the connection opens, before any window could read a table.
    const QString error = databaseError([&] { t.ADOConnection1.open(); });
    QVERIFY2(error.contains(QLatin1String("base.mdb")), qPrintable(error));
    // The message names the file the person knows, not the table inside it.
    QVERIFY2(error.contains(QLatin1String("lacks tables or columns")) && !error.contains(table),
             qPrintable(error));
    // A refused base leaves the connection closed rather than half open.
    QVERIFY(!t.ADOConnection1.connected());
    // Opening a dataset connects again and meets the same refusal with the same message.
    QCOMPARE(databaseError([&] { t.T_el.open(); }), error);
    // Refusing writes nothing to the file: no repair and no partial schema.
    QCOMPARE(bytes(dir.basePath()), before);
}

void TestTables::closedMasterEmptiesItsDetails() {
    TestDir dir(TestDir::Base::Starter);
    schema::Tables t;
    for (Dataset* d : t.all()) d->open();
    t.ADOTable3.moveTo(3);
    QCOMPARE(t.T_save_rar.recordCount(), 11);
    // Closing the crop master empties every detail below it, down to the saved-solution lines two
    // levels down.
    t.ADOTable3.close();
    QCOMPARE(t.ADOTable2.recordCount(), 0);
    QCOMPARE(t.T_HEAD_RAR.recordCount(), 0);
    QCOMPARE(t.T_save_rar.recordCount(), 0);
    QVERIFY(t.T_save_rar.eof());
    // After reopening, the first crop is current again: 12 targets and no saved solution.
    t.ADOTable3.open();
    QCOMPARE(t.ADOTable2.recordCount(), 12);
    // The last crop has no saved solution either, so the heads view is empty; moving back to
    // position 3 restores the 11 lines.
    t.ADOTable3.last();
    QCOMPARE(joined(t.T_HEAD_RAR, "name_rar"), QString());
    t.ADOTable3.moveTo(3);
    QCOMPARE(t.T_save_rar.recordCount(), 11);
}

// Open-all reads only the composition rows the calculator can reach: before any link is set the
// view follows the working solution; a link set since (to saved lines) survives the cycle.
void TestTables::openAll_compositionViewReadsOnlyLinkedRows() {
    TestDir dir(TestDir::Base::Starter);
    schema::Tables t;
    t.openAll();
    // Before any link is set, the composition view follows the working solution, whose first row
    // is the fertilizer with N and Ca.
    QCOMPARE(t.T_SOS.masterSource(), &t.DS_rachet);
    QCOMPARE(t.T_rachet.asString(QStringLiteral("name")),
             QStringLiteral("Кальциевая селитра (Ca(NO3)2·4H2O)"));
    QCOMPARE(joined(t.T_SOS, "name"), QStringLiteral("N,Ca"));

    linkToFertilizer(t.T_SOS, t.DS_SAVE_RAR);
    // The link to saved lines must survive a close-all and open-all cycle, not be reset to
    // DS_rachet.
    t.closeAll();
    t.openAll();
    QCOMPARE(t.T_SOS.masterSource(), &t.DS_SAVE_RAR);
    t.ADOTable3.moveTo(3);  // Салат, whose saved solution starts with fertilizer 2
    QCOMPARE(joined(t.T_SOS, "name"), QStringLiteral("N,Ca"));
    // The second saved line holds fertilizer 3, so the view shows that fertilizer's N and K.
    t.T_save_rar.next();
    QCOMPARE(joined(t.T_SOS, "name"), QStringLiteral("N,K"));
}

void TestTables::compositionView_chainedLookups_data() {
    QTest::addColumn<int>("fertilizer");
    QTest::addColumn<QString>("rows");
    // Oxide rows carry the coefficient id, the coefficient and the element it gives; plain element
    // rows leave these three empty.
    QTest::newRow("label grade in oxides: P2O5, K2O") << 6 << "P2O5|1|0.43643|2 K2O|2|0.83015|3";
    QTest::newRow("label grade in oxides: MgO, SO3") << 11 << "MgO|4|0.60304|5 SO3|5|0.40046|6";
    QTest::newRow("plain and oxide elements") << 20 << "N||| P2O5|1|0.43643|2 K2O|2|0.83015|3";
    QTest::newRow("plain elements only") << 1 << "N||| Ca|||";
}

void TestTables::compositionView_chainedLookups() {
    QFETCH(int, fertilizer);
    QFETCH(QString, rows);
    TestDir dir(TestDir::Base::Starter);
    schema::Tables t;
    linkToFertilizer(t.T_SOS, t.DS_UDobRA);
    // The fertilizer list is narrowed to one fertilizer, so its only row is current when the view
    // opens.
    t.T_Udobra.setFilter(QStringLiteral("id_udobra=%1").arg(fertilizer));
    t.T_Udobra.setFiltered(true);
    // Only the master, the two lookup sources and the view are opened; the chained lookups must
    // resolve without the other datasets.
    for (Dataset* d : {&t.T_Udobra, &t.T_Element, &t.T_KOF, &t.T_SOS}) d->open();
    QCOMPARE(sosRows(t.T_SOS), rows);
    if (fertilizer == 6) {
        // The coefficient and the given element of the first row (P2O5) can be read both as fields
        // and as values.
        QCOMPARE(t.T_SOS.field(QStringLiteral("kof")).asFloat(), 0.43643);
        QCOMPARE(t.T_SOS.field(QStringLiteral("id_el")).asInteger(), 2);
        // Worked number: 52 units of P2O5 times 0.43643 give about 22.69 units of P.
        QCOMPARE(t.T_SOS.asFloat(QStringLiteral("kol_element")) * t.T_SOS.asFloat(QStringLiteral("kof")),
                 52.0 * 0.43643);
    }
}

void TestTables::compositionView_followsSavedSolutionLines() {
    TestDir dir(TestDir::Base::Starter);
    schema::Tables t;
    linkToFertilizer(t.T_SOS, t.DS_SAVE_RAR);
    // The crop at position 3 has a saved solution of 11 lines, which the loop walks in order.
    for (Dataset* d : t.all()) d->open();
    t.ADOTable3.moveTo(3);

    QStringList seen;
    double phosphorus = 0;  // P in the oxide-form fertilizer, through the coefficient
    t.T_save_rar.first();
    while (!t.T_save_rar.eof()) {
        QStringList elements;
        // Each time T_save_rar moves, the view has followed to that line's fertilizer, so the
        // inner loop starts again from its first row.
        t.T_SOS.first();
        while (!t.T_SOS.eof()) {
            elements << t.T_SOS.asString(QStringLiteral("name"));
            // id_el 2 is the element that P2O5 gives (see the data rows above).
            if (t.T_SOS.asInteger(QStringLiteral("id_el")) == 2)
                phosphorus +=
                    t.T_SOS.asFloat(QStringLiteral("kol_element")) * t.T_SOS.asFloat(QStringLiteral("kof"));
            t.T_SOS.next();
        }
        seen << t.T_save_rar.asString(QStringLiteral("id_udobra")) + QLatin1Char(':') +
                    elements.join(QLatin1Char(','));
        t.T_save_rar.next();
    }
    QCOMPARE(
        seen.join(QLatin1Char(' ')),
        QStringLiteral("2:N,Ca 3:N,K 6:P2O5,K2O 10:Mg,S 14:K,S 22:Fe 25:Mn,S 27:Zn,S 29:Cu,S 31:B 32:Mo"));
    QCOMPARE(phosphorus, 52.0 * 0.43643);
}

void TestTables::fertilizerNames_surviveSearchInFertilizerList() {
    TestDir dir(TestDir::Base::Starter);
    schema::Tables t;
    for (Dataset* d : t.all()) d->open();
    t.ADOTable3.moveTo(3);
    // Names of working and saved lines are read before any search, and none may be empty.
    const QStringList working = column(t.T_rachet, "name");
    const QStringList saved = column(t.T_save_rar, "name");
    QVERIFY(!working.contains(QString()));
    QVERIFY(!saved.contains(QString()));

    for (const char* typed : {"сульфат", "хелат", "нет такого"}) {
        // The filter matches names that contain the typed text anywhere.
        t.T_Udobra.setFilter(QStringLiteral("name_udobra like %%1%").arg(QString::fromUtf8(typed)));
        t.T_Udobra.setFiltered(true);
        // Line names must not depend on which fertilizers the list currently shows, including when
        // the list shows none.
        QCOMPARE(column(t.T_rachet, "name"), working);
        QCOMPARE(column(t.T_save_rar, "name"), saved);
    }
    t.T_Udobra.setFiltered(false);
    // Sorting the list and moving its cursor must not change the line names either.
    t.T_Udobra.setSort(QStringLiteral("name_udobra DESC"));
    t.T_Udobra.last();
    QCOMPARE(column(t.T_rachet, "name"), working);
}

void TestTables::elementList_leavesOutOxidesAcrossReopen() {
    TestDir dir(TestDir::Base::Starter);
    schema::Tables t;
    // Two passes show that the filter the table object sets is kept across close and reopen.
    for (int pass = 0; pass < 2; ++pass) {
        t.T_el.open();
        // Oxide rows (kof true) are left out, leaving the 12 plain elements.
        QCOMPARE(t.T_el.filter(), QStringLiteral("kof<>true"));
        QVERIFY(t.T_el.filtered());
        QCOMPARE(joined(t.T_el, "Smallname_element"), QStringLiteral("N,P,K,Ca,Mg,S,Fe,Mn,Zn,Cu,B,Mo"));
        t.T_el.close();
    }
}

void TestTables::compositionRowRemovedByCascade_cannotBeChanged() {
    TestDir dir(TestDir::Base::Starter);
    schema::Tables t;
    // The view is filtered to fertilizer 6, not linked, so deleting the fertilizer does not reload
    // it.
    t.T_SOS.setFilter(QStringLiteral("id_udobra=6"));
    t.T_SOS.setFiltered(true);
    for (Dataset* d : {&t.T_Udobra, &t.T_Element, &t.T_KOF, &t.T_SOS}) d->open();
    t.T_Udobra.moveTo(5);
    QCOMPARE(t.T_Udobra.asInteger(QStringLiteral("id_udobra")), 6);
    // The file removes its two composition rows at once, but the open view keeps what it read.
    t.T_Udobra.remove();  // its composition rows go with it, in the file

    QCOMPARE(t.T_SOS.recordCount(), 2);  // read before
    t.T_SOS.edit();
    t.T_SOS.setValue(QStringLiteral("kol_element"), 50.0);
    // Posting an edit to a row that the file no longer has fails with a message that says it was
    // deleted.
    const QString error = databaseError([&] { t.T_SOS.post(); });
    QVERIFY2(error.contains(QLatin1String("deleted")), qPrintable(error));
    // The failed row leaves the view and its edit is dropped, and the file stays without it.
    QCOMPARE(t.T_SOS.recordCount(), 1);  // the gone row left the view with its edit
    QCOMPARE(dir.scalar(QStringLiteral("SELECT count(*) FROM T_sostav_udobra WHERE id_udobra = 6")),
             QVariant(qlonglong(0)));
    t.T_SOS.refresh();
    // A refresh reads the file again and finds no rows for fertilizer 6.
    QVERIFY(t.T_SOS.isEmpty());
}

void TestTables::delete_cascadesOnlyWhereNothingCanShowRows_data() {
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("key");
    QTest::addColumn<int>("id");
    QTest::addColumn<QString>("counts");  // T_element, t_kof, t_udobra, T_sostav_udobra, T_kult, t_konc,
                                          // t_rachet, t_head_rar, t_save_rar

    QTest::newRow("saved solution: its lines go") << "t_head_rar"
                                                  << "id_head_rar" << 1 << "17,5,33,55,7,84,7,0,0";
    QTest::newRow("fertilizer: its composition goes, solutions keep their lines")
        << "t_udobra"
        << "id_udobra" << 6 << "17,5,32,53,7,84,7,1,11";
    QTest::newRow("fertilizer in the working solution") << "t_udobra"
                                                        << "id_udobra" << 1 << "17,5,32,53,7,84,7,1,11";
    QTest::newRow("crop: its targets and saved solutions go") << "T_kult"
                                                              << "id_kult" << 4 << "17,5,33,55,6,72,7,0,0";
    QTest::newRow("crop without saved solutions") << "T_kult"
                                                  << "id_kult" << 1 << "17,5,33,55,6,72,7,1,11";
    QTest::newRow("element: nothing else") << "T_element"
                                           << "id_element" << 13 << "16,5,33,55,7,84,7,1,11";
    QTest::newRow("coefficient: nothing else") << "t_kof"
                                               << "id_kof" << 1 << "17,4,33,55,7,84,7,1,11";
    QTest::newRow("composition row: nothing else") << "T_sostav_udobra"
                                                   << "id_sostav_udobra" << 11 << "17,5,33,54,7,84,7,1,11";
    QTest::newRow("target row: nothing else") << "t_konc"
                                              << "id_konc" << 37 << "17,5,33,55,7,83,7,1,11";
    QTest::newRow("working-solution row: nothing else") << "t_rachet"
                                                        << "id_rachet" << 1 << "17,5,33,55,7,84,6,1,11";
    QTest::newRow("saved-solution line: nothing else") << "t_save_rar"
                                                       << "id_save_rar" << 3 << "17,5,33,55,7,84,7,1,10";
}

void TestTables::delete_cascadesOnlyWhereNothingCanShowRows() {
    QFETCH(QString, table);
    QFETCH(QString, key);
    QFETCH(int, id);
    QFETCH(QString, counts);
    TestDir dir(TestDir::Base::Starter);
    QCOMPARE(dir.scalar(QLatin1String(kCounts)).toString(), QLatin1String(kStarterCounts));
    schema::Tables t;
    // A separate dataset on the program's connection, declaring only the key, deletes through the
    // same path as the program's own datasets.
    Dataset d(t.ADOConnection1, QStringLiteral("d"));
    d.setTableName(table);
    d.addField(key, FieldKind::AutoKey);
    d.setFilter(QStringLiteral("%1=%2").arg(key).arg(id));
    d.setFiltered(true);
    d.open();
    // The filter must match exactly the one row chosen in the data.
    QCOMPARE(d.recordCount(), 1);
    d.remove();
    QCOMPARE(dir.scalar(QLatin1String(kCounts)).toString(), counts);
    // The chosen row itself is gone, besides the counts.
    QCOMPARE(dir.scalar(QStringLiteral("SELECT count(*) FROM %1 WHERE %2 = %3").arg(table, key).arg(id)),
             QVariant(qlonglong(0)));
}

void TestTables::autoincrement_neverReusesDeletedKey_data() {
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("key");
    // One case for each of the nine tables, with its key column.
    for (const auto& [table, key] : {std::pair{"T_element", "id_element"},
                                     {"t_kof", "id_kof"},
                                     {"t_udobra", "id_udobra"},
                                     {"T_sostav_udobra", "id_sostav_udobra"},
                                     {"T_kult", "id_kult"},
                                     {"t_konc", "id_konc"},
                                     {"t_rachet", "id_rachet"},
                                     {"t_head_rar", "id_head_rar"},
                                     {"t_save_rar", "id_save_rar"}})
        QTest::newRow(table) << QString::fromLatin1(table) << QString::fromLatin1(key);
}

void TestTables::autoincrement_neverReusesDeletedKey() {
    QFETCH(QString, table);
    QFETCH(QString, key);
    TestDir dir(TestDir::Base::Starter);
    schema::Tables t;
    Dataset d(t.ADOConnection1, QStringLiteral("d"));
    d.setTableName(table);
    d.addField(key, FieldKind::AutoKey);
    d.open();
    // Sorting by key ascending puts the highest key on the last row.
    d.setSort(key + QStringLiteral(" ASC"));
    d.last();
    const qint64 highest = d.asInteger(key);
    QVERIFY(highest > 0);
    // The row with the highest key is deleted, and then a new row is posted at once.
    d.remove();
    d.append();
    d.post();
    // The new key is one above the deleted one, not the reused highest key that a max+1 rule would
    // give.
    QCOMPARE(d.asInteger(key), highest + 1);
    d.close();
    d.open();
    // Reread from the file, the deleted key is still absent.
    QVERIFY(!column(d, key.toLatin1().constData()).contains(QString::number(highest)));
}

QTEST_GUILESS_MAIN(TestTables)
#include "tst_Tables.moc"
