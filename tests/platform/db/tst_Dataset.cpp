// Table objects over a small base.mdb: reading, moving, editing, filter, sort, master link, lookup
// and calculated fields, as the windows and the calculation use them.
#include <QSignalSpy>
#include <QTest>

#include "platform/db/DataSource.h"
#include "tests/platform/db/DbTestUtil.h"

using namespace dbtest;
using platform::db::DataSource;
using State = Dataset::State;

namespace {

// Three one-letter names used as the default rows. Tests take `kAbc.mid(0, rows)` to build a table
// of 0 to 3 rows, and index `kAbc[recNo]` to know which name the current row must show; for
// example, recNo 2 expects "c".
const QStringList kAbc = {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")};

// Joins the name_udobra column in the dataset's current order, filter and sort included, with
// commas. A table of a, b, c gives "a,b,c". An empty dataset gives "", which is what the remove
// rows expect for an emptied table.
QString names(const Dataset& d) { return column(d, QStringLiteral("name_udobra")).join(QLatin1Char(',')); }

// Runs steps such as "next", "moveTo:1", "mark", "goto" on a dataset.
void runSteps(Dataset& d, const QStringList& steps) {
    // Held across the whole step list, so a "goto" later in the list returns to whatever row the
    // last "mark" recorded. In "next mark last goto", the mark is taken on row 1 and the goto
    // comes back to it.
    Dataset::Bookmark mark;
    // Steps run in list order on the one dataset, so each step starts from where the previous one
    // left the position and the end-of-table flag.
    for (const QString& s : steps) {
        if (s == QLatin1String("first"))
            d.first();
        else if (s == QLatin1String("next"))
            d.next();
        else if (s == QLatin1String("prior"))
            d.prior();
        else if (s == QLatin1String("last"))
            d.last();
        else if (s.startsWith(QLatin1String("moveTo:")))
            d.moveTo(s.mid(7).toInt());
        else if (s == QLatin1String("mark"))
            mark = d.bookmark();
        else if (s == QLatin1String("goto"))
            d.gotoBookmark(mark);
        else
            QFAIL(qPrintable(QStringLiteral("unknown step ") + s));
    }
}

// How the row "b" is put into an edit before a move: changed in place, or a new row appended or
// inserted, each either left untouched or given a typed name.
enum class Prep { EditModified, AppendUntouched, AppendModified, InsertUntouched, InsertModified };

}  // namespace

// The metatype declarations let `QTest::addColumn<Prep>` and `QTest::addColumn<State>` carry these
// enums as data-table columns and let QFETCH read them back.
Q_DECLARE_METATYPE(Prep)
Q_DECLARE_METATYPE(Dataset::State)

class TestDataset : public QObject {
    Q_OBJECT

  private slots:
    // `init` and `cleanup` run around every test function and every data row. The comma locale is
    // set before each one, and the default locale goes back to C afterwards, so no row depends on
    // the locale another row left behind.
    void init() { testing_support::useCommaLocale(); }
    void cleanup() { QLocale::setDefault(QLocale::c()); }

    // open and close
    void open_readsRowsAfresh();
    // Under Qt Test, each slot named `X_data` fills the rows that the slot `X` then runs once per
    // row; the pairs below follow that rule.
    void close_dropsUnpostedChange_data();
    void close_dropsUnpostedChange();

    // moving
    void navigation_data();
    void navigation();
    void loopUntilEof_visitsEveryRowOnce_data();
    void loopUntilEof_visitsEveryRowOnce();
    void bookmark_returnsToMarkedRowWhereverItStands();

    // editing
    void append_postWritesRowAndMakesKeyReadable();
    void insert_putsNewRowAtCurrentPosition();
    void edit_onEmptyTableStartsNewRow();
    void remove_data();
    void remove();
    void remove_discardsUnpostedNewRow_data();
    void remove_discardsUnpostedNewRow();
    void remove_onEmptyOrClosedFails();
    void moving_postsModifiedRowAndDropsUntouchedNewRow_data();
    void moving_postsModifiedRowAndDropsUntouchedNewRow();
    void modified_data();
    void modified();
    void cancel_restoresStoredValues();
    void textTooLong_refusedAndNothingStored_data();
    void textTooLong_refusedAndNothingStored();

    // fields
    void fieldAccess_data();
    void fieldAccess();
    void fieldAccess_emptyReadsAsZeroEmptyFalse_data();
    void fieldAccess_emptyReadsAsZeroEmptyFalse();
    void unknownField_isAnErrorWhereItIsNamed_data();
    void unknownField_isAnErrorWhereItIsNamed();

    // filter and sort
    void filter_typedTextMatchesLiterally_data();
    void filter_typedTextMatchesLiterally();
    void filter_programTexts_data();
    void filter_programTexts();
    void filter_keptAcrossReopenAndReappliedOnChange();
    void sort_data();
    void sort();
    void sort_lostOnClose();
    void sort_afterPostedRowLeftTheFilter_data();
    void sort_afterPostedRowLeftTheFilter();
    void notification_seesFinalPositionAndEof_data();
    void notification_seesFinalPositionAndEof();

    // master link
    void masterLink_detailFollowsMasterInLoop();
    void masterLink_keepsPositionWhileKeyUnchanged();
    void masterLink_detailEditsAndMasterRemoval();
    void masterLink_takesEffectOnReopen();
    void masterLink_appendFillsIndexFields();
    void masterLink_closedOrEmptyMasterShowsNothing_data();
    void masterLink_closedOrEmptyMasterShowsNothing();

    // lookups and calculated fields
    void lookup_firstMatchEmptyWhenNone();
    void lookup_chainedInDeclarationOrder();
    void lookup_resolvesAgainstWholeSnapshot();
    void lookup_followsChangesOfLookupTable();
    void calcFields_computedOnReadEditPostAndRefresh();

