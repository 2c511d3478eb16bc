#pragma once
// The concentration converter: an amount per volume (mg, g or ml per litre or cubic decimetre)
// as the percentage a fertilizer's composition takes. It touches no table; closing only hides it.
#include <QWidget>
#include <memory>

namespace Ui {
class TF_Converter;
}

class TF_Converter final : public QWidget {
    Q_OBJECT
  public:
    explicit TF_Converter(QWidget* parent = nullptr);
    ~TF_Converter() override;

  private Q_SLOTS:
    void Edit1Change();
    void ComboBox1Change();

  private:
    // Writes the percentage into Label4; `emptyText` is what an empty amount shows.
    void convert(const QString& emptyText);
    // The item whose text the box shows, -1 when the typed text is no item's.
    int selectedUnit() const;

    std::unique_ptr<Ui::TF_Converter> ui;
};
