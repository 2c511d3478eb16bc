#pragma once
// A table object: a client-side snapshot of one table's rows (or of a "select a, b from t" query
// over one table) with a current row, editing, filter, sort, a master link to another dataset,
// lookup fields and calculated fields.
//
// Reading: open() reads every row of the table once. Filter and master link then choose which of
// the snapshot's rows are visible (the "view"), the sort text orders them. Rows written through
// another dataset over the same table are seen only after reopening or refresh().
// A detail (a dataset with a master link over stored fields) holds only the rows of its master's
// current key: it reads them on opening and again whenever the master moves to another key, so
// the cost of following the master is that of the rows shown, not of the whole table. A detail
// that other datasets look values up in keeps reading all rows: lookups see the whole snapshot.
//
// Writing: post() and remove() write through to the database at once, with bound parameters.
//
// Dataset itself is the cursor and the edit buffer; it is made of a RowStore (the snapshot's
// columns), Statements (its SQL) and a DatasetView (master link, filter and sort).
#include <QHash>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <memory>
#include <vector>

#include "platform/db/DatasetView.h"
#include "platform/db/FieldDef.h"
#include "platform/db/RowStore.h"
#include "platform/db/Statements.h"

namespace platform::db {

class Connection;
class DataSource;

// A handle on one field of a dataset, for code that reads and writes the current row.
class Field {
  public:
    Field() = default;
    Field(Dataset* ds, int index) : m_ds(ds), m_index(index) {}
    QVariant value() const;
    qint64 asInteger() const;
    double asFloat() const;
    QString asString() const;
    bool asBoolean() const;
    bool isNull() const;
    void setValue(const QVariant& v) const;
    // The field in the row at a view position, without moving (null out of range).
    QVariant valueAt(int viewRow) const;
    const FieldDef& def() const;
    int index() const { return m_index; }
    Dataset* dataset() const { return m_ds; }

  private:
    Dataset* m_ds = nullptr;
    int m_index = -1;
};

class Dataset : public QObject {
    Q_OBJECT
  public:
    enum class State { Inactive, Browse, Edit, Insert };
    // What a change notification is about, so that views can do as little as needed.
    enum class Change { Rows, Record, Scroll };

    struct Bookmark {
        int row = -1;            // physical row of the snapshot
        quint64 generation = 0;  // which opening of the dataset it belongs to
        bool valid() const { return row >= 0; }
    };

    Dataset(Connection& connection, const QString& name, QObject* parent = nullptr);
    ~Dataset() override;

    // --- definition -------------------------------------------------------------------------
    void setTableName(const QString& table);
    // A query over one table: "select col, col from table". Editable like a table.
    void setSql(const QString& sql);
    QString tableName() const { return m_table; }
    QString name() const { return objectName(); }
    Connection& connection() const { return m_connection; }

    Field addField(const QString& name, FieldKind kind, int size = 0);
    Field addLookupField(const QString& name, FieldKind kind, int size, const QString& keyField,
                         Dataset* lookupDataset, const QString& lookupKeyField, const QString& resultField);
    Field addCalculatedField(const QString& name, FieldKind kind);

    int fieldCount() const { return int(m_fields.size()); }
    const FieldDef& fieldDef(int index) const { return m_fields[size_t(index)]; }
    int fieldIndex(const QString& name) const;          // -1 when there is no such field
    int checkedFieldIndex(const QString& field) const;  // throws DatabaseError when there is none
    Field field(const QString& name);                   // throws DatabaseError when there is none
    Field field(int index) { return Field(this, index); }
    QStringList storedColumns() const;  // the data fields, as the table must have them

    // Runs for every row read (open, refresh, post); it reads the row's fields and sets the
    // calculated ones through setValue().
    void setCalcFieldsHandler(std::function<void(Dataset&)> handler) { m_calcFields = std::move(handler); }
    // Recomputes the calculated fields of every row (after what they depend on has changed).
    void recalculate();

    // --- master link (takes effect on the next open) ------------------------------------------
    void setMasterSource(DataSource* master) { m_masterSource = master; }
    DataSource* masterSource() const { return m_masterSource; }
    void setMasterFields(const QString& fields) { m_masterFields = fields; }
    QString masterFields() const { return m_masterFields; }
    void setIndexFieldNames(const QString& fields) { m_indexFieldNames = fields; }
    QString indexFieldNames() const { return m_indexFieldNames; }

    // --- open and close ------------------------------------------------------------------------
    void open();
    void close();
    void setActive(bool on) { on ? open() : close(); }
    bool isOpen() const { return m_state != State::Inactive; }
    // Re-reads the rows, keeps the current row (by key) and recomputes calculated fields.
    void refresh();