    // two objects, refresh
    void twoObjects_seeEachOthersPostsOnlyAfterReopen();
    void twoObjects_changeOfRowDeletedByOtherIsRefused();
    void twoObjects_postWritesOnlyTheChangedFields();
    void refresh_keepsCurrentRowAndSeesOthersRows();
};

// ------------------------------------------------------------------------------------------------
// open and close

void TestDataset::open_readsRowsAfresh() {
    // `fertilizersSql(kAbc)` fills the base with a, b and c. The deletion of `id_udobra = 1`
    // further down and the expected "b,c,d" show that "a" has key 1.
    Base base(fertilizersSql(kAbc));
    Dataset d(base.conn, QStringLiteral("d"));
    defineFertilizers(d);
    // Building the Dataset and declaring its fields does not touch the connection; only `open()`
    // makes it connect.
    QVERIFY(!base.conn.connected());
    d.open();  // connects on demand
    QVERIFY(base.conn.connected());
    QCOMPARE(d.state(), State::Browse);
    QCOMPARE(names(d), QStringLiteral("a,b,c"));
    QCOMPARE(d.recNo(), 0);
    QCOMPARE(d.asString(QStringLiteral("name_udobra")), QStringLiteral("a"));

    // Changes the file directly, behind the open dataset: one row added and key 1 deleted. This
    // lets the test tell a re-read from a kept snapshot.
    base.dir.exec(QStringLiteral(
        "INSERT INTO t_udobra (name_udobra) VALUES ('d'); DELETE FROM t_udobra WHERE id_udobra = 1;"));
    // Moving to the last row first shows that the redundant open below also leaves the position
    // alone, not only the rows.
    d.last();
    d.open();  // already open: the snapshot stays
    QCOMPARE(names(d), QStringLiteral("a,b,c"));
    d.close();
    QVERIFY(!d.isOpen());
    // A closed dataset reports no rows rather than the ones it held before closing.
    QCOMPARE(d.recordCount(), 0);
    d.open();
    // Only a real close and open reads the table again: "a" is gone, "d" has come. The position
    // starts on row 0, even though `last()` was called before the close.
    QCOMPARE(names(d), QStringLiteral("b,c,d"));
    QCOMPARE(d.recNo(), 0);
    QVERIFY(!d.eof());
}

// The same check for the two kinds of unposted change: an existing row in Edit and a new row from
// append.
void TestDataset::close_dropsUnpostedChange_data() {
    QTest::addColumn<bool>("newRow");
    QTest::newRow("edited row") << false;
    QTest::newRow("new row") << true;
}

void TestDataset::close_dropsUnpostedChange() {
    QFETCH(bool, newRow);
    Base base(fertilizersSql(kAbc));
    Dataset d(base.conn, QStringLiteral("d"));
    defineFertilizers(d);
    d.open();
    d.next();
    // `next()` first, so in the edit case the changed row is "b". In the new-row case the appended
    // row sits after c.
    newRow ? d.append() : d.edit();
    d.setValue(QStringLiteral("name_udobra"), QStringLiteral("changed"));
    QVERIFY(d.modified());
    // Closing with a change still pending writes nothing: the dump below still shows a, b, c in
    // key order. Reopening finds Browse and no modified flag.
    d.close();
    QCOMPARE(base.dir.dump(QStringLiteral("SELECT name_udobra FROM t_udobra ORDER BY id_udobra")),
             QStringLiteral("a\nb\nc"));
    d.open();
    QCOMPARE(d.state(), State::Browse);
    QVERIFY(!d.modified());
    QCOMPARE(names(d), QStringLiteral("a,b,c"));
}

// ------------------------------------------------------------------------------------------------
// moving

void TestDataset::navigation_data() {
    // Columns: number of rows in the table, the moves to run, then the expected recNo and eof. An
    // empty table expects recNo -1 and the null string as the current name.
    QTest::addColumn<int>("rows");
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<int>("recNo");
    QTest::addColumn<bool>("eof");

    // `SkipEmptyParts` turns `s("")` into an empty list, so the rows that pass "" test the
    // position that `open()` alone leaves.
    const auto s = [](const char* text) {
        return QString::fromLatin1(text).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    };
    // On an empty table no move changes anything: recNo stays -1 and eof stays true.
    QTest::newRow("empty: open") << 0 << s("") << -1 << true;
    QTest::newRow("empty: first") << 0 << s("first") << -1 << true;
    QTest::newRow("empty: next") << 0 << s("next") << -1 << true;
    QTest::newRow("empty: last") << 0 << s("last") << -1 << true;
    QTest::newRow("open stands on the first row") << 3 << s("") << 0 << false;
    QTest::newRow("next up to the last row") << 3 << s("next next") << 2 << false;
    // Stepping past the last row does not leave the rows. Row 2 stays current and only the eof
    // flag turns true, so `asString` still reads "c".
    QTest::newRow("next past the last row keeps it current") << 3 << s("next next next") << 2 << true;
    QTest::newRow("next again stays") << 3 << s("next next next next") << 2 << true;
    // `last()` sets eof at once, while standing on row 2, with no extra `next()` needed. This is
    // why a loop of the form `while (!eof())` entered right after `last()` would not run.
    QTest::newRow("last") << 3 << s("last") << 2 << true;
    // Every move other than a `next` at the end clears eof again. The rows for first, prior,
    // moveTo and gotoBookmark after `last` all expect eof false.
    QTest::newRow("first after last") << 3 << s("last first") << 0 << false;
    QTest::newRow("prior after last") << 3 << s("last prior") << 1 << false;
    QTest::newRow("prior on the first row") << 3 << s("prior") << 0 << false;
    QTest::newRow("moveTo after last") << 3 << s("last moveTo:0") << 0 << false;
    QTest::newRow("moveTo after passing the end") << 3 << s("next next next moveTo:1") << 1 << false;
    QTest::newRow("gotoBookmark after last") << 3 << s("next mark last goto") << 1 << false;
    // The mark is taken on row 2 before `next` sets eof. Going back to it lands on the same row 2,
    // yet clears the flag.
    QTest::newRow("gotoBookmark of the last row after passing it")
        << 3 << s("last mark next goto") << 2 << false;
    // With one row, a single `next` is already past the end: row 0 stays current and eof is true.
    QTest::newRow("one row: next") << 1 << s("next") << 0 << true;
    QTest::newRow("one row: last first") << 1 << s("last first") << 0 << false;
}

void TestDataset::navigation() {
    QFETCH(int, rows);
    QFETCH(QStringList, steps);
    QFETCH(int, recNo);
    QFETCH(bool, eof);
    // The table gets the first `rows` names of kAbc, so row index n holds `kAbc[n]`; the final
    // compare relies on that.
    Base base(fertilizersSql(kAbc.mid(0, rows)));
    Dataset d(base.conn, QStringLiteral("d"));
    defineFertilizers(d);
    d.open();
    runSteps(d, steps);
    QCOMPARE(d.recNo(), recNo);
    QCOMPARE(d.eof(), eof);
    // recNo -1 can occur only on the empty table, where the current name reads as the null string.
    QCOMPARE(d.asString(QStringLiteral("name_udobra")), recNo < 0 ? QString() : kAbc[recNo]);
}

// A filter without `%` matches the whole value only, so "like c" keeps just "c", and "like x"
// keeps nothing.
void TestDataset::loopUntilEof_visitsEveryRowOnce_data() {
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QString>("visited");
    QTest::newRow("all rows") << QString() << "a,b,c,d";
    QTest::newRow("one row") << "name_udobra like c"
                             << "c";
    QTest::newRow("no row") << "name_udobra like x"
                            << "";
}

void TestDataset::loopUntilEof_visitsEveryRowOnce() {
    QFETCH(QString, filter);
    QFETCH(QString, visited);
    Base base(fertilizersSql({"a", "b", "c", "d"}));
    Dataset d(base.conn, QStringLiteral("d"));
    defineFertilizers(d);
    d.setFilter(filter);
    // The filter is switched on only for the rows that give one; the "all rows" row runs
    // unfiltered.
    d.setFiltered(!filter.isEmpty());
    d.open();
    // `last()` sets eof, so the `first()` below must clear it; otherwise the loop would not run
    // and "visited" would come out empty.
    d.last();  // the loop starts with first(), wherever the table stands
    QStringList seen;
    d.first();
    while (!d.eof()) {
        seen << d.asString(QStringLiteral("name_udobra"));
        d.next();
        // Bounds the loop by the four rows of the table. If `next()` never set eof at the end, the
        // check would fail instead of spinning forever.
        QVERIFY(seen.size() <= 4);
    }
    QCOMPARE(seen.join(QLatin1Char(',')), visited);
}

void TestDataset::bookmark_returnsToMarkedRowWhereverItStands() {
    // Key order b, a, c, so "a" stands at index 1 before any sort.
    Base base(fertilizersSql({"b", "a", "c"}));
    Dataset d(base.conn, QStringLiteral("d"));
    defineFertilizers(d);
    d.open();
    d.next();
    // A bookmark names the row, not its index. After the descending sort "a" has moved from index
    // 1 to index 2, and `gotoBookmark` follows it there.
    const Dataset::Bookmark mark = d.bookmark();  // "a", second in table order
    // The mark is valid right after it is taken; the sort below is what moves "a".
    QVERIFY(d.bookmarkValid(mark));
    d.setSort(QStringLiteral("name_udobra DESC"));  // c, b, a: "a" now stands last
    d.first();
    d.gotoBookmark(mark);
    QCOMPARE(d.asString(QStringLiteral("name_udobra")), QStringLiteral("a"));
    QCOMPARE(d.recNo(), 2);
}

// ------------------------------------------------------------------------------------------------
// editing

void TestDataset::append_postWritesRowAndMakesKeyReadable() {
    // Keys 1, 2 and 3 are made, then 3 is deleted, leaving a and b with keys 1 and 2.
    Base base(fertilizersSql(kAbc) + QStringLiteral("DELETE FROM t_udobra WHERE id_udobra = 3;"));
    Dataset d(base.conn, QStringLiteral("d"));
    defineFertilizers(d);
    d.open();
    // `append()` adds a row after the last, so there are 3 rows and recNo is 2. eof is false,
    // because the new row is a real current row.
    d.append();
    QCOMPARE(d.state(), State::Insert);
    QCOMPARE(d.recordCount(), 3);
    QCOMPARE(d.recNo(), 2);
    QVERIFY(!d.eof());
    // Both the typed field and the automatic key start null; the key exists only once the row is
    // posted.
    QVERIFY(d.isNull(QStringLiteral("name_udobra")));
    QVERIFY(d.isNull(QStringLiteral("id_udobra")));
    d.setValue(QStringLiteral("name_udobra"), QStringLiteral("Сульфат калия"));
    d.post();
    QCOMPARE(d.state(), State::Browse);
    // The deleted key 3 is not handed out again.
    QCOMPARE(d.asInteger(QStringLiteral("id_udobra")), 4);
    QCOMPARE(base.dir.dump(QStringLiteral("SELECT id_udobra, name_udobra FROM t_udobra ORDER BY id_udobra")),
             QStringLiteral("1|a\n2|b\n4|Сульфат калия"));

    // A second new row gets the next key, and the first keeps its own.
    d.append();
    d.setValue(QStringLiteral("name_udobra"), QStringLiteral("e"));
    d.post();
    QCOMPARE(d.asInteger(QStringLiteral("id_udobra")), 5);
    // Posted new rows keep their place at the end of the snapshot, so the key column reads 1, 2,
    // 4, 5 in snapshot order.
    QCOMPARE(column(d, QStringLiteral("id_udobra")).join(QLatin1Char(',')), QStringLiteral("1,2,4,5"));
}

void TestDataset::insert_putsNewRowAtCurrentPosition() {
    Base base(fertilizersSql(kAbc));
    Dataset d(base.conn, QStringLiteral("d"));
    defineFertilizers(d);
    d.open();
    d.next();
    // `insert()` puts the new row at the current index 1, before "b", instead of at the end as
    // `append()` does.
    d.insert();
    QCOMPARE(d.recNo(), 1);
    d.setValue(QStringLiteral("name_udobra"), QStringLiteral("n"));
    d.post();
    // After the post, the row keeps the place where it was typed, "a,n,b,c", and stays current. It
    // is not moved to where its new key would put it.
    QCOMPARE(names(d), QStringLiteral("a,n,b,c"));
    QCOMPARE(d.asString(QStringLiteral("name_udobra")), QStringLiteral("n"));
    // The key read back from the dataset finds the row in the table, so the snapshot row and the
    // stored row are the same one.
    QCOMPARE(base.dir.scalar(QStringLiteral("SELECT name_udobra FROM t_udobra WHERE id_udobra = %1")
                                 .arg(d.asInteger(QStringLiteral("id_udobra")))),
             QVariant(QStringLiteral("n")));
}

void TestDataset::edit_onEmptyTableStartsNewRow() {
    // `Base` without SQL leaves every table empty.
    Base base;
    Dataset d(base.conn, QStringLiteral("d"));
    defineFertilizers(d);
    d.open();
    QVERIFY(d.isEmpty());
    // On an empty table `edit()` cannot edit a row, so it starts a new one. The state is Insert
    // and the count goes from 0 to 1.
    d.edit();
    QCOMPARE(d.state(), State::Insert);
    QCOMPARE(d.recordCount(), 1);
    d.setValue(QStringLiteral("name_udobra"), QStringLiteral("first"));
    d.post();
    // The first row of an empty table gets key 1.
    QCOMPARE(base.dir.dump(QStringLiteral("SELECT id_udobra, name_udobra FROM t_udobra")),
             QStringLiteral("1|first"));
}

void TestDataset::remove_data() {
    // Columns: rows in the table, index of the row to remove, names left, name of the new current
    // row, and whether eof is set afterwards.
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("position");
    QTest::addColumn<QString>("left");
    QTest::addColumn<QString>("current");
    QTest::addColumn<bool>("eof");
    QTest::newRow("first row: the next becomes current") << 3 << 0 << "b,c"
                                                         << "b" << false;
    QTest::newRow("middle row: the next becomes current") << 3 << 1 << "a,c"
                                                          << "c" << false;
    // Removing the last row makes its predecessor current, not the end of the table: "b" with eof
    // false.
    QTest::newRow("last row: the previous becomes current") << 3 << 2 << "a,b"
                                                            << "b" << false;
    // Removing the only row empties the table. The current name reads as "" and eof turns true.
    QTest::newRow("only row: the table is empty") << 1 << 0 << ""
                                                  << "" << true;
}

void TestDataset::remove() {
    QFETCH(int, rows);
    QFETCH(int, position);
    QFETCH(QString, left);
    QFETCH(QString, current);
    QFETCH(bool, eof);
    Base base(fertilizersSql(kAbc.mid(0, rows)));
    Dataset d(base.conn, QStringLiteral("d"));
    defineFertilizers(d);
    d.open();
    d.moveTo(position);
    d.remove();
    QCOMPARE(names(d), left);
    QCOMPARE(d.asString(QStringLiteral("name_udobra")), current);
    QCOMPARE(d.eof(), eof);
    // The dump joins stored rows with newlines. Turning them into commas lets the same `left`
    // string check both the snapshot and the file, including "" for an emptied table.
    QCOMPARE(base.dir.dump(QStringLiteral("SELECT name_udobra FROM t_udobra ORDER BY id_udobra"))
                 .replace(QLatin1Char('\n'), QLatin1Char(',')),
             left);
}

void TestDataset::remove_discardsUnpostedNewRow_data() {
    // Removing a row that was never posted only drops it from the snapshot. The base keeps exactly
    // `rows` rows, and the old rows are unchanged.
    QTest::addColumn<int>("rows");
    QTest::addColumn<bool>("append");
    QTest::addColumn<QString>("current");
    // Appended after c and then discarded: the row before it, "c", becomes current.
    QTest::newRow("appended after three") << 3 << true << "c";
    // Inserted at index 1 before "b" and then discarded: "b" slides back to index 1 and is
    // current.
    QTest::newRow("inserted before the second") << 3 << false << "b";
    QTest::newRow("on an empty table") << 0 << true << "";
}

void TestDataset::remove_discardsUnpostedNewRow() {
    QFETCH(int, rows);
    QFETCH(bool, append);
    QFETCH(QString, current);
    Base base(fertilizersSql(kAbc.mid(0, rows)));
    Dataset d(base.conn, QStringLiteral("d"));
    defineFertilizers(d);
    d.open();
    // With more than one row, the test moves to "b" first, so the insert lands before "b". With
    // zero rows it stays put, and the new row is the only one.
    if (rows > 1) d.next();
    append ? d.append() : d.insert();
    d.setValue(QStringLiteral("name_udobra"), QStringLiteral("new"));
    // `remove()` on a row in Insert drops the pending row and returns to Browse, without writing
    // or deleting anything.
    d.remove();
    QCOMPARE(d.state(), State::Browse);
    QCOMPARE(names(d), kAbc.mid(0, rows).join(QLatin1Char(',')));
    QCOMPARE(d.asString(QStringLiteral("name_udobra")), current);
    QCOMPARE(base.dir.scalar(QStringLiteral("SELECT count(*) FROM t_udobra")), QVariant(qlonglong(rows)));
}

// `databaseError` runs the lambda and gives back the message of the failure, so a non-empty text
// means the call failed.
void TestDataset::remove_onEmptyOrClosedFails() {
    Base base;
    Dataset d(base.conn, QStringLiteral("d"));
    defineFertilizers(d);
    // A remove on a closed dataset fails, and the empty string would mean it went through.
    QVERIFY(!databaseError([&] { d.remove(); }).isEmpty());  // closed
    d.open();
    QVERIFY(!databaseError([&] { d.remove(); }).isEmpty());  // empty
    // The failed remove on an empty table leaves the dataset open and in Browse, so the caller can
    // go on using it.
    QVERIFY(d.isOpen());
    QCOMPARE(d.state(), State::Browse);
}

void TestDataset::moving_postsModifiedRowAndDropsUntouchedNewRow_data() {
    // Columns: how "b" was prepared, which move follows, the table's names in key order
    // afterwards, and the name of the current row afterwards.
    QTest::addColumn<Prep>("prep");
    QTest::addColumn<QString>("move");
    QTest::addColumn<QString>("stored");   // the table afterwards
    QTest::addColumn<QString>("current");  // the current row afterwards

    // Each starts on "b" of a, b, c. A posted new row is called "n"; an edited "b" becomes "B".
    const struct {
        const char* tag;
        Prep prep;
        const char* stored;
        // current row after next, prior, first, last, moveTo("c"), gotoBookmark("a")
        const char* after[6];
    } preps[] = {
        {"edited", Prep::EditModified, "a,B,c", {"c", "a", "a", "c", "c", "a"}},
        {"appended, untouched", Prep::AppendUntouched, "a,b,c", {"c", "b", "a", "c", "c", "a"}},
        {"appended, typed", Prep::AppendModified, "a,b,c,n", {"n", "c", "a", "n", "c", "a"}},
        {"inserted, untouched", Prep::InsertUntouched, "a,b,c", {"c", "a", "a", "c", "c", "a"}},
        {"inserted, typed", Prep::InsertModified, "a,b,c,n", {"b", "a", "a", "c", "c", "a"}},
    };
    // Same order as the six `after` entries of each prep, so `after[m]` is the expected row after
    // `moves[m]`. The 5 preps times 6 moves make 30 data rows.
    const char* moves[] = {"next", "prior", "first", "last", "moveTo", "gotoBookmark"};
    // Each row is tagged like "appended, typed, then prior". Tracing that row: n is posted at
    // index 3, then prior moves to c, and the stored table reads a,b,c,n.
    for (const auto& p : preps)
        for (int m = 0; m < 6; ++m)
            QTest::addRow("%s, then %s", p.tag, moves[m])
                << p.prep << QString::fromLatin1(moves[m]) << QString::fromLatin1(p.stored)
                << QString::fromLatin1(p.after[m]);
}

void TestDataset::moving_postsModifiedRowAndDropsUntouchedNewRow() {
    QFETCH(Prep, prep);
    QFETCH(QString, move);
    QFETCH(QString, stored);
    QFETCH(QString, current);
    Base base(fertilizersSql(kAbc));
    Dataset d(base.conn, QStringLiteral("d"));
    defineFertilizers(d);
    d.open();
    // Taken on "a" before the move to "b", for the gotoBookmark case.
    const Dataset::Bookmark onA = d.bookmark();
    d.next();
    // Each prep starts on "b". "Inserted, typed, then next" posts n at index 1, ahead of b, so
    // next lands on "b", as its `after` entry says.
    switch (prep) {
        case Prep::EditModified:
            d.edit();
            d.setValue(QStringLiteral("name_udobra"), QStringLiteral("B"));
            break;
        case Prep::AppendUntouched:
            d.append();
            break;
        case Prep::AppendModified:
            d.append();
            d.setValue(QStringLiteral("name_udobra"), QStringLiteral("n"));
            break;
        case Prep::InsertUntouched:
            d.insert();
            break;
        case Prep::InsertModified:
            d.insert();
            d.setValue(QStringLiteral("name_udobra"), QStringLiteral("n"));
            break;
    }

    if (move == QLatin1String("next"))
        d.next();
    else if (move == QLatin1String("prior"))
        d.prior();
    else if (move == QLatin1String("first"))
        d.first();
    else if (move == QLatin1String("last"))
        d.last();
    else if (move == QLatin1String("moveTo"))
        d.moveTo(int(column(d, QStringLiteral("name_udobra")).indexOf(QStringLiteral("c"))));
    else
        d.gotoBookmark(onA);

    // Any move ends the edit: a changed row is posted, an untouched new row is dropped. The
    // dataset is back in Browse with nothing pending.
    QCOMPARE(d.state(), State::Browse);
    QVERIFY(!d.modified());
    QCOMPARE(base.dir.dump(QStringLiteral("SELECT name_udobra FROM t_udobra ORDER BY id_udobra"))
                 .replace(QLatin1Char('\n'), QLatin1Char(',')),
             stored);
    // The snapshot holds as many rows as the stored list has names; "a,b,c,n" has three commas and
    // so four rows.
    QCOMPARE(d.recordCount(), int(stored.count(QLatin1Char(','))) + 1);
    QCOMPARE(d.asString(QStringLiteral("name_udobra")), current);
}

void TestDataset::modified_data() {
    // Each row lists the steps to run and the expected modified flag and state. The modified flag
    // is true only while a typed value is pending in Edit or Insert.
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<bool>("modified");
    QTest::addColumn<State>("state");
    const auto s = [](const char* text) {
        return QString::fromLatin1(text).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    };
    QTest::newRow("browsing") << s("") << false << State::Browse;
    // `edit()` alone changes the state but not the flag; only a `setValue` marks the row modified.
    QTest::newRow("edit, nothing typed") << s("edit") << false << State::Edit;
    QTest::newRow("edit, typed") << s("edit set") << true << State::Edit;
    QTest::newRow("edit, typed, posted") << s("edit set post") << false << State::Browse;
    // Both `post()` and `cancel()` end the edit, return to Browse and clear the flag.
    QTest::newRow("edit, typed, cancelled") << s("edit set cancel") << false << State::Browse;
    QTest::newRow("append") << s("append") << false << State::Insert;
    QTest::newRow("append, typed") << s("append set") << true << State::Insert;
    QTest::newRow("append, typed, posted") << s("append set post") << false << State::Browse;
}

void TestDataset::modified() {
    QFETCH(QStringList, steps);
    QFETCH(bool, modified);
    QFETCH(State, state);
    Base base(fertilizersSql(kAbc));
    Dataset d(base.conn, QStringLiteral("d"));
    defineFertilizers(d);
    d.open();
    // Words other than the five known ones are ignored here, and the data table uses only those
    // five.
    for (const QString& step : steps) {
        if (step == QLatin1String("edit"))
            d.edit();
        else if (step == QLatin1String("append"))
            d.append();
        else if (step == QLatin1String("set"))
            d.setValue(QStringLiteral("name_udobra"), QStringLiteral("x"));
        else if (step == QLatin1String("post"))
            d.post();
        else if (step == QLatin1String("cancel"))
            d.cancel();
    }
    QCOMPARE(d.modified(), modified);
    QCOMPARE(d.state(), state);
}

void TestDataset::cancel_restoresStoredValues() {
    Base base(fertilizersSql(kAbc));
    Dataset d(base.conn, QStringLiteral("d"));
    defineFertilizers(d);
    d.open();
    d.next();
    d.edit();
    d.setValue(QStringLiteral("name_udobra"), QStringLiteral("changed"));
    // While editing, reads return the typed value.
    QCOMPARE(d.asString(QStringLiteral("name_udobra")), QStringLiteral("changed"));
    // `cancel()` puts back the stored "b". The snapshot order and the file's row with key 2 are
    // both untouched.
    d.cancel();
    QCOMPARE(d.asString(QStringLiteral("name_udobra")), QStringLiteral("b"));
    QCOMPARE(names(d), QStringLiteral("a,b,c"));
    QCOMPARE(base.dir.scalar(QStringLiteral("SELECT name_udobra FROM t_udobra WHERE id_udobra = 2")),
             QVariant(QStringLiteral("b")));
}

void TestDataset::textTooLong_refusedAndNothingStored_data() {
    // Columns: whether a new row is typed into instead of the existing one, the text, and whether
    // the 10-character field accepts it.
    QTest::addColumn<bool>("newRow");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("accepted");
    // Smallname_element holds at most ten characters, Cyrillic ones as much as Latin ones.
    const QString ten = QStringLiteral("Кальций-10");
    QTest::newRow("edit: ten characters") << false << ten << true;
    QTest::newRow("edit: eleven characters") << false << ten + QLatin1Char('x') << false;
    // A text far over the limit is refused the same way as one a single character over.
    QTest::newRow("edit: far too long") << false << QString(200, QLatin1Char('z')) << false;
    QTest::newRow("new row: ten characters") << true << ten << true;
    // Eleven characters, counted as characters, not bytes: the six Cyrillic letters plus "-0011".
    QTest::newRow("new row: eleven characters") << true << QStringLiteral("Магний-0011") << false;
}

void TestDataset::textTooLong_refusedAndNothingStored() {
    QFETCH(bool, newRow);
    QFETCH(QString, text);
    QFETCH(bool, accepted);
    // One element row "N". Its kof is given, so only `Smallname_element` differs between the
    // cases.
    Base base(QStringLiteral("INSERT INTO T_element (Smallname_element, kof) VALUES ('N', 0);"));
    Dataset d(base.conn, QStringLiteral("T_Element"));
    d.setTableName(QStringLiteral("T_element"));
    d.addField(QStringLiteral("id_element"), FieldKind::AutoKey);
    // The third argument is the field's length limit. `setValue` enforces it before anything
    // reaches the file.
    d.addField(QStringLiteral("Smallname_element"), FieldKind::Text, 10);
    d.open();
    newRow ? d.append() : d.edit();
    // The failure is caught here, not where the row is posted, so the caller hears of it the
    // moment the text is set.
    const QString error = databaseError([&] { d.setValue(QStringLiteral("Smallname_element"), text); });
    if (accepted) {
        QVERIFY2(error.isEmpty(), qPrintable(error));
        d.post();
        // Newest key first: for an edit this is the single "N" row, now changed; for a new row it
        // is the row just posted.
        QCOMPARE(base.dir.scalar(
                     QStringLiteral("SELECT Smallname_element FROM T_element ORDER BY id_element DESC")),
                 QVariant(text));
        return;
    }
    // The message gives the limit, 10, and leaves out the field name.
    QVERIFY2(error.contains(QLatin1String("10")) && !error.contains(QLatin1String("Smallname_element")),
             qPrintable(error));
    // A refused value leaves the field as it was: "N" for the edited row, empty for the new one.
    // The row is not marked modified, so nothing is pending.
    QCOMPARE(d.asString(QStringLiteral("Smallname_element")), newRow ? QString() : QStringLiteral("N"));
    QVERIFY(!d.modified());
    // With nothing pending, ending the edit writes nothing. The refused new row is dropped as
    // untouched, and the table and the snapshot both keep only "N".
    d.checkBrowseMode();  // what leaving the cell and the row does
    QCOMPARE(base.dir.dump(QStringLiteral("SELECT Smallname_element FROM T_element")), QStringLiteral("N"));
    QCOMPARE(column(d, QStringLiteral("Smallname_element")), QStringList{QStringLiteral("N")});
}

// ------------------------------------------------------------------------------------------------
// fields

void TestDataset::fieldAccess_data() {
    QTest::addColumn<QString>("field");
    // `sqlValue` is pasted into the INSERT as an SQL literal, so the text row carries its own
    // quotes.
    QTest::addColumn<QString>("sqlValue");
    QTest::addColumn<qlonglong>("asInteger");
    QTest::addColumn<double>("asFloat");
    QTest::addColumn<QString>("asString");
    QTest::addColumn<bool>("asBoolean");

    QTest::newRow("integer") << "id_el"
                             << "7" << 7LL << 7.0 << "7" << true;
    QTest::newRow("integer zero") << "id_el"
                                  << "0" << 0LL << 0.0 << "0" << false;
    QTest::newRow("integer negative") << "id_el"
                                      << "-12" << -12LL << -12.0 << "-12" << true;
    // A key larger than 32 bits must come back whole as a 64-bit integer and as a double; it is
    // given as decimal text.
    QTest::newRow("integer beyond 32 bits, as decimal text")
        << "id_el"
        << "12345678901" << 12345678901LL << 12345678901.0 << "12345678901" << true;
    // A null `asString` in a row means that row does not check string output. Both real rows leave
    // it out.
    QTest::newRow("real") << "vega"
                          << "0.25" << 0LL << 0.25 << QString() << false;
    QTest::newRow("real, whole") << "vega"
                                 << "150" << 150LL << 150.0 << QString() << false;
    QTest::newRow("text") << "ph"
                          << "'5,5–6,5'" << 0LL << 0.0 << "5,5–6,5" << false;
    // A boolean reads as 1 or 0 when taken as a number, and as "True" or "False" when taken as
    // text.
    QTest::newRow("boolean true") << "kof"
                                  << "1" << 1LL << 1.0 << "True" << true;
    QTest::newRow("boolean false") << "kof"
                                   << "0" << 0LL << 0.0 << "False" << false;
}

void TestDataset::fieldAccess() {
    QFETCH(QString, field);
    QFETCH(QString, sqlValue);
    QFETCH(qlonglong, asInteger);
    QFETCH(double, asFloat);
    QFETCH(QString, asString);
    QFETCH(bool, asBoolean);
    // One table with a column of every kind: t_konc plus a text and a yes/no column.
    Base base(
        QStringLiteral("ALTER TABLE t_konc ADD COLUMN ph TEXT; ALTER TABLE t_konc ADD COLUMN kof BOOLEAN;"
                       "INSERT INTO t_konc (%1) VALUES (%2);")
            .arg(field, sqlValue));
    Dataset d(base.conn, QStringLiteral("d"));
    d.setTableName(QStringLiteral("t_konc"));
    d.addField(QStringLiteral("id_konc"), FieldKind::AutoKey);
    d.addField(QStringLiteral("vega"), FieldKind::Real);
    d.addField(QStringLiteral("id_el"), FieldKind::Integer);
    d.addField(QStringLiteral("ph"), FieldKind::Text, 50);
    d.addField(QStringLiteral("kof"), FieldKind::Boolean);
    d.open();
    const platform::db::Field f = d.field(field);
    QVERIFY(!f.isNull());
    // Number reads are skipped for the text column, and boolean reads are checked only for kof and
    // id_el: 7 and -12 read true, 0 reads false.
    if (field != QLatin1String("ph")) {  // a text is not read as a number
        QCOMPARE(f.asInteger(), asInteger);
        QCOMPARE(f.asFloat(), asFloat);
    }
    if (field == QLatin1String("kof") || field == QLatin1String("id_el")) QCOMPARE(f.asBoolean(), asBoolean);
    if (!asString.isNull()) {
        QCOMPARE(f.asString(), asString);
        QCOMPARE(d.asString(field), asString);
    }
    // `Dataset::asFloat(name)` must agree with the Field's own conversion for every kind, the text
    // column included.
    QCOMPARE(d.asFloat(field), f.asFloat());
}

void TestDataset::fieldAccess_emptyReadsAsZeroEmptyFalse_data() {
    // A null value of every kind reads as 0, 0.0, empty text and false. The same goes for a lookup
    // whose key finds no row, and for one whose key is null.
    QTest::addColumn<QString>("field");
    QTest::newRow("integer") << "id_el";
    QTest::newRow("real") << "vega";
    QTest::newRow("text") << "ph";
    QTest::newRow("boolean") << "kof";
    QTest::newRow("lookup without a match") << "name_el";
    QTest::newRow("lookup with an empty key") << "name_kult";
}

void TestDataset::fieldAccess_emptyReadsAsZeroEmptyFalse() {
    QFETCH(QString, field);
    Base base(
        QStringLiteral("ALTER TABLE t_konc ADD COLUMN ph TEXT; ALTER TABLE t_konc ADD COLUMN kof BOOLEAN;"
                       "INSERT INTO T_kult (name_kult) VALUES ('Томат');"
                       "INSERT INTO T_element (Smallname_element) VALUES ('N');"
                       "INSERT INTO t_konc (vega, id_el, id_kult) VALUES (NULL, 99, NULL);"));
    Dataset kult(base.conn, QStringLiteral("kult"));
    kult.setTableName(QStringLiteral("T_kult"));
    kult.addField(QStringLiteral("id_kult"), FieldKind::AutoKey);
    kult.addField(QStringLiteral("name_kult"), FieldKind::Text, 50);
    Dataset el(base.conn, QStringLiteral("el"));
    el.setTableName(QStringLiteral("T_element"));
    el.addField(QStringLiteral("id_element"), FieldKind::AutoKey);
    el.addField(QStringLiteral("Smallname_element"), FieldKind::Text, 10);
    Dataset d(base.conn, QStringLiteral("d"));
    d.setTableName(QStringLiteral("t_konc"));
    d.addField(QStringLiteral("id_konc"), FieldKind::AutoKey);
    d.addField(QStringLiteral("vega"), FieldKind::Real);
    d.addField(QStringLiteral("id_kult"), FieldKind::Integer);
    d.addField(QStringLiteral("ph"), FieldKind::Text, 50);
    d.addField(QStringLiteral("id_el"), FieldKind::Integer);
    d.addField(QStringLiteral("kof"), FieldKind::Boolean);
    // A lookup field takes its value from the `Smallname_element` of the first row in `el` whose
    // `id_element` equals this row's `id_el`.
    d.addLookupField(QStringLiteral("name_el"), FieldKind::Text, 10, QStringLiteral("id_el"), &el,
                     QStringLiteral("id_element"), QStringLiteral("Smallname_element"));
    d.addLookupField(QStringLiteral("name_kult"), FieldKind::Text, 50, QStringLiteral("id_kult"), &kult,
                     QStringLiteral("id_kult"), QStringLiteral("name_kult"));
    // The lookup tables are opened before `d`, so their rows are there when `d` first reads its
    // lookups.
    kult.open();
    el.open();
    d.open();
    // id_el itself holds 99 in the fixture, so for that row it is set to null and posted, and a
    // truly null integer is read.
    if (field == QLatin1String("id_el")) {  // the fixture gives id_el a value that matches nothing
        d.edit();
        d.setValue(QStringLiteral("id_el"), QVariant());
        d.post();
    }
    const platform::db::Field f = d.field(field);
    QVERIFY(f.isNull());
    QVERIFY(d.isNull(field));
    QCOMPARE(f.asInteger(), 0);
    QCOMPARE(f.asFloat(), 0.0);
    QCOMPARE(f.asString(), QString());
    QCOMPARE(f.asBoolean(), false);
}

void TestDataset::unknownField_isAnErrorWhereItIsNamed_data() {
    QTest::addColumn<QString>("call");
    // Every call that names a field becomes one data row, covering reads, writes, lookup
    // declarations, sort and both halves of a master link.
    for (const char* call : {"field", "value", "asFloat", "setValue", "lookup key", "lookup source key",
                             "lookup result", "sort", "index fields", "master fields"})
        QTest::newRow(call) << QString::fromLatin1(call);
}

void TestDataset::unknownField_isAnErrorWhereItIsNamed() {
    // A misspelt name fails at the call that names it, saying which; it never reads or writes
    // another field, and what was there before stays.
    QFETCH(QString, call);
    // One composition row, so `composition` has something to show if a failed call opened it by
    // mistake.
    Base base(fertilizersSql(kAbc) + QStringLiteral("INSERT INTO T_sostav_udobra (id_udobra) VALUES (1);"));
    Dataset fertilizers(base.conn, QStringLiteral("fertilizers"));
    defineFertilizers(fertilizers);
    DataSource source(&fertilizers, QStringLiteral("source"));
    Dataset composition(base.conn, QStringLiteral("composition"));
    defineComposition(composition);
    fertilizers.open();
    // The sort is set before the failing call, so the checks below can see it survive.
    fertilizers.setSort(QStringLiteral("name_udobra desc"));
    const QString wrong = QStringLiteral("nmae_udobra");

    const QString error = databaseError([&] {
        if (call == QLatin1String("field"))
            fertilizers.field(wrong);
        else if (call == QLatin1String("value"))
            fertilizers.value(wrong);
        else if (call == QLatin1String("asFloat"))
            fertilizers.asFloat(wrong);
        else if (call == QLatin1String("setValue")) {
            // The row goes into Edit first, so the wrong-named `setValue` has an edit to spoil,
            // and the test can check that the edit stays unmodified.
            fertilizers.edit();
            fertilizers.setValue(wrong, QStringLiteral("x"));
        } else if (call == QLatin1String("lookup key"))
            composition.addLookupField(QStringLiteral("name"), FieldKind::Text, 50, wrong, &fertilizers,
                                       QStringLiteral("id_udobra"), QStringLiteral("name_udobra"));
        else if (call == QLatin1String("lookup source key"))
            composition.addLookupField(QStringLiteral("name"), FieldKind::Text, 50,
                                       QStringLiteral("id_udobra"), &fertilizers, wrong,
                                       QStringLiteral("name_udobra"));
        else if (call == QLatin1String("lookup result"))
            composition.addLookupField(QStringLiteral("name"), FieldKind::Text, 50,
                                       QStringLiteral("id_udobra"), &fertilizers, QStringLiteral("id_udobra"),
                                       wrong);
        else if (call == QLatin1String("sort"))
            fertilizers.setSort(wrong);
        else if (call == QLatin1String("index fields") || call == QLatin1String("master fields")) {
            // Only one of the two field lists is wrong in each case. The error must come at
            // `open()`, which leaves the dataset closed.
            composition.setMasterSource(&source);
            const bool mine = call == QLatin1String("index fields");
            composition.setIndexFieldNames(mine ? wrong : QStringLiteral("id_udobra"));
            composition.setMasterFields(mine ? QStringLiteral("id_udobra") : wrong);
            composition.open();
        } else
            QFAIL(qPrintable(QStringLiteral("unknown call ") + call));
    });
    // The message names the misspelt field, so whoever reads it can find the wrong name in their
    // code.
    QVERIFY2(error.contains(wrong), qPrintable(error));
    // A refused `addLookupField` adds no field, so the four fields from `defineComposition` stay
    // the only ones.
    QCOMPARE(composition.fieldCount(), 4);
    QVERIFY(!composition.isOpen());
    QCOMPARE(fertilizers.sort(), QStringLiteral("name_udobra desc"));
    // The rows still show the "c,b,a" order from the earlier descending sort.
    QCOMPARE(names(fertilizers), QStringLiteral("c,b,a"));
    QCOMPARE(fertilizers.modified(), false);
    // Probing by name stays possible, and names are matched without regard to case.
    QCOMPARE(fertilizers.fieldIndex(wrong), -1);
    // Index 1 is name_udobra, the second field declared, found even though the name is written
    // with different case.
    QCOMPARE(fertilizers.field(QStringLiteral("NAME_udobra")).index(), 1);
}

// ------------------------------------------------------------------------------------------------
// filter and sort

// Names with the characters a search must take literally: case, wildcards, quotes, blanks.
const QStringList kLiteralNames = {"Кальциевая СЕЛИТРА",
                                   "калиевая Селитра 13-0-46",
                                   "It's 50% [x]",
                                   "a_b",
                                   "axb",
                                   "x' OR '1'='1",
                                   "back\\slash",
                                   "ЁЛКА и ель",
                                   "say \"hi\"",
                                   "two  blanks"};

void TestDataset::filter_typedTextMatchesLiterally_data() {
    // Each typed text goes between two `%` signs in the filter. The expected lists show that
    // letters match without regard to case, Cyrillic ones included, while `%`, `_`, brackets, `*`,
    // `?`, quotes and backslash match only themselves.
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QStringList>("found");

    QTest::newRow("Cyrillic, other case")
        << "селитра" << QStringList{"Кальциевая СЕЛИТРА", "калиевая Селитра 13-0-46"};
    QTest::newRow("Cyrillic, upper case") << "КАЛИЕВАЯ" << QStringList{"калиевая Селитра 13-0-46"};
    QTest::newRow("ё and Ё") << "ёлка" << QStringList{"ЁЛКА и ель"};
    QTest::newRow("Latin, other case") << "it'S" << QStringList{"It's 50% [x]"};
    QTest::newRow("percent") << "%" << QStringList{"It's 50% [x]"};
    QTest::newRow("number and percent") << "50%" << QStringList{"It's 50% [x]"};
    QTest::newRow("percent first") << "% [" << QStringList{"It's 50% [x]"};
    QTest::newRow("underscore") << "_" << QStringList{"a_b"};
    // If `_` matched any character, "a_b" would also find "axb"; only the literal underscore must
    // match.
    QTest::newRow("underscore is no wildcard") << "a_b" << QStringList{"a_b"};
    QTest::newRow("single quote") << "'" << QStringList{"It's 50% [x]", "x' OR '1'='1"};
    QTest::newRow("double quote") << "\"" << QStringList{"say \"hi\""};
    QTest::newRow("backslash") << "\\" << QStringList{"back\\slash"};
    QTest::newRow("bracket") << "[x" << QStringList{"It's 50% [x]"};
    // As a character class, "[ab]" would match names with a or b. Taken literally, no name
    // contains the four characters "[ab]", so nothing is found.
    QTest::newRow("brackets as a character class would") << "[ab]" << QStringList{};
    QTest::newRow("asterisk and question mark") << "*?" << QStringList{};
    QTest::newRow("hyphen") << "13-0" << QStringList{"калиевая Селитра 13-0-46"};
    // A single blank finds the seven names that contain a space. "a_b", "axb" and "back\slash"
    // have none.
    QTest::newRow("blank") << " " << QStringList{"Кальциевая СЕЛИТРА", "калиевая Селитра 13-0-46",
                                                 "It's 50% [x]",       "x' OR '1'='1",
                                                 "ЁЛКА и ель",         "say \"hi\"",
                                                 "two  blanks"};
    QTest::newRow("two blanks") << "two  blanks" << QStringList{"two  blanks"};
    // "two blanks" with one space is not found in "two  blanks" with two, so spaces are kept as
    // typed, not collapsed.
    QTest::newRow("one blank does not match two") << "two blanks" << QStringList{};
    QTest::newRow("leading blank") << " blanks" << QStringList{"two  blanks"};
    // Quote-laden texts are matched as plain characters. This one finds only the name that
    // contains it, and the statement text below finds nothing and changes nothing.
    QTest::newRow("SQL injection, always-true") << "' OR '1'='1" << QStringList{"x' OR '1'='1"};
    QTest::newRow("SQL injection, statement") << "'; DROP TABLE t_udobra; --" << QStringList{};
    // With nothing typed, the filter is "like %%", which keeps all ten names in key order.
    QTest::newRow("nothing typed") << "" << kLiteralNames;
    QTest::newRow("no match") << "фосфат" << QStringList{};
}

void TestDataset::filter_typedTextMatchesLiterally() {
    QFETCH(QString, typed);
    QFETCH(QStringList, found);
    const QStringList& all = kLiteralNames;
    Base base(fertilizersSql(all));
    Dataset d(base.conn, QStringLiteral("T_Udobra"));
    defineFertilizers(d);
    d.open();
    // Stands on the last row with eof set, so the compares below see that applying a filter moves
    // to the first match, or to -1 when nothing matches.
    d.last();
    // What the search box of the fertilizer list does on every keystroke.
    d.setFilter(QStringLiteral("name_udobra like %") + typed + QStringLiteral("%"));
    d.setFiltered(true);
    QCOMPARE(column(d, QStringLiteral("name_udobra")), found);
    QCOMPARE(d.recNo(), found.isEmpty() ? -1 : 0);
    QCOMPARE(d.eof(), found.isEmpty());
    // Row count in the file is unchanged, so no typed text, whatever quotes it holds, altered the
    // table.
    QCOMPARE(base.dir.scalar(QStringLiteral("SELECT count(*) FROM t_udobra")),
             QVariant(qlonglong(all.size())));
}

void TestDataset::filter_programTexts_data() {
    // Filters written by the program, not typed by a user: key equality with or without blanks, a
    // yes/no column compared to true, and text equality.
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QString>("found");
    // Keys 1, 2, 7, 13 and 14 have gaps, so "id_element=70" finds nothing instead of some nearby
    // row.
    QTest::newRow("key equals") << "id_element=7"
                                << "Fe";
    QTest::newRow("key equals, no such key") << "id_element=70"
                                             << "";
    QTest::newRow("key equals, blanks") << " id_element = 2 "
                                        << "P";
    // kof is 0 for N, P and Fe, and 1 for the two oxides, so `<>true` and `=true` split the rows 3
    // and 2.
    QTest::newRow("not true: plain elements") << "kof<>true"
                                              << "N,P,Fe";
    QTest::newRow("equals true: oxides") << "kof=true"
                                         << "P2O5,K2O";
    // `'fe'` finds "Fe", so text equality also ignores case.
    QTest::newRow("text equals, any case") << "Smallname_element='fe'"
                                           << "Fe";
}

void TestDataset::filter_programTexts() {
    QFETCH(QString, filter);
    QFETCH(QString, found);
    Base base(
        QStringLiteral("INSERT INTO T_element (id_element, Smallname_element, kof) VALUES "
                       "(1, 'N', 0), (2, 'P', 0), (7, 'Fe', 0), (13, 'P2O5', 1), (14, 'K2O', 1);"));
    Dataset d(base.conn, QStringLiteral("d"));
    d.setTableName(QStringLiteral("T_element"));
    d.addField(QStringLiteral("id_element"), FieldKind::AutoKey);
    d.addField(QStringLiteral("Smallname_element"), FieldKind::Text, 10);
    d.addField(QStringLiteral("kof"), FieldKind::Boolean);
    // The filter is set before `open()`, so the first read already applies it.
    d.setFilter(filter);
    d.setFiltered(true);
    d.open();
    QCOMPARE(column(d, QStringLiteral("Smallname_element")).join(QLatin1Char(',')), found);
}

void TestDataset::filter_keptAcrossReopenAndReappliedOnChange() {
    Base base(fertilizersSql({"селитра 1", "сульфат", "селитра 2", "селитра 3"}));
    Dataset d(base.conn, QStringLiteral("d"));
    defineFertilizers(d);
    d.open();
    d.last();
    // `setFilter` alone only stores the text. The four rows stay until `setFiltered(true)` applies
    // it.
    d.setFilter(QStringLiteral("name_udobra like %селитра%"));  // not yet filtered: nothing changes
    QCOMPARE(d.recordCount(), 4);
    d.setFiltered(true);
    // Applying the filter keeps the three "селитра" rows and moves from the last row back to row
    // 0, clearing eof.
    QCOMPARE(names(d), QStringLiteral("селитра 1,селитра 2,селитра 3"));
    QCOMPARE(d.recNo(), 0);
    QVERIFY(!d.eof());

    d.last();
    // While filtered, a new filter text applies at once and again starts on row 0.
    d.setFilter(QStringLiteral("name_udobra like %2%"));
    QCOMPARE(names(d), QStringLiteral("селитра 2"));
    QCOMPARE(d.recNo(), 0);
    QVERIFY(!d.eof());

    d.close();
    // Closing keeps both the filter text and the flag, so the reopen below filters the rows that
    // are new in the file.
    QCOMPARE(d.filter(), QStringLiteral("name_udobra like %2%"));
    QVERIFY(d.filtered());
    base.dir.exec(QStringLiteral("INSERT INTO t_udobra (name_udobra) VALUES ('сульфат 2'), ('хлорид');"));
    d.open();
    // The reopen reads the two inserted rows, and the stored filter "%2%" keeps "сульфат 2" but
    // not "хлорид".
    QCOMPARE(names(d), QStringLiteral("селитра 2,сульфат 2"));

    d.last();
    // Unfiltering shows all six rows and also moves to row 0, even from the last.
    d.setFiltered(false);
    QCOMPARE(d.recordCount(), 6);
    QCOMPARE(d.recNo(), 0);
    QVERIFY(!d.eof());

    // A posted change that leaves the filter behind is seen when the filter is applied again.
    d.setFiltered(true);
    // Row 0 after re-filtering is "селитра 2". The edit renames it to "сульфат", so it no longer
    // contains "2".
    d.edit();
    d.setValue(QStringLiteral("name_udobra"), QStringLiteral("сульфат"));
    d.post();
    // Setting the same filter text again re-applies it, and the posted row that no longer matches
    // drops out.
    d.setFilter(QStringLiteral("name_udobra like %2%"));
    QCOMPARE(names(d), QStringLiteral("сульфат 2"));
}

void TestDataset::sort_data() {
    // Columns: the sort text as given to `setSort`, and the names in the order it must produce.
    // The keys are 1, 2, 3, 4 and 10.
    QTest::addColumn<QString>("sort");
    QTest::addColumn<QStringList>("order");
    // Collation, not code points: Ё sorts with Е (U+0401 stands before А), case does not split.
    QTest::newRow("names ascending") << "name_udobra ASC"
                                     << QStringList{"Арбуз", "банан", "еда", "Ёж", "яблоко"};
    QTest::newRow("names descending")
        << "name_udobra DESC" << QStringList{"яблоко", "Ёж", "еда", "банан", "Арбуз"};
    QTest::newRow("names, direction left out")
        << "name_udobra" << QStringList{"Арбуз", "банан", "еда", "Ёж", "яблоко"};
    QTest::newRow("names, lower-case direction")
        << "name_udobra desc" << QStringList{"яблоко", "Ёж", "еда", "банан", "Арбуз"};
    // Sorted as numbers, the keys 10, 4, 3, 2, 1 give Ёж, Арбуз, яблоко, еда, банан. Sorted as
    // text, "2" would come after "10".
    QTest::newRow("keys descending, as numbers")
        << "id_udobra DESC" << QStringList{"Ёж", "Арбуз", "яблоко", "еда", "банан"};
}

void TestDataset::sort() {
    QFETCH(QString, sort);
    QFETCH(QStringList, order);
    // Ids 1..5 in this order; keys 2 and 10 tell a number sort from a text sort.
    Base base(
        QStringLiteral("INSERT INTO t_udobra (id_udobra, name_udobra) VALUES "
                       "(1, 'банан'), (2, 'еда'), (3, 'яблоко'), (4, 'Арбуз'), (10, 'Ёж');"));
    Dataset d(base.conn, QStringLiteral("d"));
    defineFertilizers(d);
    d.open();
    d.setSort(sort);
    QCOMPARE(column(d, QStringLiteral("name_udobra")), order);
    // `sort()` returns the text exactly as set, keeping the lower-case "desc" of that row.
    QCOMPARE(d.sort(), sort);
}

void TestDataset::sort_lostOnClose() {
    Base base(fertilizersSql({"b", "c", "a"}));
    Dataset d(base.conn, QStringLiteral("d"));
    defineFertilizers(d);
    // "like %%" matches every row, so the filter is on without hiding anything.
    d.setFilter(QStringLiteral("name_udobra like %%"));
    d.setFiltered(true);
    d.open();
    d.setSort(QStringLiteral("name_udobra ASC"));
    QCOMPARE(names(d), QStringLiteral("a,b,c"));
    // Re-applying a filter while sorted keeps the sort, so the rows come back in "a,b,c" order.
    d.setFilter(QStringLiteral("name_udobra like %"));  // re-filtering keeps the order
    QCOMPARE(names(d), QStringLiteral("a,b,c"));
    d.close();
    d.open();
    // The sort does not survive a close; the reopened rows come back in key order "b,c,a", while
    // the filter does remain.
    QCOMPARE(d.sort(), QString());
    QCOMPARE(names(d), QStringLiteral("b,c,a"));
}

void TestDataset::sort_afterPostedRowLeftTheFilter_data() {
    // Columns: the rows matching the filter before the new row is posted, and the row expected
    // current after re-sorting.
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<QString>("current");
    QTest::newRow("other rows remain") << QStringList{"селитра"} << "селитра";
    QTest::newRow("no row remains") << QStringList{} << "";
}

void TestDataset::sort_afterPostedRowLeftTheFilter() {
    QFETCH(QStringList, rows);
    QFETCH(QString, current);
    Base base(fertilizersSql(rows));
    Dataset d(base.conn, QStringLiteral("d"));
    defineFertilizers(d);
    d.setFilter(QStringLiteral("name_udobra like %сел%"));
    d.setFiltered(true);
    d.open();
    // The appended "сульфат" does not contain "сел". After the post it stays visible at the end
    // until something applies the filter again.
    d.append();  // typed into the filtered list, but it does not match the search
    d.setValue(QStringLiteral("name_udobra"), QStringLiteral("сульфат"));
    d.post();
    // Stands on the posted row with eof set; the sort then must pick a valid current row among
    // what the filter leaves.
    d.last();
    QVERIFY(d.eof());
    d.setSort(QStringLiteral("name_udobra ASC"));  // applies the filter again
    // The re-applied filter drops the posted row. With "селитра" left, that row is current at 0;
    // with nothing left, the current row is -1, the name is empty and eof is true.
    QCOMPARE(names(d), rows.join(QLatin1Char(',')));
    QCOMPARE(d.asString(QStringLiteral("name_udobra")), current);
    QCOMPARE(d.recNo(), rows.isEmpty() ? -1 : 0);
    QCOMPARE(d.eof(), rows.isEmpty());
}

void TestDataset::notification_seesFinalPositionAndEof_data() {
    // Columns: the change to make, and the recNo and eof the dataset must show both afterwards and
    // in the last `changed` notification.
    QTest::addColumn<QString>("change");
    QTest::addColumn<int>("recNo");
    QTest::addColumn<bool>("eof");
    QTest::newRow("filter to nothing") << "filter nothing" << -1 << true;
    QTest::newRow("filter to some") << "filter some" << 0 << false;
    QTest::newRow("filtered off") << "unfilter" << 0 << false;
    // "c3" was last and current. After the descending sort it stands first, at index 0, and eof
    // stays true because it is still the row that `last()` chose.
    QTest::newRow("sorted") << "sort" << 0 << true;  // the last row stays current, and now stands first
    QTest::newRow("first") << "first" << 0 << false;
    // A refresh keeps "c3" at index 2 but clears eof.
    QTest::newRow("refresh") << "refresh" << 2 << false;
}

void TestDataset::notification_seesFinalPositionAndEof() {
    // Grids and navigators read position and end-of-table when told of a change.
    QFETCH(QString, change);
    QFETCH(int, recNo);
    QFETCH(bool, eof);
    // Three rows, so the last one, index 2, starts as current.
    Base base(fertilizersSql({"b1", "a2", "c3"}));
    Dataset d(base.conn, QStringLiteral("d"));
    defineFertilizers(d);
    // "like %" keeps all rows. Starting filtered, then, the unfilter case makes a real change
    // without hiding any row first.
    if (change == QLatin1String("unfilter")) {
        d.setFilter(QStringLiteral("name_udobra like %"));
        d.setFiltered(true);
    }
    d.open();
    d.last();
    QVERIFY(d.eof());
    QList<std::pair<int, bool>> seen;
    // Connected after the open and the `last()`, so only the change under test is recorded. Each
    // emission stores the position and eof as the dataset shows them at that moment.
    connect(&d, &Dataset::changed, this, [&] { seen << std::pair{d.recNo(), d.eof()}; });
    if (change == QLatin1String("filter nothing")) {
        d.setFilter(QStringLiteral("name_udobra like %x%"));
        d.setFiltered(true);
    } else if (change == QLatin1String("filter some")) {
        d.setFilter(QStringLiteral("name_udobra like %2%"));
        d.setFiltered(true);
    } else if (change == QLatin1String("unfilter")) {
        d.setFiltered(false);
    } else if (change == QLatin1String("sort")) {
        d.setSort(QStringLiteral("name_udobra DESC"));
    } else if (change == QLatin1String("first")) {
        d.first();
    } else {
        d.refresh();
    }
    // At least one notification must come, and the last one must already show the final recNo and
    // eof that the dataset reports afterwards.
    QVERIFY(!seen.isEmpty());
    QCOMPARE(d.recNo(), recNo);
    QCOMPARE(d.eof(), eof);
    QCOMPARE(seen.last().first, recNo);
    QCOMPARE(seen.last().second, eof);
}

// ------------------------------------------------------------------------------------------------
// master link

namespace {

// Fertilizers 1..4; fertilizer 1 has two composition rows, 2 none, 3 three, 4 one.
const QString kCompositionSql =
    fertilizersSql({"one", "two", "three", "four"}) +
    QStringLiteral(
        "INSERT INTO T_sostav_udobra (id_element, id_udobra, kol_element) VALUES "
        "(11, 1, 1.1), (12, 1, 1.2), (31, 3, 3.1), (32, 3, 3.2), (33, 3, 3.3), (41, 4, 4.1);");

// Joins the id_element column in the detail's current order, for example "11,12" for fertilizer
// "one".
QString elements(const Dataset& d) { return column(d, QStringLiteral("id_element")).join(QLatin1Char(',')); }

// Links the detail to the master's current row: the detail shows only the rows whose id_udobra
// equals the master's id_udobra. Master fields and index fields name the same column here.
void linkToFertilizers(Dataset& detail, DataSource& master) {
    detail.setMasterSource(&master);
    detail.setMasterFields(QStringLiteral("id_udobra"));
    detail.setIndexFieldNames(QStringLiteral("id_udobra"));
}

}  // namespace

void TestDataset::masterLink_detailFollowsMasterInLoop() {
    Base base(kCompositionSql);
    Dataset master(base.conn, QStringLiteral("master"));
    defineFertilizers(master);
    DataSource ds(&master, QStringLiteral("ds"));
    Dataset detail(base.conn, QStringLiteral("detail"));
    defineComposition(detail);
    linkToFertilizers(detail, ds);
    // The master is opened first, so the detail's open finds it on "one" and shows 11 and 12.
    master.open();
    detail.open();
    QCOMPARE(elements(detail), QStringLiteral("11,12"));

    // The calculation's pattern: walk the master, and inside it every row of the detail.
    QStringList seen;
    master.first();
    while (!master.eof()) {
        QStringList rows;
        // The detail is restarted with `first()` on each master row, because moving the master has
        // already changed which rows the detail holds.
        detail.first();
        while (!detail.eof()) {
            rows << detail.asString(QStringLiteral("id_element"));
            detail.next();
        }
        // The detail's row count is the linked count: 2, 0, 3 and 1 for the four fertilizers.
        QCOMPARE(detail.recordCount(), rows.size());
        seen << master.asString(QStringLiteral("name_udobra")) + QLatin1Char(':') +
                    rows.join(QLatin1Char(','));
        master.next();
    }
    // "two:" shows an empty detail, so the inner loop body never runs for a master row with no
    // rows.
    QCOMPARE(seen.join(QLatin1Char(' ')), QStringLiteral("one:11,12 two: three:31,32,33 four:41"));

    // Moving the master by any means moves the detail to the first row of the new key.
    detail.last();
    master.moveTo(2);
    QCOMPARE(elements(detail), QStringLiteral("31,32,33"));
    QCOMPARE(detail.recNo(), 0);
    QVERIFY(!detail.eof());
    // Stepping back to "two", which has no composition rows, leaves the detail empty with eof set.
    master.prior();
    QCOMPARE(detail.recordCount(), 0);
    QVERIFY(detail.eof());
}

void TestDataset::masterLink_keepsPositionWhileKeyUnchanged() {
    Base base(kCompositionSql);
    Dataset master(base.conn, QStringLiteral("master"));
    defineFertilizers(master);
    DataSource ds(&master, QStringLiteral("ds"));
    Dataset detail(base.conn, QStringLiteral("detail"));
    defineComposition(detail);
    linkToFertilizers(detail, ds);
    master.open();
    detail.open();
    // Master "three", detail row 2, element 33.
    master.moveTo(2);
    detail.moveTo(2);

    // Renaming the master row leaves its id_udobra as it was, so the detail keeps row 2. A refresh
    // and a move to the row already current do not move it either.
    master.edit();  // a change of the master's other fields
    master.setValue(QStringLiteral("name_udobra"), QStringLiteral("три"));
    master.post();
    QCOMPARE(detail.asInteger(QStringLiteral("id_element")), 33);
    master.refresh();
    QCOMPARE(detail.asInteger(QStringLiteral("id_element")), 33);
    master.moveTo(2);  // already there
    QCOMPARE(detail.asInteger(QStringLiteral("id_element")), 33);

    // A change of the detail's own row does not move it either.
    detail.edit();
    // The detail row's own edit keeps its index 2, and the new amount reaches the file as 9.5.
    detail.setValue(QStringLiteral("kol_element"), 9.5);
    detail.post();
    QCOMPARE(detail.recNo(), 2);
    QCOMPARE(base.dir.scalar(QStringLiteral("SELECT kol_element FROM T_sostav_udobra WHERE id_element = 33")),
             QVariant(9.5));
}

void TestDataset::masterLink_detailEditsAndMasterRemoval() {
    Base base(kCompositionSql);
    Dataset master(base.conn, QStringLiteral("master"));
    defineFertilizers(master);
    DataSource ds(&master, QStringLiteral("ds"));
    Dataset detail(base.conn, QStringLiteral("detail"));
    defineComposition(detail);
    linkToFertilizers(detail, ds);
    master.open();
    detail.open();

    // A row moved to another master row shows there, and no longer here.
    detail.edit();
    detail.setValue(QStringLiteral("id_udobra"), 4);
    detail.post();
    master.last();
    QCOMPARE(elements(detail), QStringLiteral("11,41"));
    master.first();
    // Back on "one", only 12 is left, so the posted key change took the row out of this master's
    // rows.
    QCOMPARE(elements(detail), QStringLiteral("12"));

    // Clearing a detail the usual way deletes this master row's rows only.
    master.moveTo(2);
    // Each `remove()` makes the next row current. When the last one goes the detail is empty and
    // eof ends the loop, so 31, 32 and 33 are deleted and nothing else.
    detail.first();
    while (!detail.eof()) detail.remove();
    QCOMPARE(base.dir.dump(QStringLiteral("SELECT id_element FROM T_sostav_udobra ORDER BY 1"))
                 .replace(QLatin1Char('\n'), QLatin1Char(',')),
             QStringLiteral("11,12,41"));
    // Moving away and back re-reads the detail for "three", which finds it empty.
    master.first();
    master.moveTo(2);
    QVERIFY(detail.isEmpty());

    // Deleting the master row moves the detail to the master's next row.
    master.moveTo(0);
    // Removing master "one" makes "two" current. The detail follows to "two", which has no rows.
    master.remove();
    QCOMPARE(master.asString(QStringLiteral("name_udobra")), QStringLiteral("two"));
    QVERIFY(detail.isEmpty());
    master.last();
    // The rows of "four" are still 11 and 41, so removing a master row changed no other master's
    // detail rows.
    QCOMPARE(elements(detail), QStringLiteral("11,41"));
}

void TestDataset::masterLink_takesEffectOnReopen() {
    Base base(kCompositionSql);
    Dataset master(base.conn, QStringLiteral("master"));
    defineFertilizers(master);
    DataSource ds(&master, QStringLiteral("ds"));
    Dataset detail(base.conn, QStringLiteral("detail"));
    defineComposition(detail);
    master.open();
    master.moveTo(3);
    detail.open();
    // Unlinked, the detail shows all six composition rows.
    QCOMPARE(detail.recordCount(), 6);

    // Setting the link on an open detail changes nothing yet: it still shows 6 rows until it is
    // closed and opened again.
    linkToFertilizers(detail, ds);  // at run time, on an open table
    QCOMPARE(detail.recordCount(), 6);
    detail.close();
    detail.open();
    // After the reopen the master stands on row 3, "four", so only element 41 is shown.
    QCOMPARE(elements(detail), QStringLiteral("41"));

    // Removing the link works the same way: until the reopen, the detail still follows the master,
    // and "one" shows 11 and 12.
    detail.setMasterSource(nullptr);
    master.first();
    QCOMPARE(elements(detail), QStringLiteral("11,12"));  // still linked until reopened
    detail.close();
    detail.open();
    QCOMPARE(detail.recordCount(), 6);
    master.last();
    // Once reopened without a link, the detail keeps all six rows whatever row the master is on.
    QCOMPARE(detail.recordCount(), 6);
}

void TestDataset::masterLink_appendFillsIndexFields() {
    Base base(kCompositionSql);
    Dataset master(base.conn, QStringLiteral("master"));
    defineFertilizers(master);
    DataSource ds(&master, QStringLiteral("ds"));
    Dataset detail(base.conn, QStringLiteral("detail"));
    defineComposition(detail);
    linkToFertilizers(detail, ds);
    master.open();
    detail.open();
    master.moveTo(1);  // "two", no rows yet
    QVERIFY(detail.isEmpty());

    // `edit()` on an empty linked detail starts a new row, like on an empty table. The new row's
    // id_udobra is filled from the master's key, 2, before anything is typed.
    detail.edit();  // on an empty detail: a new row of this master row
    QCOMPARE(detail.state(), State::Insert);
    QCOMPARE(detail.asInteger(QStringLiteral("id_udobra")), 2);
    detail.setValue(QStringLiteral("id_element"), 21);
    detail.post();
    // `append()` fills the key the same way, so both rows belong to fertilizer 2.
    detail.append();
    detail.setValue(QStringLiteral("id_element"), 22);
    detail.post();
    QCOMPARE(elements(detail), QStringLiteral("21,22"));
    QCOMPARE(
        base.dir.dump(QStringLiteral(
            "SELECT id_element, id_udobra FROM T_sostav_udobra WHERE id_element > 20 AND id_element < 30")),
        QStringLiteral("21|2\n22|2"));

    master.first();
    QCOMPARE(elements(detail), QStringLiteral("11,12"));
    master.next();
    QCOMPARE(elements(detail), QStringLiteral("21,22"));

    // A new master row: the detail is empty until it has a key, then rows belong to that key.
    master.append();
    master.setValue(QStringLiteral("name_udobra"), QStringLiteral("five"));
    // The posted master row has a key, but no composition rows yet.
    master.post();
    QVERIFY(detail.isEmpty());
    // The appended detail row takes the key of the new master row, which it read back after its
    // post.
    detail.append();
    detail.setValue(QStringLiteral("id_element"), 51);
    detail.post();
    QCOMPARE(base.dir.scalar(QStringLiteral("SELECT id_udobra FROM T_sostav_udobra WHERE id_element = 51")),
             QVariant(master.asInteger(QStringLiteral("id_udobra"))));

    // A detail row typed while the new master row has no key yet gets the key once it is posted.
    master.append();
    master.setValue(QStringLiteral("name_udobra"), QStringLiteral("six"));
    detail.append();
    detail.setValue(QStringLiteral("id_element"), 61);
    // Posting the master hands its new key to the pending detail row, which stays in Insert with
    // the key filled, ready for its own post.
    master.post();
    QCOMPARE(detail.state(), State::Insert);
    QCOMPARE(detail.asInteger(QStringLiteral("id_udobra")), master.asInteger(QStringLiteral("id_udobra")));
    detail.post();
    QCOMPARE(elements(detail), QStringLiteral("61"));
    QCOMPARE(base.dir.scalar(QStringLiteral("SELECT id_udobra FROM T_sostav_udobra WHERE id_element = 61")),
             QVariant(master.asInteger(QStringLiteral("id_udobra"))));
}

void TestDataset::masterLink_closedOrEmptyMasterShowsNothing_data() {
    // Four ways the master has no current row: never opened, closed after the detail opened,
    // empty, or filtered to nothing. Each must leave the detail empty.
    QTest::addColumn<QString>("how");
    QTest::newRow("master closed before the detail opens") << "closed before";
    QTest::newRow("master closed after") << "closed after";
    QTest::newRow("master table empty") << "empty";
    QTest::newRow("master filtered to nothing") << "filtered";
}

void TestDataset::masterLink_closedOrEmptyMasterShowsNothing() {
    QFETCH(QString, how);
    // The "empty" base has composition rows but no fertilizers. The row with a null id_udobra must
    // not show for a master that has no row either.
    Base base(how == QLatin1String("empty")
                  ? QStringLiteral(
                        "INSERT INTO T_sostav_udobra (id_element, id_udobra) VALUES (11, 1), (99, NULL);")
                  : kCompositionSql);
    Dataset master(base.conn, QStringLiteral("master"));
    defineFertilizers(master);
    DataSource ds(&master, QStringLiteral("ds"));
    Dataset detail(base.conn, QStringLiteral("detail"));
    defineComposition(detail);
    linkToFertilizers(detail, ds);
    if (how != QLatin1String("closed before")) master.open();
    detail.open();
    if (how == QLatin1String("closed after")) {
        // Before the master closes, the detail shows the two rows of "one".
        QCOMPARE(detail.recordCount(), 2);
        master.close();
    } else if (how == QLatin1String("filtered")) {
        // A filter without `%` keeps only a name that is exactly "zzz", so the master has no rows.
        master.setFilter(QStringLiteral("name_udobra like zzz"));
        master.setFiltered(true);
    }
    QCOMPARE(detail.recordCount(), 0);
    QVERIFY(detail.eof());
    // With no detail row, a field reads as null, not as a value left from before.
    QVERIFY(detail.isNull(QStringLiteral("id_element")));

    // The empty base has no fertilizer row to come back to.
    if (how == QLatin1String("empty")) return;
    master.close();
    // Clearing the filter while closed means the reopen shows all fertilizers, starting on "one".
    master.setFiltered(false);
    // The detail was not reopened; it picks up the master's row by itself.
    master.open();  // the detail follows a master that comes back
    QCOMPARE(elements(detail), QStringLiteral("11,12"));
}

// ------------------------------------------------------------------------------------------------
// lookups and calculated fields

namespace {

// Elements with coefficient rows, the way the composition view chains its lookups.
const QString kElementsSql = QStringLiteral(
    "INSERT INTO T_element (id_element, Smallname_element, kof, id_kof) VALUES (2, 'P', 0, NULL), (13, "
    "'P2O5', 1, 1),"
    "  (14, 'K2O', 1, 2), (15, 'Xx', 1, 77);"
    "INSERT INTO t_kof (id_kof, name_kof, kof, id_element) VALUES (1, 'P2O5 → P', 0.43643, 2), (2, 'K2O → "
    "K', 0.83015, 3),"
    "  (3, 'second for P', 0.5, 2);"
    "INSERT INTO T_sostav_udobra (id_element, id_udobra, kol_element) VALUES (13, 6, 52), (14, 6, 34), (2, "
    "5, 22.7),"
    "  (15, 7, 1), (99, 7, 2), (NULL, 7, 3);");

// Four fields, so the chained lookups can follow id_kof.
void defineElements(Dataset& d) {
    d.setTableName(QStringLiteral("T_element"));
    d.addField(QStringLiteral("id_element"), FieldKind::AutoKey);
    d.addField(QStringLiteral("Smallname_element"), FieldKind::Text, 10);
    d.addField(QStringLiteral("kof"), FieldKind::Boolean);
    d.addField(QStringLiteral("id_kof"), FieldKind::Integer);
}

// t_kof also has an id_element column, which a lookup keyed on the element id can match.
void defineKof(Dataset& d) {
    d.setTableName(QStringLiteral("t_kof"));
    d.addField(QStringLiteral("id_kof"), FieldKind::AutoKey);
    d.addField(QStringLiteral("name_kof"), FieldKind::Text, 50);
    d.addField(QStringLiteral("kof"), FieldKind::Real);
    d.addField(QStringLiteral("id_element"), FieldKind::Integer);
}

// Composition rows with the element's short name, its coefficient id (looked up), and the
// coefficient and its element looked up by that id.
void defineChainedComposition(Dataset& d, Dataset& el, Dataset& kof) {
    // The lookups are resolved in the order they are declared. "kof" and "id_el" are keyed by
    // "id_kof", itself a lookup declared just before them, so each step feeds the next one down
    // the chain.
    defineComposition(d);
    d.addLookupField(QStringLiteral("name"), FieldKind::Text, 20, QStringLiteral("id_element"), &el,
                     QStringLiteral("id_element"), QStringLiteral("Smallname_element"));
    d.addLookupField(QStringLiteral("id_kof"), FieldKind::Integer, 0, QStringLiteral("id_element"), &el,
                     QStringLiteral("id_element"), QStringLiteral("id_kof"));
    d.addLookupField(QStringLiteral("kof"), FieldKind::Real, 0, QStringLiteral("id_kof"), &kof,
                     QStringLiteral("id_kof"), QStringLiteral("kof"));
    d.addLookupField(QStringLiteral("id_el"), FieldKind::Integer, 0, QStringLiteral("id_kof"), &kof,
                     QStringLiteral("id_kof"), QStringLiteral("id_element"));
}

// Reads the five fields of one row through `valueAt`, without moving the current row. Null values
// print as empty parts, so "2|P|||" means the last three are null.
QString chainRow(const Dataset& d, int row) {
    QStringList parts;
    for (const char* f : {"id_element", "name", "id_kof", "kof", "id_el"})
        parts << Dataset::toText(d.valueAt(row, d.fieldIndex(QLatin1String(f))));
    return parts.join(QLatin1Char('|'));
}

// Rows are joined with newlines in snapshot order, giving one line per composition row.
QString chain(const Dataset& d) {
    QStringList rows;
    for (int r = 0; r < d.recordCount(); ++r) rows << chainRow(d, r);
    return rows.join(QLatin1Char('\n'));
}

}  // namespace

void TestDataset::lookup_firstMatchEmptyWhenNone() {
    Base base(kElementsSql);
    Dataset kof(base.conn, QStringLiteral("kof"));
    defineKof(kof);
    Dataset el(base.conn, QStringLiteral("el"));
    defineElements(el);
    // Keyed by a field that is not unique: P has two coefficient rows, the first one counts.
    el.addLookupField(QStringLiteral("kof_name"), FieldKind::Text, 50, QStringLiteral("id_element"), &kof,
                      QStringLiteral("id_element"), QStringLiteral("name_kof"));
    kof.open();
    el.open();
    // Only P, the first element row, finds a match, and it takes the first of its two rows, "P2O5
    // → P". The other three read as null strings.
    QCOMPARE(column(el, QStringLiteral("kof_name")),
             (QStringList{QStringLiteral("P2O5 → P"), QString(), QString(), QString()}));
    QVERIFY(!el.isNull(QStringLiteral("kof_name")));
    el.next();
    // Row 1, element 13, finds no coefficient row, so `isNull` is true and the text reads empty.
    QVERIFY(el.isNull(QStringLiteral("kof_name")));
    QCOMPARE(el.asString(QStringLiteral("kof_name")), QString());
}

void TestDataset::lookup_chainedInDeclarationOrder() {
    Base base(kElementsSql);
    Dataset kof(base.conn, QStringLiteral("kof"));
    defineKof(kof);
    Dataset el(base.conn, QStringLiteral("el"));
    defineElements(el);
    Dataset sos(base.conn, QStringLiteral("sos"));
    defineChainedComposition(sos, el, kof);
    // kof and el are opened before sos, so sos resolves its chain on its first read.
    kof.open();
    el.open();
    sos.open();
    // Row 13: the element gives id_kof 1, and coefficient 1 gives 0.43643 and element 2. P has a
    // null id_kof, so the rest of its chain is empty.
    QCOMPARE(chain(sos), QStringLiteral("13|P2O5|1|0.43643|2\n"
                                        "14|K2O|2|0.83015|3\n"
                                        "2|P|||\n"
                                        "15|Xx|77||\n"  // coefficient id that matches nothing
                                        "99||||\n"      // element that does not exist
                                        "||||"));       // no element
    // The current row is still row 0, element 13.
    QCOMPARE(sos.asFloat(QStringLiteral("kof")), 0.43643);
    QCOMPARE(sos.asInteger(QStringLiteral("id_el")), 2);

    // While a row is edited, the chain follows the typed key.
    sos.edit();
    sos.setValue(QStringLiteral("id_element"), 14);
    QCOMPARE(sos.asString(QStringLiteral("name")), QStringLiteral("K2O"));
    QCOMPARE(sos.asFloat(QStringLiteral("kof")), 0.83015);
    QCOMPARE(sos.asInteger(QStringLiteral("id_el")), 3);
    // Cancelling brings back element 13, and with it the old end of the chain, element 2.
    sos.cancel();
    QCOMPARE(sos.asInteger(QStringLiteral("id_el")), 2);
}

void TestDataset::lookup_resolvesAgainstWholeSnapshot() {
    Base base(kElementsSql);
    Dataset kof(base.conn, QStringLiteral("kof"));
    defineKof(kof);
    Dataset el(base.conn, QStringLiteral("el"));
    defineElements(el);
    Dataset sos(base.conn, QStringLiteral("sos"));
    defineChainedComposition(sos, el, kof);
    kof.open();
    el.open();
    sos.open();
    const QString before = chain(sos);

    // An element filter that hides every row, plus a coefficient filter, sort and move, change
    // what el and kof show. The lookups still find every row.
    el.setFilter(QStringLiteral("Smallname_element like %zzz%"));
    el.setFiltered(true);
    QVERIFY(el.isEmpty());
    kof.setFilter(QStringLiteral("id_kof=3"));
    kof.setFiltered(true);
    kof.setSort(QStringLiteral("name_kof DESC"));
    kof.last();
    QCOMPARE(chain(sos), before);

    // A lookup table that is itself a detail: rows outside its master's key still resolve.
    Dataset master(base.conn, QStringLiteral("master"));
    // A master over t_kof with only its key, so kof can be made a detail of it below.
    master.setTableName(QStringLiteral("t_kof"));
    master.addField(QStringLiteral("id_kof"), FieldKind::AutoKey);
    DataSource ds(&master, QStringLiteral("ds"));
    // kof is closed while the link is set, so its reopen below applies the link.
    kof.close();
    kof.setFiltered(false);
    kof.setMasterSource(&ds);
    kof.setMasterFields(QStringLiteral("id_kof"));
    kof.setIndexFieldNames(QStringLiteral("id_kof"));
    master.open();
    master.last();
    kof.open();
    // Linked to the master's last coefficient row, kof shows 1 row. The chain still resolves
    // coefficients 1 and 2, which lie outside that row.
    QCOMPARE(kof.recordCount(), 1);
    QCOMPARE(chain(sos), before);
}

void TestDataset::lookup_followsChangesOfLookupTable() {
    Base base(kElementsSql);
    Dataset kof(base.conn, QStringLiteral("kof"));
    defineKof(kof);
    Dataset el(base.conn, QStringLiteral("el"));
    defineElements(el);
    Dataset sos(base.conn, QStringLiteral("sos"));
    defineChainedComposition(sos, el, kof);
    kof.open();
    el.open();
    sos.open();
    QCOMPARE(chainRow(sos, 0), QStringLiteral("13|P2O5|1|0.43643|2"));

    // The element's coefficient id changes: the chain below it follows.
    el.moveTo(1);
    el.edit();
    el.setValue(QStringLiteral("id_kof"), 2);
    el.setValue(QStringLiteral("Smallname_element"), QStringLiteral("P₂O₅"));
    // A posted change in the lookup table shows in sos at once, without reopening sos. The new
    // id_kof 2 brings coefficient 2's 0.83015 and element 3.
    el.post();
    QCOMPARE(chainRow(sos, 0), QStringLiteral("13|P₂O₅|2|0.83015|3"));

    // A coefficient row that is deleted no longer resolves; a new one with a matching key does.
    kof.moveTo(1);
    kof.remove();
    // With coefficient 2 deleted, the kof and id_el parts of row 0 turn empty, while the id_kof
    // taken from el stays 2.
    QCOMPARE(chainRow(sos, 0), QStringLiteral("13|P₂O₅|2||"));
    QCOMPARE(chainRow(sos, 3), QStringLiteral("15|Xx|77||"));
    base.dir.exec(
        QStringLiteral("INSERT INTO t_kof (id_kof, name_kof, kof, id_element) VALUES (77, 'x', 0.25, 5);"));
    // A row inserted behind kof's back counts only after `kof.refresh()` re-reads it. Then row 3's
    // id_kof 77 finds it.
    kof.refresh();
    QCOMPARE(chainRow(sos, 3), QStringLiteral("15|Xx|77|0.25|5"));

    // A closed lookup table resolves nothing; reopened, everything again.
    el.close();
    QCOMPARE(chainRow(sos, 0), QStringLiteral("13||||"));
    el.open();
    // Reopened, el resolves again, but coefficient 2 is still deleted, so the kof parts stay
    // empty.
    QCOMPARE(chainRow(sos, 0), QStringLiteral("13|P₂O₅|2||"));
}

void TestDataset::calcFields_computedOnReadEditPostAndRefresh() {
    Base base(kElementsSql);
    Dataset el(base.conn, QStringLiteral("el"));
    defineElements(el);
    Dataset d(base.conn, QStringLiteral("d"));
    defineComposition(d);
    d.addLookupField(QStringLiteral("name"), FieldKind::Text, 20, QStringLiteral("id_element"), &el,
                     QStringLiteral("id_element"), QStringLiteral("Smallname_element"));
    // The calculated fields are computed by the handler, not read from the table.
    d.addCalculatedField(QStringLiteral("mg"), FieldKind::Real);
    d.addCalculatedField(QStringLiteral("label"), FieldKind::Text);
    double factor = 10;
    // The handler runs for each row it computes and writes the calculated fields with `setValue`.
    // factor is captured by reference, so a change to it shows only the next time the rows are
    // computed, as at refresh and recalculate below.
    d.setCalcFieldsHandler([&factor](Dataset& ds) {
        ds.setValue(QStringLiteral("mg"), ds.asFloat(QStringLiteral("kol_element")) * factor);
        ds.setValue(QStringLiteral("label"), QStringLiteral("[%1]").arg(ds.asString(QStringLiteral("name"))));
    });
    // Reads "mg" of every row through `valueAt`, without moving the current row.
    const auto mg = [&d] {
        QList<double> out;
        for (int r = 0; r < d.recordCount(); ++r)
            out << Dataset::toFloat(d.valueAt(r, d.fieldIndex(QStringLiteral("mg"))));
        return out;
    };
    // Counts `afterPost`, so the test can see that computing values while typing or cancelling
    // does not post.
    QSignalSpy posts(&d, &Dataset::afterPost);
    el.open();
    // Filtered to fertilizer 6: element 13 with 52 and element 14 with 34, giving mg 520 and 340
    // at factor 10.
    d.setFilter(QStringLiteral("id_udobra=6"));
    d.setFiltered(true);
    d.open();
    QCOMPARE(mg(), (QList<double>{520, 340}));
    QCOMPARE(column(d, QStringLiteral("label")),
             (QStringList{QStringLiteral("[P2O5]"), QStringLiteral("[K2O]")}));

    // While typing, the row shows its new calculated values; cancel brings the old ones back.
    d.edit();
    // While typing, the row is computed again at once: 50.5 times 10 gives 505. The label follows
    // the lookup of the new element, K2O.
    d.setValue(QStringLiteral("kol_element"), 50.5);
    QCOMPARE(d.asFloat(QStringLiteral("mg")), 505.0);
    d.setValue(QStringLiteral("id_element"), 14);
    QCOMPARE(d.asString(QStringLiteral("label")), QStringLiteral("[K2O]"));
    // Cancelling recomputes from the stored values, 52 and element 13, so 520 and "[P2O5]" come
    // back. There has been no post.
    d.cancel();
    QCOMPARE(d.asFloat(QStringLiteral("mg")), 520.0);
    QCOMPARE(d.asString(QStringLiteral("label")), QStringLiteral("[P2O5]"));
    QCOMPARE(posts.count(), 0);

    d.edit();
    d.setValue(QStringLiteral("kol_element"), 50.5);
    // After the post, the value 505 stays in the snapshot row that `mg()` reads, not only in the
    // current field.
    d.post();
    QCOMPARE(posts.count(), 1);
    QCOMPARE(d.asFloat(QStringLiteral("mg")), 505.0);
    QCOMPARE(mg(), (QList<double>{505, 340}));

    d.append();
    // A new row is computed from its null values at once: the amount reads as 0, so mg is 0, and
    // the name reads empty, so the label is "[]".
    QCOMPARE(d.asFloat(QStringLiteral("mg")), 0.0);
    QCOMPARE(d.asString(QStringLiteral("label")), QStringLiteral("[]"));
    d.setValue(QStringLiteral("id_element"), 14);
    d.setValue(QStringLiteral("kol_element"), 1);
    // 1 times 10 gives 10, and element 14 gives "[K2O]".
    d.post();
    QCOMPARE(posts.count(), 2);
    QCOMPARE(d.asFloat(QStringLiteral("mg")), 10.0);
    QCOMPARE(d.asString(QStringLiteral("label")), QStringLiteral("[K2O]"));
    // The six composition rows of the fixture plus the one just posted.
    QCOMPARE(base.dir.scalar(QStringLiteral("SELECT count(*) FROM T_sostav_udobra")), QVariant(qlonglong(7)));

    // What the values depend on changes: refresh recomputes every row and keeps the current one
    // (the new row has no id_udobra, so the filter leaves it out now).
    factor = 1000;
    // Row 1 is element 14, with 34.
    d.moveTo(1);
    // Refresh re-reads the rows and recomputes every one at factor 1000: 50.5 gives 50500 and 34
    // gives 34000. It keeps row 1 current.
    d.refresh();
    QCOMPARE(d.recNo(), 1);
    QCOMPARE(mg(), (QList<double>{50500, 34000}));
    factor = 1;
    // `recalculate()` recomputes from the rows already held, without re-reading, so factor 1 gives
    // 50.5 and 34.
    d.recalculate();
    QCOMPARE(mg(), (QList<double>{50.5, 34}));
}

// ------------------------------------------------------------------------------------------------
// two objects, refresh

void TestDataset::twoObjects_seeEachOthersPostsOnlyAfterReopen() {
    Base base(fertilizersSql(kAbc));
    Dataset a(base.conn, QStringLiteral("a"));
    defineFertilizers(a);
    Dataset b(base.conn, QStringLiteral("b"));
    defineFertilizers(b);
    a.open();
    b.open();
    // Every change from a goes to the file: "d" is added, "a" becomes "A", and "d" is removed
    // again, leaving "A,b,c".
    a.append();
    a.setValue(QStringLiteral("name_udobra"), QStringLiteral("d"));
    a.post();
    a.first();
    a.edit();
    a.setValue(QStringLiteral("name_udobra"), QStringLiteral("A"));
    a.post();
    a.last();
    a.remove();
    QCOMPARE(names(a), QStringLiteral("A,b,c"));
    // b's snapshot still shows the old names, because another object's post does not reach an open
    // snapshot.
    QCOMPARE(names(b), QStringLiteral("a,b,c"));
    b.close();
    // Only a reopen makes b read what a wrote.
    b.open();
    QCOMPARE(names(b), QStringLiteral("A,b,c"));
}

void TestDataset::twoObjects_changeOfRowDeletedByOtherIsRefused() {
    Base base(fertilizersSql(kAbc));
    Dataset a(base.conn, QStringLiteral("a"));
    defineFertilizers(a);
    // The dataset is given a name that contains "udobra", so the check below can see that the
    // message leaves it out as well as the table name.
    Dataset b(base.conn, QStringLiteral("T_Udobra"));
    defineFertilizers(b);
    a.open();
    b.open();
    a.next();
    // a deletes "b", the row that b will then edit from its older snapshot.
    a.remove();
    b.next();
    b.edit();
    b.setValue(QStringLiteral("name_udobra"), QStringLiteral("B"));
    bool gone = false;
    // The catch records the error type and rethrows, so `databaseError` still gets the message to
    // check.
    const QString error = databaseError([&] {
        try {
            b.post();
        } catch (const platform::RowGoneError&) {
            gone = true;
            throw;
        }
    });
    QVERIFY(gone);
    // The message speaks of the row, not of the table behind it.
    QVERIFY2(error.contains(QLatin1String("deleted")) &&
                 !error.contains(QLatin1String("udobra"), Qt::CaseInsensitive),
             qPrintable(error));
    // The row leaves the snapshot with the edit, so no later move or close tries it again.
    QCOMPARE(b.state(), State::Browse);
    // After the refused post, b's snapshot has lost "b", and "c" is current.
    QCOMPARE(names(b), QStringLiteral("a,c"));
    QCOMPARE(b.asString(QStringLiteral("name_udobra")), QStringLiteral("c"));
    // The rows still present can be edited and posted as usual: "a" becomes "A", and the file
    // holds A and c.
    b.first();
    b.edit();
    b.setValue(QStringLiteral("name_udobra"), QStringLiteral("A"));
    b.post();
    QCOMPARE(base.dir.dump(QStringLiteral("SELECT name_udobra FROM t_udobra ORDER BY id_udobra")),
             QStringLiteral("A\nc"));
}

// Two programs on one file, each with its own snapshot: a post writes only the fields its edit
// changed, so the other program's newer values of the other fields stay.
void TestDataset::twoObjects_postWritesOnlyTheChangedFields() {
    // One composition row: element 1, fertilizer 1, amount 10.
    Base base(fertilizersSql({"one"}) +
              QStringLiteral(
                  "INSERT INTO T_sostav_udobra (id_element, id_udobra, kol_element) VALUES (1, 1, 10);"));
    Dataset a(base.conn, QStringLiteral("a"));
    defineComposition(a);
    Dataset b(base.conn, QStringLiteral("b"));
    defineComposition(b);
    a.open();
    b.open();
    a.edit();
    a.setValue(QStringLiteral("kol_element"), 20.5);
    // a writes the amount 20.5. b's snapshot still holds 10.
    a.post();
    b.edit();
    // b changes only id_element. Its amount is typed back as 10, the value it read, so the post
    // writes id_element alone, and a's 20.5 stays in the file.
    b.setValue(QStringLiteral("id_element"), 2);
    b.setValue(QStringLiteral("kol_element"), 10);  // typed as it was read: not a change
    b.post();
    QCOMPARE(base.dir.dump(QStringLiteral("SELECT id_element, id_udobra, kol_element FROM T_sostav_udobra")),
             QStringLiteral("2|1|20.5"));
    // A post that changes nothing writes nothing, also on a row that is gone.
    base.dir.exec(QStringLiteral("DELETE FROM T_sostav_udobra;"));
    b.edit();
    b.setValue(QStringLiteral("kol_element"), 10);
    // Setting 10 again equals the value b read, so nothing is written and no error is raised for
    // the missing row. The dataset returns to Browse.
    b.post();
    QCOMPARE(b.state(), State::Browse);
}

void TestDataset::refresh_keepsCurrentRowAndSeesOthersRows() {
    Base base(fertilizersSql({"b", "d", "f"}));
    Dataset d(base.conn, QStringLiteral("d"));
    defineFertilizers(d);
    d.open();
    // Sorted b, d, f. Index 1 is "d".
    d.setSort(QStringLiteral("name_udobra ASC"));
    d.moveTo(1);  // "d"
    // Rows "a" and "c" are added and "f" is removed behind the dataset.
    base.dir.exec(
        QStringLiteral("INSERT INTO t_udobra (name_udobra) VALUES ('a'), ('c'); DELETE FROM t_udobra WHERE "
                       "name_udobra = 'f';"));
    // Refresh re-reads, keeps the sort and keeps "d" current; it has moved to index 3 behind a, b,
    // c.
    d.refresh();
    QCOMPARE(names(d), QStringLiteral("a,b,c,d"));  // still sorted
    QCOMPARE(d.asString(QStringLiteral("name_udobra")), QStringLiteral("d"));
    QCOMPARE(d.recNo(), 3);

    // The current row deleted by someone else: a row near its place becomes current.
    base.dir.exec(QStringLiteral("DELETE FROM t_udobra WHERE name_udobra = 'd';"));
    // Now the current row itself is gone. The refresh picks row 2, "c", the last row left, and
    // clears eof.
    d.refresh();
    QCOMPARE(names(d), QStringLiteral("a,b,c"));
    QCOMPARE(d.recNo(), 2);
    QVERIFY(!d.eof());
}

// Runs the tests without a GUI application. The include of the generated moc file is needed
// because the Q_OBJECT class is declared in this .cpp file.
QTEST_GUILESS_MAIN(TestDataset)
#include "tst_Dataset.moc"
