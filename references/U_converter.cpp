#include "references/U_converter.h"

#include <QLineEdit>
#include <array>

#include "platform/text/NumberText.h"
#include "platform/ui/Application.h"
#include "platform/ui/WindowGeometry.h"
#include "ui_U_converter.h"

using platform::ui::safeConnect;

namespace {

// Per unit of ComboBox1, in list order: what an amount is divided by to give percent.
constexpr std::array<double, 6> kDivisors{10000, 10, 10, 10000, 10, 10};

}  // namespace

TF_Converter::TF_Converter(QWidget* parent) : QWidget(parent), ui(std::make_unique<Ui::TF_Converter>()) {
    ui->setupUi(this);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                   Qt::MSWindowsFixedSizeDialogHint);
    setFixedSize(216, 70);
    // What is typed stays as typed: no completion into an item, no new items on Enter.
    ui->ComboBox1->setCompleter(nullptr);
    ui->ComboBox1->setInsertPolicy(QComboBox::NoInsert);

    safeConnect(ui->Edit1, &QLineEdit::textChanged, this, [this] { Edit1Change(); });
    // A pick (mouse, arrow keys, wheel) and typing into the text part: both change the unit.
    safeConnect(ui->ComboBox1, &QComboBox::activated, this, [this] { ComboBox1Change(); });
    safeConnect(ui->ComboBox1->lineEdit(), &QLineEdit::textEdited, this, [this] { ComboBox1Change(); });

    platform::ui::centerOnScreen(this);
}

TF_Converter::~TF_Converter() = default;

void TF_Converter::Edit1Change() { convert(QStringLiteral("0")); }

void TF_Converter::ComboBox1Change() { convert(QStringLiteral("0  ")); }

int TF_Converter::selectedUnit() const {
    return ui->ComboBox1->findText(ui->ComboBox1->currentText(), Qt::MatchExactly | Qt::MatchCaseSensitive);
}

void TF_Converter::convert(const QString& emptyText) {
    const QString amount = ui->Edit1->text();
    if (amount.isEmpty()) {
        ui->Label4->setText(emptyText);
        return;
    }
    const int unit = selectedUnit();
    if (unit < 0 || unit >= int(kDivisors.size())) return;
    // Throws the conversion error for a half-typed number; the label keeps its text.
    const double value = platform::text::textToFloat(amount);
    ui->Label4->setText(platform::text::formatGeneral(value / kDivisors[size_t(unit)]) +
                        QStringLiteral("  "));
}
