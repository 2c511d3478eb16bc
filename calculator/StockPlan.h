#pragma once
// Stock solutions (edition 2.0): a solution's fertilizers split into two concentrates, A and B, with
// the grams to weigh into each tank, and an estimate of the solution's EC.
//
// Calcium precipitates with phosphate and sulfate once they are concentrated, so the two never share
// a tank: calcium goes to A, phosphorus and sulfur to B, everything else to B. The solution is the
// working solution or the saved solution selected in the calculator; its element results are
// computed here by the calculation's own rule from the same lines, so that the grams, the results
// and the EC always describe one and the same mix, whatever the calculator computed last.
#include <QHash>
#include <QSet>
#include <QString>
#include <optional>
#include <vector>

#include "calculator/Mix.h"
#include "platform/Errors.h"
#include "schema/Tables.h"

namespace calc {

enum class Tank { A, B };
// "A" or "B".
QString tankName(Tank tank);
Tank otherTank(Tank tank);

struct TankRule {
    Tank tank = Tank::B;
    bool conflict = false;  // calcium together with phosphorus or sulfur: no tank is safe for it
};
// The tank for a fertilizer that holds the plain elements `symbols` (element symbols: "Ca", "P").
TankRule tankRule(const QSet<QString>& symbols);

// Element symbols by element key, over the whole element table.
using ElementSymbols = QHash<qint64, QString>;
ElementSymbols elementSymbols(schema::Tables& t);
// The symbols of the elements a composition holds: each row with a content above 0 holds its own
// element and, for an oxide, the plain element its coefficient counts towards (CaO holds Ca).
QSet<QString> heldElements(const Composition& composition, const ElementSymbols& symbols);

enum class StockSource { Working, Saved };

struct StockLine {
    qint64 fertilizer = 0;
    QString name;
    double dose = 0;  // g/l of the solution
    TankRule rule;
    Tank tank = Tank::B;  // the rule's tank, or the one the user chose
};

struct ElementResult {
    QString symbol;
    double vega = 0;  // the targets at the strength, as the calculator's strength columns show them
    double cvet = 0;
    std::optional<double> result;  // mg/l, as the calculation gives it; none for a solution without lines
};

// The concentrates: how many times stronger than the solution, and each tank's volume.
struct Concentrate {
    int factor = 100;
    double tankLitres = 10;
};

struct StockPlan {
    StockSource source = StockSource::Working;
    QString crop;
    QString solution;  // the saved solution's name; empty for the working solution
    int strength = 100;
    double litres = 1;  // the calculator's litres box
    Concentrate concentrate;
    std::vector<StockLine> lines;
    std::vector<ElementResult> elements;  // the crop's target rows, in the grid's order
    std::optional<double> ec;             // mS/cm
};

// Grams of a dose in g/l for `litres` of solution, to 4 places as doses are.
double gramsFor(double dose, double litres);
// Grams per tank: dose × factor × tank litres, to 2 places, which is what a scale resolves.
double gramsPerTank(double dose, const Concentrate& concentrate);

// Equivalent masses in mg per meq.
inline constexpr double kEquivalentK = 39.098;
inline constexpr double kEquivalentCa = 20.039;
inline constexpr double kEquivalentMg = 12.153;
// EC in mS/cm: 0.1 × the sum of the cations K, Ca and Mg in meq/l (each result ÷ its equivalent
// mass), to 2 places. A cation without a result adds nothing; none when none of the three has one.
std::optional<double> estimateEc(const std::vector<ElementResult>& elements);
// "EC ≈ 1,69 мСм/см", or "EC: нет данных".
QString ecText(const std::optional<double>& ec);

// Reads the solution of `source` with the current crop's targets at `strength` and computes the
// plan with every fertilizer in the tank of the rule. A pending edit of its lines is posted first;
// the lines keep their current row.
StockPlan readStockPlan(schema::Tables& t, StockSource source, int strength, double litres);

// Why there is nothing to print: a solution without fertilizers.
class StockError : public platform::Error {
  public:
    using platform::Error::Error;
};
// Throws StockError when the plan has no lines.
void requireLines(const StockPlan& plan);

}  // namespace calc
