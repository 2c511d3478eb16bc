/*
 * Turns a stock plan into a one-page printed recipe. recipeHtml builds a single HTML string in a
 * fixed order: the header with crop, solution and strength; the grams for the calculator's litres;
 * tank A and then tank B with grams per tank; the element results beside the targets; then the EC
 * line and the date. printRecipe lays that HTML out in a QTextDocument measured in the printer's
 * pixels, shrinks it until it fits one page and paints it. writeRecipePdf points a high-resolution
 * printer at a PDF file, applies the standard page and prints through the same path.
 */
#include "calculator/Recipe.h"

#include <QAbstractTextDocumentLayout>
#include <QGuiApplication>
#include <QPageLayout>
#include <QPainter>
#include <QPrinter>
#include <QTextDocument>
#include <algorithm>

#include "calculator/Rounding.h"
#include "platform/Errors.h"
#include "platform/text/NumberText.h"

namespace calc {

using platform::text::formatGeneral;

namespace {

// Every name that comes from the data goes through this: crop, solution, fertilizer and element
// symbols. A "<" or "&" in a name then shows as text instead of breaking the table markup.
QString esc(const QString& text) { return text.toHtmlEscaped(); }

// The text goes in unescaped, so callers escape names first and can still pass markup such as <b>
// or a <br>. Numbers are right-aligned so their digits line up down a column.
QString cell(const QString& text, bool number = false) {
    return number ? QStringLiteral("<td align=\"right\">") + text + QStringLiteral("</td>")
                  : QStringLiteral("<td>") + text + QStringLiteral("</td>");
}

// Escapes the captions itself, so callers pass plain text, including the formatted litres.
QString headerRow(const QStringList& captions) {
    QString row = QStringLiteral("<tr>");
    for (const QString& c : captions)
        row += QStringLiteral("<th bgcolor=\"#e8e8e8\">") + esc(c) + QStringLiteral("</th>");
    return row + QStringLiteral("</tr>");
}

// Opens a full-width table with collapsed one-pixel borders. Each caller appends its own closing
// </table>.
QString tableStart() {
    return QStringLiteral(
        "<table border=\"1\" cellspacing=\"0\" cellpadding=\"3\" width=\"100%\" "
        "style=\"border-collapse: collapse; border-color: #808080\">");
}

QString conflictNote() { return QStringLiteral("Ca вместе с P/S: растворять отдельно"); }

}  // namespace

// printRecipe fits the recipe into whatever page rectangle the printer reports, so the A4 size and
// 15 mm margins set here decide the room it gets.
void setUpRecipePage(QPrinter& printer) {
    printer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                      QMarginsF(15, 15, 15, 15), QPageLayout::Millimeter));
    printer.setDocName(QStringLiteral("Рецепт"));
    printer.setCreator(QStringLiteral("Velmora"));
}

