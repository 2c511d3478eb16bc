/*
 * Reads and writes the layout file as Latin-1 lines. Writing replaces the whole file with CR LF
 * lines. Reading creates the defaults when the file cannot be opened, takes fifteen lines and
 * hands them to a LayoutTarget in file order: the maximized flags, then a height and width pair
 * per window, then the splitter positions. File failures become platform::IoError carrying the
 * system's reason, and a value that is not an integer becomes platform::ConversionError.
 */
#include "shell/LayoutFile.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

#include "platform/Errors.h"
#include "platform/text/SystemError.h"

namespace shell {
namespace {

// Lines longer than this are no numbers anyway; the rest of such a line is skipped unread, so a
// huge or binary file costs nothing.
constexpr qint64 kLineCap = 64;

// `what` holds %1 for the file and %2 for the reason.
[[noreturn]] void ioFail(const QFile& f, const QString& what) {
    // The file name fills %1 and the system's text for the device error fills %2.
    throw platform::IoError(what.arg(f.fileName(), platform::text::systemErrorText(f.errorString())));
}

QString cannotWrite() { return QCoreApplication::translate("shell::LayoutFile", "Cannot write %1: %2."); }

void writeLines(const QString& path, const QStringList& lines) {
    QFile f(path);
    // A folder path is refused before opening, so it is reported as a write failure. Truncate
    // empties an existing file before the new lines go in.
    if (QFileInfo(path).isDir() || !f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        ioFail(f, cannotWrite());
    QByteArray data;
    for (const QString& l : lines) data += l.toLatin1() + "\r\n";
    // A short write or a failed flush counts as a failure, so an incomplete file is always
    // reported.
    if (f.write(data) != data.size() || !f.flush()) ioFail(f, cannotWrite());
    f.close();
}

// Reads one line up to LF (a CR before it dropped); an empty text at the end of the file.
QString readLine(QFile& f) {
    QByteArray line;
    char c;
    bool capped = false;
    // Only the first kLineCap bytes are kept; the rest of the line is read and dropped. Example: a
    // 70-byte line keeps 64 bytes, discards 6 and sets capped. At end of file the loop stops with
    // whatever was read, so a missing line comes back empty.
    while (f.getChar(&c)) {
        if (c == '\n') break;
        if (line.size() < kLineCap)
            line += c;
        else
            capped = true;
    }
    if (f.error() != QFileDevice::NoError)
        ioFail(f, QCoreApplication::translate("shell::LayoutFile", "Cannot read %1: %2."));
    if (!capped && line.endsWith('\r')) line.chop(1);
    return QString::fromLatin1(line);
}

int toInteger(const QString& text) {
    bool ok = false;
    // Base 10 only. An empty line, text or a value beyond int's range sets ok to false and throws.
    const int v = text.toInt(&ok, 10);
    if (!ok) throw platform::ConversionError(QStringLiteral("'%1' is not a valid integer value").arg(text));
    return v;
}

}  // namespace

QStringList defaultLayoutLines() {
    return {QStringLiteral("0"),   QStringLiteral("0"),   QStringLiteral("0"),   QStringLiteral("630"),
            QStringLiteral("465"), QStringLiteral("603"), QStringLiteral("627"), QStringLiteral("738"),
            QStringLiteral("936"), QStringLiteral("230"), QStringLiteral("577"), QStringLiteral("355"),
            QStringLiteral("258"), QStringLiteral("307"), QStringLiteral("416")};
}

QStringList layoutLines(const Layout& l) {
    QStringList out;
    // Fifteen lines in all: 3 flags written as 1 or 0, then 3 height and width pairs in WorkWindow
    // order, then 6 splitter positions.
    for (bool m : l.maximized) out << (m ? QStringLiteral("1") : QStringLiteral("0"));
    for (int w = 0; w < 3; ++w)
        out << QString::number(l.height[size_t(w)]) << QString::number(l.width[size_t(w)]);
    for (int s : l.splitter) out << QString::number(s);
    return out;
}

void createDefaultLayout(const QString& path) { writeLines(path, defaultLayoutLines()); }

void writeLayout(const QString& path, const Layout& layout) { writeLines(path, layoutLines(layout)); }

void readAndApplyLayout(const QString& path, LayoutTarget& target) {
    QFile f(path);
    // A missing, unreadable or folder path is replaced by the defaults. If they cannot be written,
    // IoError leaves from there; otherwise the file is opened again.
    if (QFileInfo(path).isDir() || !f.open(QIODevice::ReadOnly)) {
        createDefaultLayout(path);
        if (!f.open(QIODevice::ReadOnly))
            ioFail(f, QCoreApplication::translate("shell::LayoutFile", "Cannot read %1: %2."));
    }
    QStringList lines;
    // Exactly fifteen lines are read, so any further lines are ignored.
    for (int i = 0; i < 15; ++i) lines << readLine(f);
    f.close();

    const WorkWindow windows[] = {WorkWindow::Elements, WorkWindow::Fertilizers, WorkWindow::Calculator};
    for (int i = 0; i < 3; ++i)
        if (lines[i] == QLatin1String("1")) target.maximize(windows[i]);
    for (int i = 0; i < 3; ++i) {
        target.setOuterHeight(windows[i], toInteger(lines[3 + 2 * i]));
        target.setOuterWidth(windows[i], toInteger(lines[4 + 2 * i]));
    }
    for (int s = 0; s < 6; ++s) target.setSplitterPosition(SplitterSlot(s), toInteger(lines[9 + s]));
}

}  // namespace shell
