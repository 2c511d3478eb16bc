#pragma once
// The printed recipe of a stock plan: one A4 page in Russian to pin by the tank. It holds the crop,
// the phases' targets at the strength, the grams for the calculator's litres, the concentrates with
// their factor, tank volume and grams per tank, the element results beside the targets, the EC
// estimate and the date.
#include <QDate>
#include <QString>

#include "calculator/StockPlan.h"

class QPrinter;

namespace calc {

// The page as every recipe has it: A4 portrait with 15 mm margins.
void setUpRecipePage(QPrinter& printer);

// The recipe as a rich-text document (HTML), as it is laid out on the page.
QString recipeHtml(const StockPlan& plan, const QDate& date);

// Lays the recipe out on one page of `printer`, shrunk to fit when it would need a second one.
// Throws platform::IoError when the printer cannot be started (a file that cannot be written).
void printRecipe(const StockPlan& plan, QPrinter& printer, const QDate& date = QDate::currentDate());

// Writes the recipe as a PDF file at `path`, replacing one that is there.
void writeRecipePdf(const StockPlan& plan, const QString& path, const QDate& date = QDate::currentDate());

}  // namespace calc
