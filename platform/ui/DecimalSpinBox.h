#pragma once
// A spin box for reals that takes a number as a person types it:
// - '.' and ',' alike are the decimal separator; group separators are never taken. The text shown
//   is the general format (up to 15 significant digits, the locale's separator), as grids show reals.
// - The value is the double the text denotes, however many decimals it has. decimals() stays at
//   QDoubleSpinBox's maximum, where its rounding in setValue() leaves every double as it is; the
//   text shown for the value stands for the value itself, so leaving the box unchanged never
//   rounds it.
// - No keystroke is refused: QDoubleSpinBox drops every key that does not leave a number in its
//   range behind ("abc" never shows, a 150 typed into a box that ends at 100 leaves 15). The whole
//   text is judged when the box commits it (Enter, leaving the box, interpretText()): a number
//   beyond the range is brought into it, a blank text leaves the value as it was, and any other
//   text is refused: the box goes back to its value and keeps the text for throwIfRefused().
// Conversions follow the default locale (QLocale()), as every number text of the program does.
#include <QDoubleSpinBox>
#include <optional>

namespace platform::ui {

class DecimalSpinBox : public QDoubleSpinBox {
    Q_OBJECT
  public:
    explicit DecimalSpinBox(QWidget* parent = nullptr);

    // Whole numbers only (an integer field); a number with a fraction is refused.
    void setIntegersOnly(bool on);
    bool integersOnly() const { return decimals() == 0; }

    // The number the text in the box denotes as typed so far, not yet brought into the range;
    // none while the text is not a number (blank included).
    std::optional<double> typedValue() const;

    // Throws platform::ConversionError quoting the whole text refused when the box last committed
    // it, and forgets it; does nothing when no text was refused since it was last edited.
    void throwIfRefused();

    QValidator::State validate(QString& input, int& pos) const override;
    void fixup(QString& input) const override;
    double valueFromText(const QString& text) const override;
    QString textFromValue(double value) const override;

  Q_SIGNALS:
    // The text in the box changed: typed, set from the value, or put back after a commit.
    void editTextChanged(const QString& text);

  private:
    QString bare(const QString& input) const;  // without prefix and suffix
    std::optional<double> number(const QString& input) const;

    mutable QString m_refused;
    QString m_shown;  // the text editTextChanged() last reported
};

}  // namespace platform::ui
