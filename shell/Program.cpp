#include "shell/Program.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QFont>
#include <QIcon>
#include <QRegularExpression>

#include "calculator/Unit4.h"
#include "calculator/Unit5.h"
#include "platform/Errors.h"
#include "platform/ui/Application.h"
#include "references/U_converter.h"
#include "references/Unit2.h"
#include "references/Unit3.h"
#include "references/Unit6.h"
#include "shell/Unit1.h"
#include "translations/Catalogue.h"

namespace shell {
namespace {

// A folder name as one shell word, so the line in the message can be pasted as it is.
QString shellWord(const QString& text) {
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9_./+,:@%=-]+$"));
    if (plain.match(text).hasMatch()) return text;
    QString quoted = text;
    quoted.replace(QLatin1Char('\''), QStringLiteral("'\\''"));
    return QLatin1Char('\'') + quoted + QLatin1Char('\'');
}

}  // namespace

void requireDatabaseFile(const platform::db::Connection& connection) {
    const QString source = connection.dataSource();
    if (source.isEmpty()) return;  // the connection itself reports that
    const QFileInfo file(QDir::current().absoluteFilePath(source));
    if (file.exists()) return;
    const QString folder = QDir::toNativeSeparators(file.absolutePath());
    throw platform::DatabaseError(
        QCoreApplication::translate(
            "shell::Program",
            "The database file %1 was not found in the folder %2.\n\n"
            "Velmora works with the %1 of the folder it is started in and never creates "
            "it itself. Start it from the menu or with the command velmora (velmora "
            "--edition 0.9 and so on for the earlier editions): it works in your data "
            "folder ~/Velmora and offers to create base.mdb there with the starter "
            "reference data.\n\n"
            "To work in this folder instead, run this line in a terminal, then start "
            "Velmora again:\n\n"
            "cd %3 && velmora-newbase")
            .arg(file.fileName(), folder, shellWord(folder)));
}

Program::Program(const editions::Edition& edition)
    : m_tables(std::make_unique<schema::Tables>()), m_session(std::make_unique<Session>(edition, *m_tables)) {
    // The main window's connection would fail on it too; this says how to make the file.
    requireDatabaseFile(m_tables->ADOConnection1);
    Session& s = *m_session;
    m_form1 = std::make_unique<TForm1>(s);
    s.Form1 = m_form1.get();
    m_form2 = std::make_unique<TForm2>(s);
    s.Form2 = m_form2.get();
    m_form3 = std::make_unique<TForm3>(s);
    s.Form3 = m_form3.get();
    m_form4 = std::make_unique<TForm4>(s);
    s.Form4 = m_form4.get();
    m_form5 = std::make_unique<TForm5>(s);
    s.Form5 = m_form5.get();
    m_form6 = std::make_unique<TForm6>(s);
    s.Form6 = m_form6.get();
    if (edition.converter) {
        m_converter = std::make_unique<TF_Converter>(s);
        s.F_Converter = m_converter.get();
    }
}

Program::~Program() {
    // Windows go before the tables they show.
    m_converter.reset();
    m_form6.reset();
    m_form5.reset();
    m_form4.reset();
    m_form3.reset();
    m_form2.reset();
    m_form1.reset();
}

void Program::start() { m_form1->show(); }

void setUpApplication() {
    auto* app = platform::ui::Application::instance();
    if (!app) return;
    app->setTitle(QStringLiteral("Velmora"));
    translations::installCatalogue();
    // Only the main window's close ends the program. Qt would otherwise end it when the last
    // "primary" window closes, and the main window, a tool window, does not count as one: closing
    // any work window would end the program.
    app->setQuitOnLastWindowClosed(false);
    // The icon the package installs into the icon theme; none when run from the build tree.
    app->setWindowIcon(QIcon::fromTheme(QStringLiteral("velmora")));
    // The column widths were drawn for a narrow 8-point sans; with a wider one (DejaVu Sans, the
    // usual default) results of 100 and more no longer fit. Liberation Sans has those metrics;
    // Arimo and Arial share them and Nimbus Sans (Helvetica's) is within a pixel. With none of
    // them Qt falls back to the system's sans.
    QFont font = app->font();
    font.setFamilies({QStringLiteral("Liberation Sans"), QStringLiteral("Arimo"), QStringLiteral("Arial"),
                      QStringLiteral("Nimbus Sans"), QStringLiteral("Helvetica")});
    font.setStyleHint(QFont::SansSerif);
    font.setPointSize(8);
    app->setFont(font);
}

std::unique_ptr<Program> createProgram(const editions::Edition& edition) {
    try {
        return std::make_unique<Program>(edition);
    } catch (...) {
        // Start-up failed (no database, a damaged one): say why.
        platform::ui::Application::showException(std::current_exception());
        return nullptr;
    }
}

int run(int argc, char** argv, const editions::Edition& edition) {
    platform::ui::Application app(argc, argv);
    setUpApplication();
    const std::unique_ptr<Program> program = createProgram(edition);
    if (!program) return 1;
    program->start();
    return app.exec();
}

}  // namespace shell
