#pragma once
// A combo box that edits one integer field of a data source's current row by choosing a row of
// another data source (the list): it shows the list text of the row whose key equals the field,
// nothing when none does. A pick puts the row into edit mode and sets the field; posting is left
// to whoever posts the row (leaving it, a navigator). Changes of either source are applied once
// from the event loop; syncNow() applies them at once.
#include <QComboBox>
#include <QHash>
#include <QMetaObject>
#include <QPointer>

#include "platform/db/DataSource.h"
#include "platform/ui/DeferredCall.h"

namespace platform::ui {

class DBLookupComboBox : public QComboBox {
    Q_OBJECT
  public:
    explicit DBLookupComboBox(QWidget* parent = nullptr);
    ~DBLookupComboBox() override;

    void setDataSource(db::DataSource* source);
    db::DataSource* dataSource() const { return m_dataSource; }
    void setDataField(const QString& field);
    QString dataField() const { return m_dataField; }

    void setListSource(db::DataSource* source);
    db::DataSource* listSource() const { return m_listSource; }
    void setKeyField(const QString& field);
    QString keyField() const { return m_keyField; }
    void setListField(const QString& field);
    QString listField() const { return m_listField; }

    void syncNow();

  protected:
    void showPopup() override;
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

  private:
    void apply();
    void rebuildList();
    void showValue();
    void pick(int index);
    void syncIfPending();

    QPointer<db::DataSource> m_dataSource;
    QPointer<db::DataSource> m_listSource;
    QString m_dataField, m_keyField, m_listField;
    QHash<qint64, int> m_itemOfKey;  // first item with that key
    bool m_listDirty = true;
    DeferredCall m_sync;
    QMetaObject::Connection m_dataConnection, m_listConnection;
};

}  // namespace platform::ui
