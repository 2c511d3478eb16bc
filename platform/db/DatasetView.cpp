/*
 * Decides which physical rows of a snapshot are visible and in what order. rebuild() takes its
 * candidates from the master index bucket of the shown key, or from every alive row when there is
 * no master, then applies the filter and a stable multi-key sort. The index maps a link-key text
 * to ascending physical rows; indexAdd and indexRemove keep it in step with the store, and
 * keyOfRow and masterKey build texts that compare equal. setLink must come before indexAll, which
 * does nothing without a master.
 */
#include "platform/db/DatasetView.h"

#include <QCollator>
#include <algorithm>
#include <cmath>

#include "platform/db/Dataset.h"
#include "platform/db/RowStore.h"

namespace platform::db {

int DatasetView::positionOf(int row) const {
    // Linear search, so the cost grows with the number of visible rows.
    const auto it = std::find(m_rows.begin(), m_rows.end(), row);
    return it == m_rows.end() ? -1 : int(it - m_rows.begin());
}

void DatasetView::clear() {
    m_rows.clear();
    // Clears the rows and the index but keeps the link fields and the filter.
    m_masterIndex.clear();
}

void DatasetView::setLink(Dataset* master, std::vector<int> fields, std::vector<int> masterFields) {
    m_master = master;
    m_linkFields = std::move(fields);
    m_masterLinkFields = std::move(masterFields);
}

void DatasetView::clearLink() {
    m_master = nullptr;
    // The link fields and the index stay; with m_linkSet false, a key has to be shown again.
    m_linkSet = false;
}

QString DatasetView::keyOfRow(const RowStore& store, int row) const {
    QString key;
    for (int f : m_linkFields) {
        const QVariant v = store.value(row, f);
        if (v.isNull()) return {};  // a null link value never matches
        // Each value is followed by a separator, so the values 7 and "a" give "7", separator, "a",
        // separator. The empty text is kept to mean "no key".
        key += v.toString() + QChar(0x1f);
    }
    return key;
}

QString DatasetView::masterKey() const {
    const Dataset* m = m_master;
    if (!m || !m->isOpen() || m->recNo() < 0) return {};
    QString key;
    for (int f : m_masterLinkFields) {
        const QVariant v = m->value(f);
        if (v.isNull()) return {};
        // The same text for the same number whatever its kind (an integer key against a real).
        key += (v.typeId() == QMetaType::Double && v.toDouble() == std::trunc(v.toDouble()))
                   ? QString::number(qlonglong(v.toDouble()))
                   : v.toString();
        key += QChar(0x1f);
    }
    return key;
}

void DatasetView::indexAdd(const RowStore& store, int row) {
    if (!m_master && m_linkFields.empty()) return;
    const QString k = keyOfRow(store, row);
    if (!k.isEmpty()) {
        auto& bucket = m_masterIndex[k];
        // Inserting at upper_bound keeps each bucket ascending, so the rows of one key stay in
        // table order even when they are added out of order.
        bucket.insert(std::upper_bound(bucket.begin(), bucket.end(), row), row);
    }
}

void DatasetView::indexRemove(const RowStore& store, int row) {
    // The key is built from the row's current stored values, so this must run before those values
    // change, or the old bucket is not found.
    if (m_linkFields.empty()) return;
    const QString k = keyOfRow(store, row);
    auto it = m_masterIndex.find(k);
    if (it == m_masterIndex.end()) return;
    auto& bucket = it.value();
    bucket.erase(std::remove(bucket.begin(), bucket.end(), row), bucket.end());
}

void DatasetView::indexAll(const RowStore& store) {
    if (!m_master) return;
    for (int r = 0; r < store.rowCount(); ++r) indexAdd(store, r);
}

void DatasetView::rebuild(const Dataset& ds, const RowStore& store, const std::vector<FieldDef>& fields,
                          int editedPos) {
    m_rows.clear();
    if (m_master) {
        // An empty shown key, from a closed or empty master or a null key, leaves the view empty.
        if (!m_linkKey.isEmpty()) {
            auto it = m_masterIndex.constFind(m_linkKey);
            if (it != m_masterIndex.constEnd())
                for (int r : it.value())
                    if (store.alive(r)) m_rows.push_back(r);
        }
    } else {
        m_rows.reserve(size_t(store.rowCount()));
        for (int r = 0; r < store.rowCount(); ++r)
            if (store.alive(r)) m_rows.push_back(r);
    }

    if (m_filtered && m_filter) {
        const int f = m_filter->field();
        // A stored text is read straight from its column, except for a row being edited.
        const FieldDef& def = fields[size_t(f)];
        const Column* texts =
            def.role != FieldRole::Lookup && def.kind == FieldKind::Text ? store.column(f) : nullptr;
        // The physical row being edited; its values must come through ds so that the edit buffer
        // is seen.
        const int editedRow = editedPos >= 0 && editedPos < size() ? at(editedPos) : -1;
        std::vector<int> kept;
        kept.reserve(m_rows.size());
        for (int r : m_rows) {
            // Fast path for non-null stored texts; nulls, other kinds and the edited row go
            // through snapshotValue and matches().
            const bool pass = texts && r != editedRow && !texts->nulls[size_t(r)]
                                  ? m_filter->matchesText(texts->texts[size_t(r)])
                                  : m_filter->matches(ds.snapshotValue(r, f));
            if (pass) kept.push_back(r);
        }
        m_rows.swap(kept);
    }

    if (!m_sortText.isEmpty()) {
        struct Key {
            int field;
            bool desc;
        };
        std::vector<Key> keys;
        for (const QString& part : m_sortText.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
            const QStringList words = part.simplified().split(QLatin1Char(' '));
            // Throws for an unknown field. Only a second word of "desc", in any case, sorts
            // descending; anything else sorts ascending.
            const int f = ds.checkedFieldIndex(words.value(0));
            const bool desc =
                words.size() > 1 && words[1].compare(QLatin1String("desc"), Qt::CaseInsensitive) == 0;
            keys.push_back({f, desc});
        }
        QCollator collator;  // the user's locale
        collator.setCaseSensitivity(Qt::CaseInsensitive);
        // With numeric mode off, "item10" sorts before "item9".
        collator.setNumericMode(false);
        // Collation keys once per row and field: comparing them is far cheaper than comparing texts.
        std::vector<std::vector<QCollatorSortKey>> textKeys(keys.size());
        // Maps a physical row to its position in textKeys, because stable_sort moves rows in
        // m_rows while the keys stay where they were built.
        std::vector<QHash<int, int>> slot(keys.size());
        for (size_t k = 0; k < keys.size(); ++k) {
            if (fields[size_t(keys[k].field)].kind != FieldKind::Text) continue;
            textKeys[k].reserve(m_rows.size());
            for (size_t i = 0; i < m_rows.size(); ++i) {
                slot[k].insert(m_rows[i], int(i));
                textKeys[k].push_back(
                    collator.sortKey(Dataset::toText(ds.snapshotValue(m_rows[i], keys[k].field))));
            }
        }
        std::stable_sort(m_rows.begin(), m_rows.end(), [&](int a, int b) {
            for (size_t k = 0; k < keys.size(); ++k) {
                int c = 0;
                const int f = keys[k].field;
                if (fields[size_t(f)].kind == FieldKind::Text) {
                    c = textKeys[k][size_t(slot[k].value(a))].compare(textKeys[k][size_t(slot[k].value(b))]);
                } else {
                    const QVariant va = ds.snapshotValue(a, f), vb = ds.snapshotValue(b, f);
                    // For fields that are not text, null sorts before any value, and other values
                    // compare as doubles.
                    if (va.isNull() || vb.isNull())
                        c = va.isNull() == vb.isNull() ? 0 : (va.isNull() ? -1 : 1);
                    else
                        c = va.toDouble() < vb.toDouble() ? -1 : (va.toDouble() > vb.toDouble() ? 1 : 0);
                }
                // The first key that differs decides the order, and desc reverses it. Rows equal
                // on every key return false, so stable_sort keeps their earlier order.
                if (c != 0) return keys[k].desc ? c > 0 : c < 0;
            }
            return false;
        });
    }
}

}  // namespace platform::db
