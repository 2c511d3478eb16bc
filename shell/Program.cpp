#include "shell/Program.h"

#include <QFont>

#include "calculator/Unit4.h"
#include "calculator/Unit5.h"
#include "platform/ui/Application.h"
#include "references/U_converter.h"
#include "references/Unit2.h"
#include "references/Unit3.h"
#include "references/Unit6.h"
#include "shell/Unit1.h"

namespace shell {

Program::Program(const editions::Edition& edition)
    : m_tables(std::make_unique<schema::Tables>()), m_session(std::make_unique<Session>(edition, *m_tables)) {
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
    QFont font = app->font();
    font.setPointSize(8);
    app->setFont(font);
}

int run(int argc, char** argv, const editions::Edition& edition) {
    platform::ui::Application app(argc, argv);
    setUpApplication();
    std::unique_ptr<Program> program;
    try {
        program = std::make_unique<Program>(edition);
    } catch (...) {
        // Start-up failed (no database, a damaged one): say why and end.
        platform::ui::Application::showException(std::current_exception());
        return 1;
    }
    program->start();
    return app.exec();
}

}  // namespace shell
