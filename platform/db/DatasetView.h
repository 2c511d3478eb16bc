#pragma once
// Which rows of a dataset's snapshot are visible and in what order: the rows of the master's
// current key (through an index of the snapshot by link key), then the filter, then the sort.
// Positions in the view are what the cursor and the grids count in; the view holds physical
// rows of the snapshot.
#include <QHash>
#include <QString>
#include <memory>
#include <vector>

#include "platform/db/FieldDef.h"
#include "platform/db/Filter.h"

namespace platform::db {

class RowStore;

class DatasetView {
  public:
    // --- the visible rows ----------------------------------------------------------------------
    int size() const { return int(m_rows.size()); }
    bool empty() const { return m_rows.empty(); }
    int at(int pos) const { return m_rows[size_t(pos)]; }
    int positionOf(int row) const;  // -1 when the row is not visible
    void insert(int pos, int row) { m_rows.insert(m_rows.begin() + pos, row); }
    void append(int row) { m_rows.push_back(row); }
    void removeAt(int pos) { m_rows.erase(m_rows.begin() + pos); }
    void clear();

    // Chooses and orders the visible rows again. Values other than stored texts are read through
    // `ds` (lookups, calculated fields, and the edit buffer of the row at `editedPos`, the cursor's
    // position while a row is edited, else -1). Throws for a sort by an unknown field.
    void rebuild(const Dataset& ds, const RowStore& store, const std::vector<FieldDef>& fields,
                 int editedPos);

    // --- filter and sort -----------------------------------------------------------------------
    void setFilter(const QString& text, std::unique_ptr<Filter> parsed) {
        m_filterText = text;
        m_filter = std::move(parsed);
    }
    QString filterText() const { return m_filterText; }
    void setFiltered(bool on) { m_filtered = on; }
    bool filtered() const { return m_filtered; }
    void setSort(const QString& text) { m_sortText = text; }
    QString sortText() const { return m_sortText; }

    // --- master link ---------------------------------------------------------------------------
    // The link in force from open to close: this dataset's index fields and the master's fields.
    void setLink(Dataset* master, std::vector<int> fields, std::vector<int> masterFields);
    void clearLink();
    Dataset* master() const { return m_master; }
    const std::vector<int>& linkFields() const { return m_linkFields; }
    const std::vector<int>& masterLinkFields() const { return m_masterLinkFields; }
    // The master's current key as text; empty when it has none (closed, empty, a null key).
    QString masterKey() const;
    // The key the view shows the rows of, and the master's row it was taken on.
    QString shownKey() const { return m_linkKey; }
    bool keySet() const { return m_linkSet; }
    int keyMasterRow() const { return m_linkMasterRow; }
    void showKey(const QString& key, int masterRow) {
        m_linkKey = key;
        m_linkSet = true;
        m_linkMasterRow = masterRow;
    }
    void setKeyMasterRow(int masterRow) { m_linkMasterRow = masterRow; }
    void setShownKey(const QString& key) { m_linkKey = key; }
    // Files a row under its link key (rows of one key stay in table order), or takes it out.
    void indexAdd(const RowStore& store, int row);
    void indexRemove(const RowStore& store, int row);
    void indexAll(const RowStore& store);
    void clearIndex() { m_masterIndex.clear(); }

  private:
    QString keyOfRow(const RowStore& store, int row) const;

    std::vector<int> m_rows;

    QString m_filterText;
    bool m_filtered = false;
    std::unique_ptr<Filter> m_filter;
    QString m_sortText;

    Dataset* m_master = nullptr;  // master in force since open
    std::vector<int> m_linkFields;
    std::vector<int> m_masterLinkFields;
    QString m_linkKey;
    bool m_linkSet = false;
    int m_linkMasterRow = -1;                        // master's physical row when the key was taken
    QHash<QString, std::vector<int>> m_masterIndex;  // link key -> rows, in table order
};

}  // namespace platform::db