    // --- navigation ----------------------------------------------------------------------------
    void first();
    void next();
    void prior();
    void last();
    bool eof() const { return m_eof; }
    bool bof() const { return m_bof; }
    bool isEmpty() const { return m_view.empty(); }
    int recordCount() const { return m_view.size(); }
    int recNo() const { return m_current; }  // position in the view, -1 when empty
    // Makes the row at a view position current (what a grid does on a click).
    void moveTo(int viewRow);

    Bookmark bookmark() const;
    // The bookmark of the row at a view position (an invalid one for a position out of range).
    Bookmark bookmarkAt(int viewRow) const;
    void gotoBookmark(const Bookmark& b);
    bool bookmarkValid(const Bookmark& b) const;

    // --- editing -------------------------------------------------------------------------------
    void edit();    // on an empty dataset this starts a new row
    void insert();  // new row at the current position
    void append();  // new row at the end
    void post();
    void cancel();
    void remove();  // delete the current row; an unposted new row is discarded instead
    bool modified() const { return m_modified; }
    State state() const { return m_state; }
    // Posts a modified row, drops an untouched new row (what moving to another row does).
    void checkBrowseMode();

    // --- filter and sort -----------------------------------------------------------------------
    void setFilter(const QString& text);
    QString filter() const { return m_view.filterText(); }
    void setFiltered(bool on);
    bool filtered() const { return m_view.filtered(); }
    void setSort(const QString& text);
    QString sort() const { return m_view.sortText(); }

    // --- fields of the current row -------------------------------------------------------------
    QVariant value(int field) const;
    QVariant value(const QString& field) const { return value(checkedFieldIndex(field)); }
    qint64 asInteger(const QString& f) const;
    double asFloat(const QString& f) const;
    QString asString(const QString& f) const;
    bool asBoolean(const QString& f) const;
    bool isNull(const QString& f) const { return value(f).isNull(); }
    void setValue(int field, const QVariant& v);
    void setValue(const QString& field, const QVariant& v) { setValue(checkedFieldIndex(field), v); }

    // --- any visible row, without moving (for grids) -----------------------------------------
    QVariant valueAt(int viewRow, int field) const;
    // Rows of a lookup source: all rows of the snapshot, whatever the filter or link.
    int snapshotRowCount() const;
    QVariant snapshotValue(int physicalRow, int field) const;
    bool snapshotRowAlive(int physicalRow) const;

    // Conversions used everywhere: empty reads as 0, empty text or false.
    static qint64 toInteger(const QVariant& v);
    static double toFloat(const QVariant& v);
    static QString toText(const QVariant& v);
    static bool toBoolean(const QVariant& v);

  Q_SIGNALS:
    void changed(platform::db::Dataset::Change what);
    void stateChanged();
    void afterPost();
    void opened();
    void closed();

  private:
    void requireOpen(const char* what) const;
    void load();
    void reloadRows();  // load() and index; on failure the table counts as closed
    bool readsByKey() const;
    void clearSnapshot();
    void rebuildView();
    void setCurrent(int viewRow, Change why);
    int currentRow() const;  // physical row of the current view row, -1 when none
    bool editing() const { return (m_state == State::Edit || m_state == State::Insert) && !m_buffer.empty(); }
    QVariant rowValue(int row, int field) const;  // honours the edit buffer and calc context
    QVariant lookupValue(int row, int field) const;
    void calcRow(int row);
    void notify(Change what);
    void masterChanged();
    void writeInsert();
    bool writeUpdate();               // false when nothing differed from the row as read
    void forgetRow(int physicalRow);  // drops a row that is no longer in the table
    int findByKey(qint64 key) const;  // physical row with that automatic key, -1 when none
    void registerDetail(Dataset* d);
    void unregisterDetail(Dataset* d);
    void detachFromMaster();

    // Definition.
    Connection& m_connection;
    QString m_table;
    QStringList m_queryColumns;  // set for query objects
    std::vector<FieldDef> m_fields;
    QHash<QString, int> m_fieldByName;  // lower-case name -> index
    int m_keyField = -1;
    bool m_lookupSource = false;  // another dataset declared a lookup over this one
    std::function<void(Dataset&)> m_calcFields;

    RowStore m_store;
    Statements m_statements{m_connection, m_table, m_fields};
    DatasetView m_view;
    std::vector<Dataset*> m_details;
    DataSource* m_masterSource = nullptr;
    QString m_masterFields;
    QString m_indexFieldNames;

    // The cursor and the edit buffer.
    int m_current = -1;
    bool m_eof = true;
    bool m_bof = true;
    State m_state = State::Inactive;
    bool m_modified = false;
    int m_newRow = -1;               // physical row of an unposted new row
    std::vector<QVariant> m_buffer;  // the current row's values while editing
    int m_calcContext = -1;          // row whose calculated fields are being computed
    quint64 m_generation = 0;
};

}  // namespace platform::db
