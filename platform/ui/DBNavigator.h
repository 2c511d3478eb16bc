#pragma once
// A row of small glyph buttons acting on a data source's dataset: insert a row, delete the current
// row (after asking), post the row being edited. The buttons fill the navigator; their enabled
// state follows the dataset. clicked() is emitted after a press has been handled, whether the
// action ran or the user refused it; a failed action stops the press there and is shown instead.
#include <QAbstractButton>
#include <QList>
#include <QMetaObject>
#include <QPointer>
#include <QWidget>

#include "platform/db/DataSource.h"
#include "platform/ui/DeferredCall.h"

namespace platform::ui {

class DBNavigator : public QWidget {
    Q_OBJECT
  public:
    enum class Button { Insert, Delete, Post };
    Q_ENUM(Button)

    explicit DBNavigator(QWidget* parent = nullptr);
    ~DBNavigator() override;

    void setDataSource(db::DataSource* source);
    db::DataSource* dataSource() const { return m_source; }

    // The buttons shown, left to right. All three by default. Their object names are "insert",
    // "delete" and "post".
    void setButtons(const QList<Button>& buttons);
    QList<Button> buttons() const { return m_order; }
    QAbstractButton* button(Button which) const;  // nullptr when it is not shown

    // Applies pending state changes of the dataset to the buttons now.
    void syncNow();

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

  Q_SIGNALS:
    void clicked(platform::ui::DBNavigator::Button button);

  private:
    void press(Button which);
    void updateButtons();

    QPointer<db::DataSource> m_source;
    QList<Button> m_order;
    QList<QAbstractButton*> m_buttons;
    DeferredCall m_sync;
    QMetaObject::Connection m_dataConnection, m_stateConnection;
};

}  // namespace platform::ui
