/*
 * Binds a data source to a dataset and re-emits that dataset's changed and stateChanged signals as
 * dataChange and stateChange.
 */
#include "platform/db/DataSource.h"

namespace platform::db {

DataSource::DataSource(Dataset* dataset, const QString& name, QObject* parent) : QObject(parent) {
    setObjectName(name);
    setDataset(dataset);
}

void DataSource::setDataset(Dataset* dataset) {
    // Old connections go first, so a replaced dataset no longer reaches this source's views; a
    // null dataset leaves it unbound.
    disconnect(m_changed);
    disconnect(m_state);
    m_dataset = dataset;
    if (!dataset) return;
    m_changed = connect(dataset, &Dataset::changed, this, &DataSource::dataChange);
    m_state = connect(dataset, &Dataset::stateChanged, this, &DataSource::stateChange);
}

}  // namespace platform::db
