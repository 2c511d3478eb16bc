#pragma once
// The fertilizer reference: the fertilizer list (searched, sorted, counted) on the left, the
// current fertilizer's content of elements on the right. Its list T_Udobra is the program's only
// fertilizer list: the calculator shows and filters the same table object.
#include <QWidget>
#include <memory>

#include "platform/ui/DBNavigator.h"
#include "session/Session.h"

namespace Ui {
class TForm2;
}

class TForm2 final : public QWidget {
    Q_OBJECT
  public:
    explicit TForm2(session::Session& session, QWidget* parent = nullptr);
    ~TForm2() override;

    // The bar position of RzSplitter1 (the width of the fertilizer pane), for the layout file.
    int splitterPosition() const;
    void setSplitterPosition(int position);

  Q_SIGNALS:
    // The count of the fertilizer list as this window shows it.
    void fertilizerCountChanged(const QString& count);
    // The converter button.
    void converterRequested();

  protected:
    void closeEvent(QCloseEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private Q_SLOTS:
    void Edit1Change();
    void dxDBGrid2ColumnClick();
    void DS_UDobRADataChange();
    void FormResize();
    void dxDBGrid1Click();
    void DBNavigator3Click(platform::ui::DBNavigator::Button button);
    void Button1Click();
    void FormClose();

  private:
    void setUpGrids(const editions::Edition& edition);
    void useFixedPanes();

    std::unique_ptr<Ui::TForm2> ui;
    session::Session& m_session;
    schema::Tables& m_t;
};
