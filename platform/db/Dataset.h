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
#include <QHash>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <memory>
#include <vector>

#include "platform/db/Filter.h"

struct sqlite3_stmt;

namespace platform::db {

class Connection;
class DataSource;
class Dataset;

enum class FieldKind { AutoKey, Integer, Real, Text, Boolean };
enum class FieldRole { Data, Lookup, Calculated };

struct FieldDef {
    QString name;
    FieldKind kind = FieldKind::Integer;
    int size = 0;  // longest text in characters; 0 = no limit
    FieldRole role = FieldRole::Data;
    int displayWidth = 0;
    // Lookups: the first row of `lookupDataset` whose `lookupKeyField` equals this dataset's
    // `keyField` (a data field or a lookup declared earlier) gives `lookupResultField`.
    QString keyField;
    Dataset* lookupDataset = nullptr;
    QString lookupKeyField;
    QString lookupResultField;
    int keyIndex = -1;  // resolved when the lookup is declared
    int lookupKeyIndex = -1;
    int lookupResultIndex = -1;
};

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
    int fieldIndex(const QString& name) const;  // -1 when there is no such field
    Field field(const QString& name);           // throws DatabaseError when there is none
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
    int recordCount() const { return int(m_view.size()); }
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
    QString filter() const { return m_filterText; }
    void setFiltered(bool on);
    bool filtered() const { return m_filtered; }
    void setSort(const QString& text);
    QString sort() const { return m_sortText; }

    // --- fields of the current row -------------------------------------------------------------
    QVariant value(int field) const;
    QVariant value(const QString& field) const { return value(checkedIndex(field)); }
    qint64 asInteger(const QString& f) const;
    double asFloat(const QString& f) const;
    QString asString(const QString& f) const;
    bool asBoolean(const QString& f) const;
    bool isNull(const QString& f) const { return value(f).isNull(); }
    void setValue(int field, const QVariant& v);
    void setValue(const QString& field, const QVariant& v) { setValue(checkedIndex(field), v); }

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
    friend class Field;
    struct Column;

    int checkedIndex(const QString& field) const;
    void requireOpen(const char* what) const;
    void load();
    void reloadRows();  // load() and index; on failure the table counts as closed
    bool readsByKey() const;
    void clearSnapshot();
    void rebuildView();
    void setCurrent(int viewRow, Change why);
    int currentRow() const;  // physical row of the current view row, -1 when none
    QVariant stored(int row, int field) const;
    void storeValue(int row, int field, const QVariant& v);
    QVariant rowValue(int row, int field) const;  // honours the edit buffer and calc context
    QVariant lookupValue(int row, int field) const;
    void calcRow(int row);
    void notify(Change what);
    void masterChanged();
    void writeInsert();
    bool writeUpdate();               // false when nothing differed from the row as read
    void forgetRow(int physicalRow);  // drops a row that is no longer in the table
    void finalizeStatements();
    int findByKey(qint64 key) const;  // physical row with that automatic key, -1 when none
    // First row of the whole snapshot whose field equals the key (for lookups), -1 when none.
    int findFirst(int field, const QVariant& key) const;
    void touch() { ++m_changeCount; }
    void registerDetail(Dataset* d);
    void unregisterDetail(Dataset* d);
    void detachFromMaster();
    void indexAdd(int row);
    void indexRemove(int row);
    QString linkKeyOfRow(int row) const;
    QString linkKeyOfMaster() const;

    Connection& m_connection;
    QString m_table;
    QStringList m_queryColumns;  // set for query objects
    std::vector<FieldDef> m_fields;
    QHash<QString, int> m_fieldByName;  // lower-case name -> index
    int m_keyField = -1;

    std::vector<std::unique_ptr<Column>> m_columns;  // one per field (lookups hold nothing)
    std::vector<char> m_alive;
    std::vector<int> m_view;
    int m_current = -1;
    bool m_eof = true;
    bool m_bof = true;

    State m_state = State::Inactive;
    bool m_modified = false;
    int m_newRow = -1;               // physical row of an unposted new row
    std::vector<QVariant> m_buffer;  // the current row's values while editing
    int m_calcContext = -1;          // row whose calculated fields are being computed

    QString m_filterText;
    bool m_filtered = false;
    std::unique_ptr<Filter> m_filter;
    QString m_sortText;

    DataSource* m_masterSource = nullptr;
    QString m_masterFields;
    QString m_indexFieldNames;
    Dataset* m_activeMaster = nullptr;  // master in force since open
    std::vector<int> m_linkFields;      // index fields of this dataset
    std::vector<int> m_masterLinkFields;
    QString m_linkKey;
    QHash<QString, std::vector<int>> m_masterIndex;  // link key -> rows, in table order
    std::vector<Dataset*> m_details;

    std::function<void(Dataset&)> m_calcFields;
    quint64 m_generation = 0;
    quint64 m_changeCount = 0;  // bumps on every change of the snapshot, for lookup caches
    // Lookup caches kept by a dataset that others look up in: per field, key -> first row.
    mutable QHash<int, QHash<qint64, int>> m_findCache;
    mutable quint64 m_findCacheStamp = ~quint64(0);
    int m_linkMasterRow = -1;  // master's physical row when the link key was taken
    bool m_linkSet = false;

    sqlite3_stmt* m_insertStmt = nullptr;
    // One UPDATE per set of changed columns (bit i: the i-th field), prepared on first use.
    QHash<quint64, sqlite3_stmt*> m_updateStmts;
    sqlite3_stmt* m_deleteStmt = nullptr;
    sqlite3_stmt* m_selectByKeyStmt = nullptr;  // a detail's rows of one master key
    bool m_lookupSource = false;                // another dataset declared a lookup over this one
};

}  // namespace platform::db
