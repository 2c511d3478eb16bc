// velmora-newbase: makes a working folder's base.mdb with the starter reference data in one step.
#include <QCoreApplication>
#include <QTextStream>

#include "data/NewBase.h"
#include "platform/Errors.h"

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    QTextStream err(stderr);
    bool empty = args.contains(QStringLiteral("--empty"));
    QStringList rest = args.mid(1);
    rest.removeAll(QStringLiteral("--empty"));
    if (rest.size() > 1 || rest.contains(QStringLiteral("--help"))) {
        err << "Usage: velmora-newbase [--empty] [FILE]\n"
               "Creates FILE (default: base.mdb in the current folder) with Velmora's tables and,\n"
               "unless --empty is given, the starter reference data. An existing file is never touched.\n";
        return 2;
    }
    const QString path = rest.isEmpty() ? QStringLiteral("base.mdb") : rest.first();
    try {
        data::createBase(path, !empty);
    } catch (const platform::Error& e) {
        err << e.message() << "\n";
        return 1;
    }
    QTextStream(stdout) << "Created " << path << "\n";
    return 0;
}
