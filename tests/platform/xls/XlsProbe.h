#pragma once
// Runs xls_probe.py, which reads a file with xlrd and walks its container and records strictly.
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStringList>
#include <QTest>

namespace xls_probe {

// The probe's report; a probe that cannot run reports that as a problem.
inline QJsonObject probe(const QString& path, const QStringList& options = {}) {
    QProcess python;
    python.start(QStringLiteral("/usr/bin/python3"), QStringList{QStringLiteral(XLS_PROBE), path} + options);
    const bool finished = python.waitForFinished(120000);
    const QJsonObject result = QJsonDocument::fromJson(python.readAllStandardOutput()).object();
    if (!finished || python.exitCode() != 0 || result.isEmpty())
        return {{QStringLiteral("problems"), QJsonArray{QStringLiteral("probe failed: ") +
                                                        QString::fromUtf8(python.readAllStandardError())}}};
    return result;
}

// Everything the strict walk found wrong, and anything xlrd logged while reading.
inline QString problemsOf(const QJsonObject& report) {
    QStringList all;
    for (const QJsonValue& p : report.value(QStringLiteral("problems")).toArray()) all << p.toString();
    const QString log = report.value(QStringLiteral("xlrdLog")).toString();
    if (!log.isEmpty()) all << QStringLiteral("xlrd says: ") + log;
    return all.join(u'\n');
}

}  // namespace xls_probe

#define VERIFY_CLEAN(report)                                     \
    do {                                                         \
        const QString problems_ = xls_probe::problemsOf(report); \
        QVERIFY2(problems_.isEmpty(), qPrintable(problems_));    \
    } while (false)
