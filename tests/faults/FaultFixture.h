#pragma once
// Shared by the fault tests: the program started in a test's working folder, what the nine tables
// hold, and file permissions that apply even when the tests run as root. The clicks and typing of
// a person come from the reference tests' helpers (ref_test).
#include <sys/stat.h>
#include <unistd.h>
#include <QDir>
#include <QFile>
#include <QtTest>

#include "schema/Tables.h"
#include "tests/references/ReferenceFixture.h"

namespace fault_test {

using Answers = testing_support::Answers;
using testing_support::TestDir;

// Every row of the nine tables in key order: comparing two of these shows any change at all.
inline QString contents(const TestDir& dir) {
    QStringList out;
    for (const auto& t : schema::Tables::requiredSchema())
        out << QStringLiteral("[%1]").arg(t.table)
            << dir.dump(QStringLiteral("SELECT * FROM \"%1\" ORDER BY 1").arg(t.table));
    return out.join(QLatin1Char('\n'));
}

// The program started in the current working folder, as a person starts it, in a comma locale.
// Unlike ref_test::Started it leaves the folder to the test, which may take rights away first.
struct Running {
    explicit Running(const editions::Edition& edition = editions::Edition::v1_0()) {
        testing_support::useCommaLocale();
        program = std::make_unique<shell::Program>(edition);
        program->start();
    }
    ~Running() {
        for (QWidget* w : QApplication::topLevelWidgets()) w->hide();
        program.reset();
    }
    session::Session& session() { return program->session(); }
    schema::Tables& tables() { return program->tables(); }
    bool allOpen() {
        for (auto* d : tables().all())
            if (!d->isOpen()) return false;
        return true;
    }
    std::unique_ptr<shell::Program> program;
};

inline QByteArray bytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
}

// The names in a folder, hidden ones too.
inline QStringList listing(const QString& folder) {
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

inline void writeFile(const QString& path, const QByteArray& data) {
    QFile f(path);
    QVERIFY2(f.open(QIODevice::WriteOnly | QIODevice::Truncate), qPrintable(path));
    QCOMPARE(f.write(data), data.size());
}

inline void makeReadOnly(const QString& path) {
    QVERIFY(::chmod(QFile::encodeName(path).constData(), 0444) == 0);
}

// Root may write to any file whatever its permissions: while this object lives the process runs
// as an unprivileged user, so that read-only files are read-only. Create it before anything opens
// the files, and the folder stays writable for that user.
class Unprivileged {
  public:
    explicit Unprivileged(const QString& folder) : m_wasRoot(::geteuid() == 0) {
        if (!m_wasRoot) return;
        ::chmod(QFile::encodeName(folder).constData(), 0777);
        if (::setresgid(65534, 65534, 0) == 0) ::setresuid(65534, 65534, 0);
    }
    ~Unprivileged() {
        if (m_wasRoot && (::setresuid(0, 0, 0) != 0 || ::setresgid(0, 0, 0) != 0))
            qFatal("cannot become root again");
    }
    // False when the switch failed: permissions would not apply.
    bool effective() const { return ::geteuid() != 0; }
    Unprivileged(const Unprivileged&) = delete;
    Unprivileged& operator=(const Unprivileged&) = delete;

  private:
    bool m_wasRoot;
};

}  // namespace fault_test
