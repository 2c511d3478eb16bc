// velmora-shots: renders every window of every edition to PNG files, offscreen, on the starter
// database, so anyone can look at what a person would see.
#include <QDir>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>
#include <cstdio>

#include "calculator/Unit4.h"
#include "calculator/Unit5.h"
#include "calculator/Unit7.h"
#include "calculator/Unit8.h"
#include "data/NewBase.h"
#include "editions/Edition.h"
#include "platform/ui/Application.h"
#include "references/U_converter.h"
#include "references/Unit2.h"
#include "references/Unit3.h"
#include "references/Unit6.h"
#include "shell/Program.h"
#include "shell/Unit1.h"

namespace {

void shoot(QWidget* w, const QString& path) {
    if (!w) return;
    w->show();
    for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
    if (!w->grab().save(path)) std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
    std::printf("%s\n", qPrintable(path));
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    platform::ui::Application app(argc, argv);
    shell::setUpApplication();
    QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
    const QString out =
        QDir(argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("shots")).absolutePath();
    QDir().mkpath(out);
    // Answer every box so nothing waits for a click.
    platform::ui::Application::setAnswerer(
        [](const QString& text, const QString&, QMessageBox::StandardButtons) {
            std::fprintf(stderr, "message: %s\n", qPrintable(text));
            return QMessageBox::Ok;
        });

    const editions::Edition* all[] = {&editions::Edition::v2_0(), &editions::Edition::v1_0(),
                                      &editions::Edition::v0_9(), &editions::Edition::v0_8(),
                                      &editions::Edition::v0_7()};
    for (const editions::Edition* e : all) {
        QTemporaryDir work;
        QDir::setCurrent(work.path());
        data::createBase(QStringLiteral("base.mdb"), true);
        shell::Program program(*e);
        program.start();
        QCoreApplication::processEvents();
        shell::Program& s = program;
        // The calculator with a calculation done on the first crop, as a person would see it.
        s.form4()->show();
        s.form4()->findChild<QPushButton*>(QStringLiteral("Button4"))->click();
        const QString prefix = out + QStringLiteral("/") + e->version + QStringLiteral("-");
        shoot(s.form1(), prefix + QStringLiteral("Form1-main.png"));
        shoot(s.form2(), prefix + QStringLiteral("Form2-fertilizers.png"));
        shoot(s.form3(), prefix + QStringLiteral("Form3-elements.png"));
        shoot(s.form4(), prefix + QStringLiteral("Form4-calculator.png"));
        shoot(s.form5(), prefix + QStringLiteral("Form5-name.png"));
        shoot(s.form6(), prefix + QStringLiteral("Form6-coefficients.png"));
        if (s.converter()) shoot(s.converter(), prefix + QStringLiteral("F_Converter.png"));
        if (TForm7* solver = s.form7()) {
            // The dose solver with the doses it finds for the first crop's vegetative targets.
            solver->show();
            solver->findChild<QPushButton*>(QStringLiteral("Button1"))->click();
            shoot(solver, prefix + QStringLiteral("Form7-solver.png"));
        }
        // The stock solutions of the starter working solution, with its EC.
        if (TForm8* stock = s.form8()) shoot(stock, prefix + QStringLiteral("Form8-stock.png"));
        for (QWidget* w : QApplication::topLevelWidgets()) w->hide();
        QDir::setCurrent(QDir::tempPath());
    }
    return 0;
}
