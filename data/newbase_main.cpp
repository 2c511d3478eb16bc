// velmora-newbase: makes a working folder's base.mdb with the starter reference data in one step.
#include <QApplication>
#include <QTextStream>
#include <memory>

#include "data/AskNewBase.h"
#include "data/NewBase.h"
#include "platform/Errors.h"
#include "translations/Catalogue.h"

namespace {

// The exit codes listed here must match the values main returns.
constexpr auto kUsage =
    "Usage: velmora-newbase [--empty] [--ask] [FILE]\n"
    "Creates FILE (default: base.mdb in the current folder) with Velmora's tables and the starter\n"
    "reference data. The file appears whole or not at all, and an existing file is never touched.\n"
    "\n"
    "  --empty     the tables without data\n"
    "  --ask       ask first, in a window (Yes/No); the launcher velmora uses it\n"
    "  -h, --help  this text\n"
    "\n"
    "Exit status: 0 created, 1 not created (the reason is printed), 2 wrong arguments,\n"
    "3 the answer to --ask was No.\n";

struct Options {
    bool help = false;
    bool empty = false;
    bool ask = false;
    QString path = QStringLiteral("base.mdb");
    QString error;  // wrong arguments
};

// "--" ends the options, after which any text, "-h" included, is FILE; a lone "-" is taken as FILE
// too. The first error stops the loop, so ["--empty", "a", "b"] gives "more than one FILE: 'b'".
Options parse(const QStringList& args) {
    Options o;
    bool haveFile = false;
    bool optionsEnd = false;
    for (const QString& a : args) {
        if (!optionsEnd && a == QLatin1String("--")) {
            optionsEnd = true;
        } else if (!optionsEnd && (a == QLatin1String("-h") || a == QLatin1String("--help"))) {
            o.help = true;
        } else if (!optionsEnd && a == QLatin1String("--empty")) {
            o.empty = true;
        } else if (!optionsEnd && a == QLatin1String("--ask")) {
            o.ask = true;
        } else if (!optionsEnd && a.startsWith(QLatin1Char('-')) && a != QLatin1String("-")) {
            o.error = QCoreApplication::translate("velmora-newbase", "unknown option '%1'").arg(a);
        } else if (haveFile) {
            o.error = QCoreApplication::translate("velmora-newbase", "more than one FILE: '%1'").arg(a);
        } else {
            o.path = a;
            haveFile = true;
        }
        if (!o.error.isEmpty()) break;
    }
    return o;
}

// Only --ask needs a window system: the build runs the tool without one.
bool wantsWindow(const QStringList& args) {
    for (const QString& a : args) {
        // Stops at "--" like parse, so in "-- --ask" the "--ask" is a file name and no window is
        // needed.
        if (a == QLatin1String("--")) break;
        if (a == QLatin1String("--ask")) return true;
    }
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    QStringList args;
    for (int i = 1; i < argc; ++i) args << QString::fromLocal8Bit(argv[i]);
    // The application object is chosen before parsing because QApplication has to exist before
    // askAndCreate shows a box.
    const std::unique_ptr<QCoreApplication> app = wantsWindow(args)
                                                      ? std::make_unique<QApplication>(argc, argv)
                                                      : std::make_unique<QCoreApplication>(argc, argv);
    translations::installCatalogue();
    const Options o = parse(args);
    QTextStream err(stderr);
    // Errors are checked before help, so "--help --bogus" exits with 2 and prints no usage.
    if (!o.error.isEmpty()) {
        err << "velmora-newbase: " << o.error << "\n"
            << QCoreApplication::translate("velmora-newbase", "Try 'velmora-newbase --help'.") << "\n";
        return 2;
    }
    if (o.help) {
        QTextStream(stdout) << kUsage;
        return 0;
    }
    if (o.ask) {
        // Starter data unless --empty; Created gives 0, Declined 3 and Failed 1.
        const data::AskResult result = data::askAndCreate(o.path, !o.empty);
        return result == data::AskResult::Created ? 0 : result == data::AskResult::Declined ? 3 : 1;
    }
    try {
        // Without --ask nothing is asked; an existing file is refused by createBase and exits with
        // 1.
        data::createBase(o.path, !o.empty);
    } catch (const platform::Error& e) {
        err << "velmora-newbase: " << e.message() << "\n";
        return 1;
    }
    // Prints the path as it was given, not made absolute.
    QTextStream(stdout) << QCoreApplication::translate("velmora-newbase", "Created %1").arg(o.path) << "\n";
    return 0;
}
