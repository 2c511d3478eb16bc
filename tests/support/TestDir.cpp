/*
 * Makes a fresh temporary folder the current directory for one test and, unless Base::None is
 * given, creates base.mdb there, with or without starter data, plus any extra SQL. The destructor
 * restores the previous directory. exec, scalar and dump each open their own short-lived SQLite
 * connection to base.mdb, so they see what the program under test has written. Any SQL failure
 * ends the run with qFatal. The two locale helpers switch the default QLocale between a decimal
 * comma and a decimal dot.
 */
#include "tests/support/TestDir.h"

#include <sqlite3.h>
#include <QLocale>
#include <QtTest>

#include "data/NewBase.h"

namespace testing_support {
namespace {

// Opens read-write without the create flag, so a missing base.mdb is fatal rather than creating an
// empty file. The 5000 ms busy timeout waits out locks held by the program's connection.
struct Db {
    sqlite3* h = nullptr;
    explicit Db(const QString& path) {
        if (sqlite3_open_v2(QFile::encodeName(path).constData(), &h, SQLITE_OPEN_READWRITE, nullptr) !=
            SQLITE_OK)
            qFatal("cannot open %s", qPrintable(path));
        sqlite3_busy_timeout(h, 5000);
    }
    ~Db() { sqlite3_close(h); }
};

// NULL becomes the word NULL, so dump can tell it apart from empty text.
QString cellText(sqlite3_stmt* st, int i) {
    if (sqlite3_column_type(st, i) == SQLITE_NULL) return QStringLiteral("NULL");
    return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, i)));
}

}  // namespace

// The current directory is saved before switching, so the destructor can restore it. Extra SQL
// runs only when a base was created.
TestDir::TestDir(Base base, const QString& extraSql) {
    if (!m_dir.isValid()) qFatal("cannot create a temporary folder");
    m_oldCwd = QDir::currentPath();
    QDir::setCurrent(m_dir.path());
    if (base != Base::None) {
        data::createBase(basePath(), base == Base::Starter);
        if (!extraSql.isEmpty()) exec(extraSql);
    }
}

TestDir::~TestDir() { QDir::setCurrent(m_oldCwd); }

void TestDir::exec(const QString& sql) const {
    Db db(basePath());
    char* err = nullptr;
    if (sqlite3_exec(db.h, sql.toUtf8().constData(), nullptr, nullptr, &err) != SQLITE_OK) {
        const QString msg = QString::fromUtf8(err);
        sqlite3_free(err);
        qFatal("fixture SQL failed: %s", qPrintable(msg));
    }
}

// Reads only the first column of the first row. No row, or NULL, gives an invalid QVariant, and
// text or blobs go through cellText.
QVariant TestDir::scalar(const QString& sql) const {
    Db db(basePath());
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db.h, sql.toUtf8().constData(), -1, &st, nullptr) != SQLITE_OK)
        qFatal("bad query: %s", sqlite3_errmsg(db.h));
    QVariant result;
    if (sqlite3_step(st) == SQLITE_ROW) {
        switch (sqlite3_column_type(st, 0)) {
            case SQLITE_INTEGER:
                result = qlonglong(sqlite3_column_int64(st, 0));
                break;
            case SQLITE_FLOAT:
                result = sqlite3_column_double(st, 0);
                break;
            case SQLITE_NULL:
                result = QVariant();
                break;
            default:
                result = cellText(st, 0);
        }
    }
    sqlite3_finalize(st);
    return result;
}

// Columns are joined with '|' and rows with newlines: rows (1, NULL) and (2, 'a') give
// "1|NULL\n2|a".
QString TestDir::dump(const QString& sql) const {
    Db db(basePath());
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db.h, sql.toUtf8().constData(), -1, &st, nullptr) != SQLITE_OK)
        qFatal("bad query: %s", sqlite3_errmsg(db.h));
    QStringList rows;
    while (sqlite3_step(st) == SQLITE_ROW) {
        QStringList cols;
        for (int i = 0; i < sqlite3_column_count(st); ++i) cols << cellText(st, i);
        rows << cols.join(QLatin1Char('|'));
    }
    sqlite3_finalize(st);
    return rows.join(QLatin1Char('\n'));
}

void useCommaLocale() { QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia)); }
void useDotLocale() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }

}  // namespace testing_support
