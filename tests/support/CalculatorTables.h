#pragma once
// The table objects with the calculator's field handlers, opened over the current folder's
// base.mdb as the program opens them, without any window: for tests of the calculator's operations.
#include <QVariant>

#include "calculator/Calculation.h"
#include "schema/Tables.h"

namespace testing_support {

struct CalculatorTables {
    schema::Tables t;
    calc::CalculatorState state;

    CalculatorTables() {
        calc::installCalcFields(t, state);
        t.openAll();
    }
    // A line of the working solution; an invalid `dose` leaves it empty.
    void addLine(qint64 fertilizer, const QVariant& dose) {
        t.T_rachet.append();
        t.T_rachet.setValue(QStringLiteral("id_udobra"), qlonglong(fertilizer));
        t.T_rachet.setValue(QStringLiteral("kol"), dose);
        t.T_rachet.post();
    }
};

}  // namespace testing_support
