/*
 * Keeps the combo box's items in step with a list data source and its selection in step with one
 * integer field of another source's current row. Each setter records what changed and calls
 * syncNow, which runs apply through m_sync: apply rebuilds the items only while m_listDirty is
 * set, then selects the item whose key equals the field. Change signals of either source only
 * schedule m_sync, so a burst of changes is applied once. Popup, key and wheel events sync first,
 * so the user acts on current items, and a pick writes the chosen key into the field.
 */
#include "platform/ui/DBLookupComboBox.h"

#include <QSignalBlocker>

#include "platform/Errors.h"
#include "platform/ui/Application.h"
#include "platform/ui/DatasetModel.h"

namespace platform::ui {

using db::Dataset;

DBLookupComboBox::DBLookupComboBox(QWidget* parent) : QComboBox(parent), m_sync(this, [this] { apply(); }) {
    setEditable(false);
    // activated: only what the user picks, never the box's own updates.
    safeConnect(this, &QComboBox::activated, this, [this](int index) { pick(index); });
}

DBLookupComboBox::~DBLookupComboBox() = default;

void DBLookupComboBox::setDataSource(db::DataSource* source) {
    disconnect(m_dataConnection);
    m_dataSource = source;
    if (source)
        m_dataConnection = connect(source, &db::DataSource::dataChange, this, [this] { m_sync.schedule(); });
    syncNow();
}

void DBLookupComboBox::setDataField(const QString& field) {
    m_dataField = field;
    syncNow();
}

void DBLookupComboBox::setListSource(db::DataSource* source) {
    disconnect(m_listConnection);
    m_listSource = source;
    if (source)
        m_listConnection = connect(source, &db::DataSource::dataChange, this, [this](Dataset::Change what) {
            // Another current row of the list changes nothing shown here.
            if (what == Dataset::Change::Scroll) return;
            m_listDirty = true;
            m_sync.schedule();
        });
    m_listDirty = true;
    syncNow();
}

void DBLookupComboBox::setKeyField(const QString& field) {
    m_keyField = field;
    m_listDirty = true;
    syncNow();
}

void DBLookupComboBox::setListField(const QString& field) {
    m_listField = field;
    m_listDirty = true;
    syncNow();
}

void DBLookupComboBox::syncNow() {
    // Errors raised while applying go to showExceptionLater instead of out of the setter or event
    // handler that asked for the sync.
    try {
        m_sync.run();
    } catch (...) {
        showExceptionLater(std::current_exception());
    }
}

void DBLookupComboBox::syncIfPending() {
    // A dirty list alone is enough to sync, because a setter's sync may have ended in an error
    // before the rebuild finished.
    if (m_sync.pending() || m_listDirty) syncNow();
}

void DBLookupComboBox::apply() {
    if (m_listDirty) rebuildList();
    showValue();
}

void DBLookupComboBox::rebuildList() {
    m_listDirty = false;
    // The blocker keeps clear and addItem from emitting selection signals while the items are
    // replaced.
    const QSignalBlocker block(this);
    clear();
    m_itemOfKey.clear();
    const Dataset* list = m_listSource ? m_listSource->dataset() : nullptr;
    if (!list || !list->isOpen()) return;
    const int key = list->fieldIndex(m_keyField);
    const int text = list->fieldIndex(m_listField);
    if (key < 0 || text < 0) return;
    // The list's own view: its filter and order apply.
    for (int r = 0; r < list->recordCount(); ++r) {
        const QVariant k = list->valueAt(r, key);
        addItem(DatasetModel::displayText(list->valueAt(r, text)),
                k.isNull() ? QVariant() : QVariant(Dataset::toInteger(k)));
        // With duplicate keys the first item wins: keys 7 at items 2 and 5 map 7 to 2.
        if (!k.isNull() && !m_itemOfKey.contains(Dataset::toInteger(k)))
            m_itemOfKey.insert(Dataset::toInteger(k), count() - 1);
    }
}

void DBLookupComboBox::showValue() {
    int item = -1;
    const Dataset* ds = m_dataSource ? m_dataSource->dataset() : nullptr;
    if (ds && ds->isOpen() && ds->recNo() >= 0) {
        const int f = ds->fieldIndex(m_dataField);
        if (f >= 0) {
            const QVariant v = ds->value(f);
            // A key with no item leaves item at -1, so the box shows no selection.
            if (!v.isNull()) item = m_itemOfKey.value(Dataset::toInteger(v), -1);
        }
    }
    if (item == currentIndex()) return;
    const QSignalBlocker block(this);
    setCurrentIndex(item);
}

void DBLookupComboBox::pick(int index) {
    // Whatever happens, the box ends up showing what the field holds.
    m_sync.schedule();
    const QVariant key = itemData(index);
    Dataset* ds = m_dataSource ? m_dataSource->dataset() : nullptr;
    if (!ds || key.isNull()) return;
    const int f = ds->fieldIndex(m_dataField);
    if (f < 0)
        throw Error(QStringLiteral("%1: %2 has no field %3.").arg(objectName(), ds->name(), m_dataField));
    // The row is put into edit mode and left unposted; whoever leaves or posts the row commits it.
    ds->edit();
    ds->setValue(f, key);
}

void DBLookupComboBox::showPopup() {
    syncIfPending();
    QComboBox::showPopup();
}

void DBLookupComboBox::keyPressEvent(QKeyEvent* event) {
    syncIfPending();
    QComboBox::keyPressEvent(event);
}

void DBLookupComboBox::wheelEvent(QWheelEvent* event) {
    syncIfPending();
    QComboBox::wheelEvent(event);
}

}  // namespace platform::ui
