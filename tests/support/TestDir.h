#pragma once
// A temporary working folder with its own base.mdb, made current for the lifetime of the object,
// so every test runs where the program would: base.mdb and size.ini in the working directory.
#include <QDir>
#include <QString>
#include <QTemporaryDir>
#include <QVariant>

namespace testing_support {

class TestDir {
  public:
    enum class Base { None, Empty, Starter };
    explicit TestDir(Base base = Base::Empty, const QString& extraSql = {});
    ~TestDir();
    TestDir(const TestDir&) = delete;
    TestDir& operator=(const TestDir&) = delete;

    QString path() const { return m_dir.path(); }
    QString file(const QString& name) const { return m_dir.filePath(name); }
    QString basePath() const { return file(QStringLiteral("base.mdb")); }

    // Runs SQL on base.mdb through a connection of its own.
    void exec(const QString& sql) const;
    // The first column of the first row of a query, or an invalid QVariant when there is none.
    QVariant scalar(const QString& sql) const;
    // All rows of a query, each row's columns joined by '|' (NULL as "NULL"), rows joined by '\n'.
    QString dump(const QString& sql) const;

  private:
    QTemporaryDir m_dir;
    QString m_oldCwd;
};

// Pins the number locale for a test: comma (Russian) or dot.
void useCommaLocale();
void useDotLocale();

}  // namespace testing_support
