#pragma once
// The name dialog: saves the working solution under a new name, or renames the selected saved
// solution when the session's rename mode is 1. Modeless; closing only hides it.
#include <QWidget>
#include <memory>

#include "session/Session.h"

namespace Ui {
class TForm5;
}

class TForm5 final : public QWidget {
    Q_OBJECT
  public:
    explicit TForm5(session::Session& session, QWidget* parent = nullptr);
    ~TForm5() override;

    // Shows the dialog (or brings it to the front) with the name it holds.
    void open();
    // Shows the dialog with a saved solution's name to rename.
    void openToRename(const QString& name);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* e) override;

  private Q_SLOTS:
    void Button1Click();
    void Button2Click();
    void Edit1KeyDown(int key);

  private:
    std::unique_ptr<Ui::TForm5> ui;
    session::Session& m_session;
};
