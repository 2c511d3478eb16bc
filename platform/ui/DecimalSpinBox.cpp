#include "platform/ui/DecimalSpinBox.h"

#include <QLineEdit>
#include <algorithm>
#include <cfloat>
#include <cmath>
#include <utility>

#include "platform/Errors.h"
#include "platform/text/NumberText.h"

namespace platform::ui {

namespace {

// QDoubleSpinBox's largest decimals(): setValue() rounds through this many fixed decimals, which
// gives back every double but the smallest subnormals unchanged.
constexpr int kAllDecimals = DBL_MAX_10_EXP + DBL_DIG;

}  // namespace

DecimalSpinBox::DecimalSpinBox(QWidget* parent) : QDoubleSpinBox(parent) {
    setDecimals(kAllDecimals);
    // QAbstractSpinBox writes the text for a value with the line edit's signals blocked, and puts
    // back the value's text after a refused commit without any signal: each of the three ways the
    // text changes is watched.
    m_shown = lineEdit()->displayText();
    const auto shown = [this] {
        const QString text = lineEdit()->displayText();
        if (text == m_shown) return;
        m_shown = text;
        Q_EMIT editTextChanged(text);
    };
    connect(lineEdit(), &QLineEdit::textChanged, this, shown);
    connect(this, &QDoubleSpinBox::textChanged, this, shown);
    connect(this, &QAbstractSpinBox::editingFinished, this, shown);
    // A refused text is forgotten once the person types again: the next commit decides anew.
    connect(lineEdit(), &QLineEdit::textEdited, this, [this] { m_refused.clear(); });
}

void DecimalSpinBox::setIntegersOnly(bool on) { setDecimals(on ? 0 : kAllDecimals); }

QString DecimalSpinBox::bare(const QString& input) const {
    QString text = input;
    if (text.startsWith(prefix())) text.remove(0, prefix().size());
    if (text.endsWith(suffix())) text.chop(suffix().size());
    return text;
}

std::optional<double> DecimalSpinBox::number(const QString& input) const {
    QString text = bare(input);
    const QString point = QLocale().decimalPoint();
    for (const QChar separator : {QChar(u'.'), QChar(u',')})
        if (point != separator) text.replace(separator, point);
    double value = 0;
    if (!text::tryTextToFloat(text, value)) return std::nullopt;
    if (integersOnly() && value != std::trunc(value)) return std::nullopt;
    return value;
}

std::optional<double> DecimalSpinBox::typedValue() const { return number(text()); }

void DecimalSpinBox::throwIfRefused() {
    if (m_refused.isEmpty()) return;
    const QString text = std::exchange(m_refused, QString());
    const QString message = integersOnly() ? QStringLiteral("'%1' is not a valid integer value")
                                           : QStringLiteral("'%1' is not a valid floating point value");
    throw ConversionError(message.arg(quotedInput(text)));
}

QValidator::State DecimalSpinBox::validate(QString& input, int&) const {
    // Never Invalid: whatever is typed stays in the box until it is committed.
    const auto value = number(input);
    return value && *value >= minimum() && *value <= maximum() ? QValidator::Acceptable
                                                               : QValidator::Intermediate;
}

void DecimalSpinBox::fixup(QString& input) const {
    // Called as the box commits a text validate() did not accept.
    if (const auto value = number(input)) {
        input = textFromValue(std::clamp(*value, minimum(), maximum()));
        return;
    }
    if (!bare(input).trimmed().isEmpty()) m_refused = input;
}

double DecimalSpinBox::valueFromText(const QString& text) const {
    // The text shown for the value stands for the value itself: a stored 0.30000000000000004 shows
    // as 0,3 and must not become 0.3 when the box is left as it was opened.
    if (bare(text).trimmed() == textFromValue(value())) return value();
    return number(text).value_or(value());
}

QString DecimalSpinBox::textFromValue(double value) const { return text::formatGeneral(value); }

}  // namespace platform::ui
