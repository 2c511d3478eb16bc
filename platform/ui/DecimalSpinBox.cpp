#include "platform/ui/DecimalSpinBox.h"

#include <algorithm>
#include <cmath>

namespace platform::ui {

DecimalSpinBox::DecimalSpinBox(QWidget* parent) : QDoubleSpinBox(parent) {
    QLocale l = locale();
    l.setNumberOptions(l.numberOptions() | QLocale::OmitGroupSeparator | QLocale::RejectGroupSeparator);
    setLocale(l);
}

QString DecimalSpinBox::stripped(const QString& input) const {
    QString text = input;
    if (text.startsWith(prefix())) text.remove(0, prefix().size());
    if (text.endsWith(suffix())) text.chop(suffix().size());
    return text.trimmed();
}

bool DecimalSpinBox::typedNumber(const QString& input, double& value) const {
    const QString text = stripped(input);
    const qsizetype point = text.indexOf(locale().decimalPoint());
    if (point >= 0 && text.size() - point - 1 > decimals()) return false;
    bool ok = false;
    const double v = locale().toDouble(text, &ok);
    if (!ok || !std::isfinite(v)) return false;
    value = v;
    return true;
}

QValidator::State DecimalSpinBox::validate(QString& input, int& pos) const {
    const QString point = locale().decimalPoint();
    const QChar other = point == QLatin1String(".") ? u',' : point == QLatin1String(",") ? u'.' : QChar();
    if (!other.isNull()) input.replace(other, point);
    const QValidator::State state = QDoubleSpinBox::validate(input, pos);
    double v = 0;
    if (state == QValidator::Invalid && typedNumber(input, v) && (v < minimum() || v > maximum()))
        return QValidator::Intermediate;
    // The start of a negative number, even where none is allowed: it is brought into the range too.
    if (state == QValidator::Invalid && stripped(input) == locale().negativeSign()) return QValidator::Intermediate;
    if (state == QValidator::Invalid && m_refused.isEmpty()) m_refused = input;
    return state;
}

void DecimalSpinBox::fixup(QString& input) const {
    double v = 0;
    if (typedNumber(input, v) && (v < minimum() || v > maximum())) {
        input = textFromValue(std::clamp(v, minimum(), maximum()));
        return;
    }
    QDoubleSpinBox::fixup(input);
}

}  // namespace platform::ui
