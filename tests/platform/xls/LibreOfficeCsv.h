#pragma once
// A second, independent reader of our .xls files: LibreOffice converts them to CSV. Each conversion
// takes seconds, so tests send only a few workbooks through it.
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStringList>
#include <QUrl>

namespace libreoffice_csv {

// Converts `xls` to UTF-8 CSV with a LibreOffice profile of its own and returns the CSV's lines, each
// split into fields. soffice exits with 0 even when it could not read the file, so a missing CSV is the
// failure signal; it comes back as an empty list.
inline QList<QStringList> convertToCsv(const QString& xls, const QString& workDir) {
    const QString outDir = workDir + QStringLiteral("/csv");
    QProcess soffice;
    soffice.start(QStringLiteral("soffice"),
                  {QStringLiteral("-env:UserInstallation=") +
                       QUrl::fromLocalFile(workDir + QStringLiteral("/lo-profile")).toString(),
                   QStringLiteral("--headless"), QStringLiteral("--convert-to"),
                   QStringLiteral("csv:Text - txt - csv (StarCalc):44,34,76,1"), QStringLiteral("--outdir"),
                   outDir, xls});
    if (!soffice.waitForFinished(240000)) return {};

    QFile csv(outDir + u'/' + QFileInfo(xls).completeBaseName() + QStringLiteral(".csv"));
    if (!csv.open(QIODevice::ReadOnly)) return {};
    QList<QStringList> lines;
    for (const QByteArray& raw : csv.readAll().split('\n')) {
        if (raw.isEmpty()) continue;
        // Fields are separated by commas; quoted fields may hold commas and doubled quotes.
        const QString line = QString::fromUtf8(raw);
        QStringList fields{QString()};
        bool quoted = false;
        for (qsizetype i = 0; i < line.size(); ++i) {
            const QChar c = line.at(i);
            if (c == u'"' && quoted && i + 1 < line.size() && line.at(i + 1) == u'"')
                fields.last() += line.at(++i);
            else if (c == u'"')
                quoted = !quoted;
            else if (c == u',' && !quoted)
                fields << QString();
            else
                fields.last() += c;
        }
        lines << fields;
    }
    return lines;
}

}  // namespace libreoffice_csv
