#pragma once
// The dose solver: for the working solution's fertilizers, the doses that bring the results
// closest to the current crop's targets of a phase, shown with the results they give; "Применить"
// writes them into the working solution and calculates. Modeless; closing only hides it.
#include <QWidget>
#include <memory>

#include "calculator/DosePlan.h"
#include "session/Session.h"

namespace Ui {
class TForm7;
}

class TForm7 final : public QWidget {
    Q_OBJECT
  public:
    explicit TForm7(session::Session& session, QWidget* parent = nullptr);
    ~TForm7() override;

    // Shows the window (or brings it to the front).
    void open();

  protected:
    void showEvent(QShowEvent* e) override;

  private Q_SLOTS:
    void Button1Click();
    void Button2Click();
    void ComboBox1Change();

  private:
    void showProposal();
    void forgetProposal();

    std::unique_ptr<Ui::TForm7> ui;
    session::Session& m_session;
    std::unique_ptr<calc::DoseProposal> m_proposal;  // what "Подобрать" found, until it is stale
};
