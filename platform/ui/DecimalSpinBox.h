#pragma once
// A spin box for reals as a person types into it:
// - '.' and ',' alike are the decimal separator. QDoubleSpinBox drops a separator the locale does
//   not use and reads "2.5" typed under a comma locale as 25; group separators are never taken.
// - A number beyond the range may be typed, and leaving the box brings it into the range.
//   QDoubleSpinBox refuses the keystroke instead, so typing 150 into a box that ends at 100 leaves
//   15 behind.
// - Any other character it cannot take is refused as QDoubleSpinBox refuses it, and remembered:
//   "1E400" would leave 1400 behind, so whoever stores the value asks refusedInput() first.
#include <QDoubleSpinBox>

namespace platform::ui {

class DecimalSpinBox : public QDoubleSpinBox {
    Q_OBJECT
public:
    explicit DecimalSpinBox(QWidget* parent = nullptr);

    QValidator::State validate(QString& input, int& pos) const override;
    void fixup(QString& input) const override;

    // The first text refused since clearRefused(), empty when none was.
    QString refusedInput() const { return m_refused; }
    void clearRefused() { m_refused.clear(); }

private:
    // The text without prefix, suffix and blanks around it.
    QString stripped(const QString& input) const;
    // The number the text stands for, within the box's decimals; false when it is none.
    bool typedNumber(const QString& input, double& value) const;

    mutable QString m_refused;
};

}  // namespace platform::ui
