#pragma once
// The calculator's operations as functions over the table objects, so that windows only call
// them and tests can run them without a window.
//
// Units: a dose in g/l times an element's content in percent times 10 is mg/l; an oxide's content
// counts towards its plain element times the coefficient.
#include <QString>

#include "schema/Tables.h"
#include "session/CalculatorState.h"

namespace calc {

// Installs the calculated-field handlers of the target rows (strength columns) and of the saved
// lines (dose for the litres), reading `state`.
void installCalcFields(schema::Tables& t, const CalculatorState& state);

// Target completion for the current crop: a target row for every plain element it lacks, in the
// element table's order; then the target table is reopened. One transaction. A crop that has no
// key yet (still being entered) is left alone.
void completeTargets(schema::Tables& t);

// "Рассчитать >>": posts a pending dose, links the composition view to the working solution and
// computes every target row of the current crop from it, rounded to 4 places. One transaction:
// on failure nothing of it stays, the target rows are re-read and the error goes on.
void calculate(schema::Tables& t);

// Evaluates the selected saved solution into the current crop's results, like calculate().
void evaluateSaved(schema::Tables& t);

// ">": adds the current fertilizer to the working solution unless it already has its line.
void addFertilizer(schema::Tables& t);
// "<": deletes the current line unless the table stands past its end.
void removeLine(schema::Tables& t);
// "X": empties the working solution at once (one transaction).
void clearSolution(schema::Tables& t);

// The name dialog's "Сохранить" for a new solution: a header for the current crop with the name,
// then a copy of every working-solution line (an empty dose stored as 0). An empty name stores
// nothing, and so does a missing crop. One transaction. Returns whether anything was stored.
bool saveSolution(schema::Tables& t, const QString& name);
// The name dialog's "Сохранить" in rename mode: the current header gets the name (an empty table
// gets a new header for the current crop, when there is one).
void renameSolution(schema::Tables& t, const QString& name);
// "Добавить удобрение": a line for the current fertilizer in the selected saved solution, then the
// lines are reopened. Nothing happens without a selected saved solution or a fertilizer.
void addSavedLine(schema::Tables& t);

// The litres caption of the saved lines' third column: "Кол-во, г/2,5 л.".
QString litresCaption(double litres);

}  // namespace calc
