#pragma once
// Stock solutions: the working solution or the selected saved solution as two concentrates, A and
// B, with grams per tank, the EC estimate, and the recipe printed or written as a PDF. The window
// follows the calculator while it is shown. Modeless; closing only hides it.
#include <QHash>
#include <QWidget>
#include <memory>

#include "calculator/StockPlan.h"
#include "platform/ui/DeferredCall.h"
#include "session/Session.h"

namespace Ui {
class TForm8;
}

class TForm8 final : public QWidget {
    Q_OBJECT
  public:
    explicit TForm8(session::Session& session, QWidget* parent = nullptr);
    ~TForm8() override;

    // Shows the window (or brings it to the front).
    void open();

  protected:
    void showEvent(QShowEvent* e) override;

  private Q_SLOTS:
    void Button1Click();
    void Button2Click();
    void ComboBox1Change();
    void SpinEdit1Change();
    void SpinEdit2Change();
    void dxDBGrid1CellClick(int row, int column);

  private:
    void readPlan();
    void rereadWhenIdle();
    void showPlan();
    calc::Concentrate concentrate() const;

    std::unique_ptr<Ui::TForm8> ui;
    session::Session& m_session;
    calc::StockPlan m_plan;
    QHash<qint64, calc::Tank> m_chosen;  // the user's tank per fertilizer, for as long as the program runs
    platform::ui::DeferredCall m_reread;
};
