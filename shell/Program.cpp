#include "shell/Program.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QFont>
#include <QIcon>
#include <QRegularExpression>

#include "calculator/Unit4.h"
#include "calculator/Unit5.h"
#include "calculator/Unit7.h"
#include "calculator/Unit8.h"
#include "platform/Errors.h"
#include "platform/ui/Application.h"
#include "platform/ui/WindowGeometry.h"
#include "references/U_converter.h"
#include "references/Unit2.h"
#include "references/Unit3.h"
#include "references/Unit6.h"
#include "shell/LayoutFile.h"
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

// The layout file's values for the three work windows, and the layout read back from them.
class Program::Layout final : public session::WindowLayout, private LayoutTarget {
  public:
    Layout(TForm2& fertilizers, TForm3& elements, TForm4& calculator)
        : m_fertilizers(fertilizers), m_elements(elements), m_calculator(calculator) {}

    void readAndApply() override { shell::readAndApplyLayout(kLayoutFileName, *this); }

    void write() override {
        shell::Layout l;
        QWidget* windows[] = {&m_elements, &m_fertilizers, &m_calculator};
        for (int i = 0; i < 3; ++i) {
            l.maximized[size_t(i)] = windows[i]->isMaximized();
            l.height[size_t(i)] = platform::ui::outerHeight(windows[i]);
            l.width[size_t(i)] = platform::ui::outerWidth(windows[i]);
        }
        l.splitter[0] = m_fertilizers.splitterPosition();
        for (int i = 1; i <= 5; ++i) l.splitter[size_t(i)] = m_calculator.splitterPosition(i);
        shell::writeLayout(kLayoutFileName, l);
    }

  private:
    QWidget* window(WorkWindow w) const {
        switch (w) {
            case WorkWindow::Elements:
                return &m_elements;
            case WorkWindow::Fertilizers:
                return &m_fertilizers;
            case WorkWindow::Calculator:
                return &m_calculator;
        }
        return nullptr;
    }
    void maximize(WorkWindow w) override {
        QWidget* win = window(w);
        win->setWindowState(win->windowState() | Qt::WindowMaximized);
    }
    void setOuterHeight(WorkWindow w, int h) override { platform::ui::setOuterHeight(window(w), h); }
    void setOuterWidth(WorkWindow w, int v) override { platform::ui::setOuterWidth(window(w), v); }
    void setSplitterPosition(SplitterSlot s, int pos) override {
        if (s == SplitterSlot::Fertilizers1)
            m_fertilizers.setSplitterPosition(pos);
        else
            m_calculator.setSplitterPosition(int(s), pos);  // RzSplitter1 .. RzSplitter5
    }

    TForm2& m_fertilizers;
    TForm3& m_elements;
    TForm4& m_calculator;
};

Program::Program(const editions::Edition& edition)
    : m_tables(std::make_unique<schema::Tables>()),
      m_session(std::make_unique<session::Session>(edition, *m_tables)) {
    // The main window's connection would fail on it too; this says how to make the file.
    requireDatabaseFile(m_tables->ADOConnection1);
    session::Session& s = *m_session;
    m_form1 = std::make_unique<TForm1>(s);
    m_form2 = std::make_unique<TForm2>(s);
    m_form3 = std::make_unique<TForm3>(s);
    m_form4 = std::make_unique<TForm4>(s);
    m_form5 = std::make_unique<TForm5>(s);
    m_form6 = std::make_unique<TForm6>(s);
    if (edition.converter) m_converter = std::make_unique<TF_Converter>();
    if (edition.doseSolver) m_form7 = std::make_unique<TForm7>(s);
    if (edition.stockSolutions) m_form8 = std::make_unique<TForm8>(s);
    m_layout = std::make_unique<Layout>(*m_form2, *m_form3, *m_form4);
    s.setWindowLayout(m_layout.get());
    wire();
}

Program::~Program() {
    m_session->setWindowLayout(nullptr);
    // Windows go before the tables they show.
    m_form8.reset();
    m_form7.reset();
    m_converter.reset();
    m_form6.reset();
    m_form5.reset();
    m_form4.reset();
    m_form3.reset();
    m_form2.reset();
    m_form1.reset();
}

void Program::wire() {
    using platform::ui::showOrRaise;
    QObject::connect(m_form1.get(), &TForm1::fertilizersRequested, m_form2.get(),
                     [w = m_form2.get()] { showOrRaise(w); });
    QObject::connect(m_form1.get(), &TForm1::calculatorRequested, m_form4.get(),
                     [w = m_form4.get()] { showOrRaise(w); });
    QObject::connect(m_form1.get(), &TForm1::elementsRequested, m_form3.get(),
                     [w = m_form3.get()] { showOrRaise(w); });
    QObject::connect(m_form2.get(), &TForm2::fertilizerCountChanged, m_form4.get(),
                     &TForm4::setFertilizerCount);
    if (m_converter)
        QObject::connect(m_form2.get(), &TForm2::converterRequested, m_converter.get(),
                         [w = m_converter.get()] { showOrRaise(w); });
    QObject::connect(m_form3.get(), &TForm3::coefficientsRequested, m_form6.get(),
                     [w = m_form6.get()] { showOrRaise(w); });
    QObject::connect(m_form4.get(), &TForm4::nameDialogRequested, m_form5.get(), &TForm5::open);
    QObject::connect(m_form4.get(), &TForm4::renameRequested, m_form5.get(), &TForm5::openToRename);
    if (m_form7) QObject::connect(m_form4.get(), &TForm4::doseSolverRequested, m_form7.get(), &TForm7::open);
    if (m_form8)
        QObject::connect(m_form4.get(), &TForm4::stockSolutionsRequested, m_form8.get(), &TForm8::open);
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