QString recipeHtml(const StockPlan& plan, const QDate& date) {
    // Built once so the header and both element-table captions show the same strength text.
    const QString percent = QString::number(plan.strength) + QStringLiteral(" %");
    QString h;
    h += QStringLiteral("<h2>Рецепт питательного раствора</h2>");
    h += QStringLiteral("<p>Культура: <b>") + esc(plan.crop) + QStringLiteral("</b><br>");
    h += QStringLiteral("Раствор: ") +
         (plan.source == StockSource::Working
              ? QStringLiteral("рабочий раствор")
              : QStringLiteral("готовый раствор «") + esc(plan.solution) + QStringLiteral("»")) +
         QStringLiteral("<br>");
    h += QStringLiteral("Фаза и сила: цели фаз «Вега» и «Цвет» при силе раствора ") + percent +
         QStringLiteral("</p>");

    // Formatted once so the heading and the third column caption name the same litres.
    const QString litres = formatGeneral(plan.litres);
    h += QStringLiteral("<h3>Удобрения на ") + litres + QStringLiteral(" л раствора</h3>");
    h += tableStart() + headerRow({QStringLiteral("Удобрение"), QStringLiteral("г/л"),
                                   QStringLiteral("г на ") + litres + QStringLiteral(" л")});
    // Per line: the dose in g/l and the grams for the litres, rounded by gramsFor to 4 places. For
    // example, 0.75 g/l for 20 l gives 15.
    for (const StockLine& l : plan.lines)
        h += QStringLiteral("<tr>") + cell(esc(l.name)) + cell(formatGeneral(l.dose), true) +
             cell(formatGeneral(gramsFor(l.dose, plan.litres)), true) + QStringLiteral("</tr>");
    h += QStringLiteral("</table>");

    const Concentrate& c = plan.concentrate;
    h += QStringLiteral("<h3>Маточные растворы A и B: концентрация ") + QString::number(c.factor) +
         QStringLiteral("×, баки по ") + formatGeneral(c.tankLitres) + QStringLiteral(" л</h3>");
    h += QStringLiteral(
             "<p>Кальций — в баке A, фосфор и сера — в баке B. На 1 л рабочего раствора берут по ") +
         formatGeneral(roundToPlaces(1000.0 / c.factor, 1)) + QStringLiteral(" мл из каждого бака.</p>");
    h += tableStart() + headerRow({QStringLiteral("Бак"), QStringLiteral("Удобрение"), QStringLiteral("г/л"),
                                   QStringLiteral("г на бак")});
    // Tank is the outer loop, so the table lists all A lines and then all B lines, each group in
    // the plan's line order.
    for (const Tank tank : {Tank::A, Tank::B})
        for (const StockLine& l : plan.lines) {
            if (l.tank != tank) continue;
            QString name = esc(l.name);
            // A line holding calcium together with phosphorus or sulfur keeps its row but gets the
            // red note under its name.
            if (l.rule.conflict)
                name += QStringLiteral("<br><font color=\"#c00000\">") + esc(conflictNote()) +
                        QStringLiteral("</font>");
            // The bold figure is dose × factor × tank litres, to 2 places. For example, 1.5 g/l ×
            // 100 × 10 l gives 1500 g.
            h += QStringLiteral("<tr>") + cell(tankName(tank)) + cell(name) +
                 cell(formatGeneral(l.dose), true) +
                 cell(QStringLiteral("<b>") + formatGeneral(gramsPerTank(l.dose, c)) + QStringLiteral("</b>"),
                      true) +
                 QStringLiteral("</tr>");
        }
    h += QStringLiteral("</table>");

    h += QStringLiteral("<h3>Элементы, мг/л</h3>");
    h += tableStart() + headerRow({QStringLiteral("Элемент"), QStringLiteral("Расчёт"),
                                   QStringLiteral("Вега ") + percent, QStringLiteral("Цвет ") + percent});
    // A plan without lines has no results, so the calculation column shows a dash while the
    // targets still print.
    for (const ElementResult& e : plan.elements)
        h += QStringLiteral("<tr>") + cell(esc(e.symbol)) +
             cell(e.result ? formatGeneral(*e.result) : QStringLiteral("—"), true) +
             cell(formatGeneral(e.vega), true) + cell(formatGeneral(e.cvet), true) + QStringLiteral("</tr>");
    h += QStringLiteral("</table>");

    h += QStringLiteral("<p><b>") + ecText(plan.ec) + QStringLiteral("</b>");
    // The explanation follows only a real estimate; without one, ecText already says there is no
    // data.
    if (plan.ec) h += QStringLiteral(" (сумма катионов K, Ca, Mg в мг-экв/л, делённая на 10)");
    h += QStringLiteral("</p>");
    h += QStringLiteral("<p>Дата: ") + date.toString(QStringLiteral("dd.MM.yyyy")) + QStringLiteral("</p>");
    return h;
}

void printRecipe(const StockPlan& plan, QPrinter& printer, const QDate& date) {
    QTextDocument doc;
    // Makes the document measure fonts in printer device pixels, the same units as
    // pageRect(DevicePixel) below. Without it, the fit test would compare heights in different
    // units.
    doc.documentLayout()->setPaintDevice(&printer);
    doc.setDocumentMargin(0);
    QFont font = QGuiApplication::font();
    font.setPointSize(10);
    doc.setDefaultFont(font);
    doc.setHtml(recipeHtml(plan, date));

    // One page: a recipe too long for it is drawn smaller, laid out anew for the wider room.
    const QSizeF page = printer.pageRect(QPrinter::DevicePixel).size();
    double scale = 1;
    doc.setTextWidth(page.width());
    // At most four passes. Each pass shrinks the scale to page height over document height, with 1
    // % to spare, and widens the text width by 1/scale so the lines wrap anew. For example, a page
    // 1000 high and a document 1250 high give a scale of 0.792. Rewrapping can change the height,
    // so the test runs again.
    for (int i = 0; i < 4 && doc.size().height() * scale > page.height(); ++i) {
        // The min keeps the scale from ever growing back between passes.
        scale = std::min(scale, page.height() / doc.size().height()) * 0.99;
        doc.setTextWidth(page.width() / scale);
    }

    QPainter painter;
    // Names the printer when printing to a device, or the file when an output file name is set.
    const auto failed = [&] {
        return platform::IoError(
            printer.outputFileName().isEmpty()
                ? QStringLiteral("Не удалось начать печать на принтере «%1».").arg(printer.printerName())
                : QStringLiteral("Не удалось записать файл «%1».").arg(printer.outputFileName()));
    };
    if (!painter.begin(&printer)) throw failed();
    // The painter is scaled, so the clip rectangle is given in document units: the page divided by
    // the scale.
    painter.scale(scale, scale);
    doc.drawContents(&painter, QRectF(QPointF(0, 0), page / scale));
    if (!painter.end()) throw failed();
}

void writeRecipePdf(const StockPlan& plan, const QString& path, const QDate& date) {
    // High resolution gives the layout fine device pixels, so text measured at printer resolution
    // stays sharp in the PDF.
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path);
    setUpRecipePage(printer);
    printRecipe(plan, printer, date);
}

}  // namespace calc
