#pragma once
// The one database connection. The data source is taken from an ADO-style connection string
// ("...;Data Source=base.mdb;...") and resolved against the working directory. Connecting never
// creates the file, and it checks that every table and column the program declares is there, so a
// wrong or damaged file is reported by name before anything is read or written.
#include <QHash>
#include <QObject>
#include <QString>
#include <QStringList>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace platform::db {

class Dataset;

// What the program expects of the file: table name and its columns (matched without regard to case).
struct TableSpec {
    QString table;
    QStringList columns;
};

// The tables and columns that `datasets` read: the data fields of each, every table once (names
// matched without regard to case), in the order first met.
std::vector<TableSpec> tablesRead(const std::vector<Dataset*>& datasets);

class Connection : public QObject {
    Q_OBJECT
  public:
    explicit Connection(QObject* parent = nullptr);
    ~Connection() override;

    void setConnectionString(const QString& text);
    QString connectionString() const { return m_connectionString; }
    // The "Data Source" of the connection string.
    QString dataSource() const;

    void setRequiredSchema(std::vector<TableSpec> tables) { m_required = std::move(tables); }
    const std::vector<TableSpec>& requiredSchema() const { return m_required; }

    // Connecting opens the file (never creates it) and checks the schema; disconnecting closes
    // every dataset over this connection first.
    void setConnected(bool on);
    bool connected() const { return m_db != nullptr; }
    void open() { setConnected(true); }
    void close() { setConnected(false); }

    sqlite3* handle() const;

    // Transactions. Nested calls are counted; only the outermost begin/commit reach the database.
    void beginTransaction();
    void commit();
    void rollback();
    bool inTransaction() const { return m_transactionDepth > 0; }

    // Runs one statement without rows (used for PRAGMAs and by tests).
    void execute(const QString& sql);

    // Raises DatabaseError with `what` and the reason of the last failure, in the user's words.
    [[noreturn]] void fail(const QString& what) const;
    QString failureReason() const;
    static QString reasonFor(int sqliteCode, const QString& file);
    // The file could only be opened for reading (it, or its folder, is read-only): every write fails.
    bool readOnly() const;

    void registerDataset(Dataset* ds);
    void unregisterDataset(Dataset* ds);

  Q_SIGNALS:
    void connectedChanged(bool connected);

  private:
    void checkSchema();

    QString m_connectionString;
    std::vector<TableSpec> m_required;
    sqlite3* m_db = nullptr;
    int m_transactionDepth = 0;
    // An inner scope rolled the whole transaction back: the outer ones' commits must not pass
    // for success.
    bool m_rolledBack = false;
    std::vector<Dataset*> m_datasets;
};

// Commits on commit(); rolls back when it goes out of scope uncommitted (an exception passed).
class Transaction {
  public:
    explicit Transaction(Connection& c) : m_c(c) { m_c.beginTransaction(); }
    ~Transaction() {
        if (!m_done) {
            try {
                m_c.rollback();
            } catch (...) {
            }
        }
    }
    void commit() {
        m_c.commit();
        m_done = true;
    }
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

  private:
    Connection& m_c;
    bool m_done = false;
};

}  // namespace platform::db
