#pragma once
// The main window: a small launcher with three buttons for the three work windows. Showing it
// opens all tables; closing it closes them and ends the program.
#include <QWidget>
#include <memory>

#include "session/Session.h"

namespace Ui {
class TForm1;
}

class TForm1 final : public QWidget {
    Q_OBJECT
  public:
    explicit TForm1(session::Session& session, QWidget* parent = nullptr);
    ~TForm1() override;

  Q_SIGNALS:
    // A button asks for its work window, once the layout has been read and applied.
    void fertilizersRequested();
    void calculatorRequested();
    void elementsRequested();

  protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

  private Q_SLOTS:
    void FormShow();
    void FormClose();
    void RzButton1Click();
    void RzButton2Click();
    void RzButton3Click();

  private:
    void readLayout();

    std::unique_ptr<Ui::TForm1> ui;
    session::Session& m_session;
};
