#pragma once
// A data source: what grids, navigators, lookup boxes and master links attach to. It reports every
// change of its dataset's data or position (dataChange) and of its state (stateChange).
#include <QObject>
#include <QPointer>

#include "platform/db/Dataset.h"

namespace platform::db {

class DataSource : public QObject {
    Q_OBJECT
  public:
    explicit DataSource(Dataset* dataset = nullptr, const QString& name = {}, QObject* parent = nullptr);
    Dataset* dataset() const { return m_dataset; }
    void setDataset(Dataset* dataset);

  Q_SIGNALS:
    // The rows were opened, re-read, filtered or sorted, another row became current, or a field
    // of the current row changed. `what` tells which, for views that can do less on less.
    void dataChange(platform::db::Dataset::Change what);
    void stateChange();

  private:
    QPointer<Dataset> m_dataset;
    QMetaObject::Connection m_changed, m_state;
};

}  // namespace platform::db
