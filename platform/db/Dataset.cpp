// Dataset: the cursor over the view and the edit buffer of the current row. The rows themselves
// are in RowStore, the SQL in Statements, the choice and order of visible rows in DatasetView, and
// field definitions and values in DatasetFields.cpp.
#include "platform/db/Dataset.h"

#include <algorithm>

#include "platform/Errors.h"
#include "platform/db/Connection.h"
#include "platform/db/DataSource.h"

namespace platform::db {

namespace {

QStringList splitFieldList(const QString& text) {
    QStringList out;
    for (const QString& part : text.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const QString t = part.trimmed();
        if (!t.isEmpty()) out << t;
    }
    return out;
}

}  // namespace

Dataset::Dataset(Connection& connection, const QString& name, QObject* parent)
    : QObject(parent), m_connection(connection) {
    setObjectName(name);
    m_connection.registerDataset(this);
}

Dataset::~Dataset() {
    m_statements.clear();
    detachFromMaster();
    for (Dataset* d : m_details) d->m_view.clearLink();
    m_connection.unregisterDataset(this);
}

void Dataset::requireOpen(const char* what) const {
    if (!isOpen())
        throw DatabaseError(
            QStringLiteral("%1: cannot %2 while the table is closed.").arg(name(), QLatin1String(what)));
}

// ------------------------------------------------------------------------------------------------
// Opening and reading

void Dataset::clearSnapshot() {
    m_store.clear();
    m_view.clear();
    m_current = -1;
    m_newRow = -1;
    m_buffer.clear();
}

void Dataset::load() {
    clearSnapshot();
    m_store.reset(m_fields);
    std::vector<QVariant> key;
    const bool byKey = readsByKey();
    if (byKey) {
        // A master without a current key (closed, empty, a null key) has no rows here to read.
        if (m_view.masterKey().isEmpty()) return;
        for (int f : m_view.masterLinkFields()) key.push_back(m_view.master()->value(f));
    }
    const int rows = m_statements.read(m_store, byKey ? m_view.linkFields() : std::vector<int>(), key);
    if (m_calcFields)
        for (int r = 0; r < rows; ++r) calcRow(r);
}

void Dataset::open() {
    if (isOpen()) return;
    if (!m_connection.connected()) m_connection.open();
    if (m_table.isEmpty()) throw DatabaseError(QStringLiteral("%1: no table is set.").arg(name()));

    // The master link in force from now until the next close.
    std::vector<int> linkFields, masterLinkFields;
    Dataset* master = m_masterSource ? m_masterSource->dataset() : nullptr;
    if (master) {
        const QStringList mine = splitFieldList(m_indexFieldNames);
        const QStringList theirs = splitFieldList(m_masterFields);
        if (mine.isEmpty() || mine.size() != theirs.size())
            throw DatabaseError(
                QStringLiteral("%1: the index fields \"%2\" do not pair with the master fields \"%3\".")
                    .arg(name(), m_indexFieldNames, m_masterFields));
        for (const QString& f : mine) linkFields.push_back(checkedFieldIndex(f));
        for (const QString& f : theirs) masterLinkFields.push_back(master->checkedFieldIndex(f));
    }

    m_statements.clear();  // the link may differ from the last opening's
    // From here on load() reads a detail's rows by the master's key.
    m_view.setLink(master, std::move(linkFields), std::move(masterLinkFields));
    try {
        load();
    } catch (...) {
        m_view.clearLink();
        clearSnapshot();
        throw;
    }
    if (master) {
        master->registerDetail(this);
        m_view.indexAll(m_store);
        m_view.showKey(m_view.masterKey(), master->currentRow());
    }
    ++m_generation;
    m_state = State::Browse;
    m_modified = false;
    rebuildView();
    m_current = m_view.empty() ? -1 : 0;
    m_bof = true;
    m_eof = m_view.empty();
    Q_EMIT stateChanged();
    Q_EMIT opened();
    notify(Change::Rows);
}

void Dataset::close() {
    if (!isOpen()) return;
    // An unposted change is dropped, as closing a table does.
    m_state = State::Browse;
    m_modified = false;
    m_statements.clear();
    detachFromMaster();
    clearSnapshot();
    m_view.setSort(QString());
    m_state = State::Inactive;
    m_eof = m_bof = true;
    Q_EMIT stateChanged();
    Q_EMIT closed();
    notify(Change::Rows);
}

void Dataset::refresh() {
    requireOpen("refresh");
    checkBrowseMode();
    const int row = currentRow();
    const QVariant key = (row >= 0 && m_keyField >= 0) ? m_store.value(row, m_keyField) : QVariant();
    const int oldPos = m_current;
    reloadRows();
    rebuildView();
    int pos = -1;
    if (!key.isNull()) {
        const int r = findByKey(key.toLongLong());
        if (r >= 0) pos = m_view.positionOf(r);
    }
    if (pos < 0 && !m_view.empty()) pos = std::clamp(oldPos, 0, m_view.size() - 1);
    m_current = m_view.empty() ? -1 : pos;
    m_eof = m_bof = m_view.empty();
    notify(Change::Rows);
}

void Dataset::reloadRows() {
    try {
        load();
    } catch (...) {
        // Nothing sensible is left to show: the table counts as closed until it is opened again.
        detachFromMaster();
        clearSnapshot();
        m_state = State::Inactive;
        m_eof = m_bof = true;
        Q_EMIT stateChanged();
        Q_EMIT closed();
        notify(Change::Rows);
        throw;
    }
    m_view.indexAll(m_store);
    ++m_generation;
}

bool Dataset::readsByKey() const {
    if (!m_view.master() || m_view.linkFields().empty() || m_lookupSource) return false;
    for (int f : m_view.linkFields())
        if (m_fields[size_t(f)].role != FieldRole::Data) return false;
    return true;
}

int Dataset::findByKey(qint64 key) const {
    if (m_keyField < 0 || !isOpen()) return -1;
    return m_store.findFirst(m_keyField, qlonglong(key));
}

// ------------------------------------------------------------------------------------------------
// Filter and sort

void Dataset::rebuildView() { m_view.rebuild(*this, m_store, m_fields, editing() ? m_current : -1); }

void Dataset::setFilter(const QString& text) {
    if (isOpen()) {
        checkBrowseMode();
    }
    // Parse first: a text that cannot be read leaves the list as it was.
    std::unique_ptr<Filter> parsed;
    if (!text.trimmed().isEmpty())
        parsed =
            std::make_unique<Filter>(Filter::parse(text, [this](const QString& n) { return fieldIndex(n); }));
    m_view.setFilter(text, std::move(parsed));
    if (isOpen() && m_view.filtered()) {
        rebuildView();
        // Flags before notifying: a detail that follows may throw.
        m_bof = true;
        m_eof = m_view.empty();
        setCurrent(m_view.empty() ? -1 : 0, Change::Rows);
    }
}

void Dataset::setFiltered(bool on) {
    if (on == m_view.filtered()) return;
    if (isOpen()) checkBrowseMode();
    m_view.setFiltered(on);
    if (isOpen()) {
        rebuildView();
        m_bof = true;
        m_eof = m_view.empty();
        setCurrent(m_view.empty() ? -1 : 0, Change::Rows);
    }
}

void Dataset::setSort(const QString& text) {
    requireOpen("sort");
    checkBrowseMode();
    const QString old = m_view.sortText();
    m_view.setSort(text.trimmed());
    const int row = currentRow();
    try {
        rebuildView();
    } catch (...) {
        m_view.setSort(old);
        rebuildView();
        throw;
    }
    // The current row stays current; it just stands elsewhere. A row posted outside the filter or
    // the master's key is not taken back into the view: then the first row, as after first().
    const int pos = m_view.positionOf(row);
    if (pos < 0) {
        m_bof = true;
        m_eof = m_view.empty();
    }
    setCurrent(pos < 0 ? (m_view.empty() ? -1 : 0) : pos, Change::Rows);
}

// ------------------------------------------------------------------------------------------------
// Navigation

int Dataset::currentRow() const {
    return (m_current >= 0 && m_current < m_view.size()) ? m_view.at(m_current) : -1;
}

void Dataset::setCurrent(int viewRow, Change why) {
    m_current = viewRow;
    notify(why);
}

void Dataset::notify(Change what) {
    Q_EMIT changed(what);
    // Copy: a detail may close itself or others while following.
    const std::vector<Dataset*> details = m_details;
    for (Dataset* d : details) d->masterChanged();
}

void Dataset::first() {
    requireOpen("move");
    checkBrowseMode();
    m_bof = true;
    m_eof = m_view.empty();
    setCurrent(m_view.empty() ? -1 : 0, Change::Scroll);
}

void Dataset::next() {
    requireOpen("move");
    checkBrowseMode();
    if (m_current + 1 < m_view.size()) {
        m_bof = m_eof = false;
        setCurrent(m_current + 1, Change::Scroll);
    } else {
        m_eof = true;
    }
}

void Dataset::prior() {
    requireOpen("move");
    checkBrowseMode();
    if (m_current > 0) {
        m_bof = m_eof = false;
        setCurrent(m_current - 1, Change::Scroll);
    } else {
        m_bof = true;
    }
}

void Dataset::last() {
    requireOpen("move");
    checkBrowseMode();
    m_eof = true;
    m_bof = m_view.empty();
    setCurrent(m_view.size() - 1, Change::Scroll);
}

void Dataset::moveTo(int viewRow) {
    requireOpen("move");
    if (viewRow == m_current || viewRow < 0 || viewRow >= m_view.size()) return;
    const int target = m_view.at(viewRow);
    checkBrowseMode();  // may drop an untouched new row, which shifts the rows after it
    const int pos = m_view.positionOf(target);
    if (pos < 0) return;
    m_bof = m_eof = false;
    setCurrent(pos, Change::Scroll);
}

Dataset::Bookmark Dataset::bookmark() const { return Bookmark{currentRow(), m_generation}; }

Dataset::Bookmark Dataset::bookmarkAt(int viewRow) const {
    if (!isOpen() || viewRow < 0 || viewRow >= m_view.size()) return {};
    return Bookmark{m_view.at(viewRow), m_generation};
}

bool Dataset::bookmarkValid(const Bookmark& b) const {
    return isOpen() && b.valid() && b.generation == m_generation && m_view.positionOf(b.row) >= 0;
}

void Dataset::gotoBookmark(const Bookmark& b) {
    requireOpen("move");
    checkBrowseMode();
    if (!b.valid()) return;  // taken on an empty table: nothing to go back to
    const int pos = m_view.positionOf(b.row);
    if (b.generation != m_generation || pos < 0)
        throw DatabaseError(tr("The row that was current is no longer there."));
    m_bof = m_eof = false;
    if (pos != m_current) setCurrent(pos, Change::Scroll);
}

// ------------------------------------------------------------------------------------------------
// Following the master

void Dataset::registerDetail(Dataset* d) {
    if (std::find(m_details.begin(), m_details.end(), d) == m_details.end()) m_details.push_back(d);
}

void Dataset::unregisterDetail(Dataset* d) {
    m_details.erase(std::remove(m_details.begin(), m_details.end(), d), m_details.end());
}

void Dataset::detachFromMaster() {
    if (m_view.master()) m_view.master()->unregisterDetail(this);
    m_view.clearLink();
}

void Dataset::masterChanged() {
    Dataset* master = m_view.master();
    if (!isOpen() || !master) return;
    const QString key = m_view.masterKey();
    const int masterRow = master->currentRow();
    if (m_view.keySet() && key == m_view.shownKey()) {
        m_view.setKeyMasterRow(masterRow);
        return;
    }
    // The master row just got its key by being posted: a new row started here keeps standing,
    // now for that key.
    if (m_state == State::Insert && masterRow == m_view.keyMasterRow() && m_newRow >= 0) {
        m_view.setShownKey(key);
        const std::vector<int>& fields = m_view.linkFields();
        for (size_t i = 0; i < fields.size(); ++i)
            m_buffer[size_t(fields[i])] = master->value(m_view.masterLinkFields()[i]);
        const int pending = m_newRow;
        rebuildView();
        m_view.append(pending);
        m_current = m_view.size() - 1;
        notify(Change::Rows);
        return;
    }
    checkBrowseMode();
    m_view.showKey(key, masterRow);
    if (readsByKey()) reloadRows();  // the new key's rows, as the database holds them now
    rebuildView();
    m_bof = true;
    m_eof = m_view.empty();
    setCurrent(m_view.empty() ? -1 : 0, Change::Rows);
}

// ------------------------------------------------------------------------------------------------
// Editing

void Dataset::setValue(int field, const QVariant& v) {
    const FieldDef& f = m_fields[size_t(field)];
    if (m_calcContext >= 0) {
        // Inside the calc-fields handler: calculated fields of the row being computed.
        if (f.role != FieldRole::Calculated)
            throw DatabaseError(
                QStringLiteral("%1: only calculated fields can be set while they are computed.").arg(name()));
        const QVariant c = coerce(f, v);
        if (m_calcContext == currentRow() && editing())
            m_buffer[size_t(field)] = c;
        else
            m_store.setValue(m_calcContext, field, c);
        return;
    }
    requireOpen("change a field");
    if (f.role == FieldRole::Lookup)
        throw DatabaseError(
            QStringLiteral("%1: the field %2 is looked up and cannot be set.").arg(name(), f.name));
    if (f.kind == FieldKind::AutoKey)
        throw DatabaseError(
            QStringLiteral("%1: the field %2 is assigned by the database.").arg(name(), f.name));
    if (m_state != State::Edit && m_state != State::Insert)
        throw DatabaseError(QStringLiteral("%1: the table is not in edit or insert mode.").arg(name()));
    const QVariant c = coerce(f, v);  // throws before anything changes
    m_buffer[size_t(field)] = c;
    m_modified = true;
    if (m_calcFields) calcRow(currentRow());
    notify(Change::Record);
}

void Dataset::edit() {
    requireOpen("edit");
    if (m_state == State::Edit || m_state == State::Insert) return;
    if (m_view.empty()) {
        append();
        return;
    }
    const int row = currentRow();
    m_buffer.assign(m_fields.size(), QVariant());
    for (int i = 0; i < fieldCount(); ++i)
        if (m_fields[size_t(i)].role != FieldRole::Lookup) m_buffer[size_t(i)] = m_store.value(row, i);
    m_state = State::Edit;
    m_modified = false;
    Q_EMIT stateChanged();
}

void Dataset::insert() {
    requireOpen("insert");
    checkBrowseMode();
    const int pos = m_current < 0 ? 0 : m_current;
    const int row = m_store.appendRow();  // alive once posted
    m_newRow = row;
    m_view.insert(pos, row);
    m_current = pos;
    m_buffer.assign(m_fields.size(), QVariant());
    // A new detail row belongs to the master's current row.
    if (Dataset* master = m_view.master()) {
        const std::vector<int>& fields = m_view.linkFields();
        for (size_t i = 0; i < fields.size(); ++i)
            m_buffer[size_t(fields[i])] = master->value(m_view.masterLinkFields()[i]);
    }
    m_state = State::Insert;
    m_modified = false;
    m_eof = m_bof = false;
    if (m_calcFields) calcRow(row);
    Q_EMIT stateChanged();
    notify(Change::Rows);
}

void Dataset::append() {
    requireOpen("append");
    checkBrowseMode();
    insert();
    // Move the new row to the end of the view.
    const int row = m_view.at(m_current);
    m_view.removeAt(m_current);
    m_view.append(row);
    m_current = m_view.size() - 1;
    notify(Change::Rows);
}

void Dataset::cancel() {
    if (m_state == State::Insert) {
        const int pos = m_current;
        m_view.removeAt(m_view.positionOf(m_newRow));
        m_newRow = -1;
        m_buffer.clear();
        m_state = State::Browse;
        m_modified = false;
        m_current = m_view.empty() ? -1 : std::min(pos, m_view.size() - 1);
        m_eof = m_bof = m_view.empty();
        Q_EMIT stateChanged();
        notify(Change::Rows);
    } else if (m_state == State::Edit) {
        m_buffer.clear();
        m_state = State::Browse;
        m_modified = false;
        if (m_calcFields) calcRow(currentRow());
        Q_EMIT stateChanged();
        notify(Change::Record);
    }
}

void Dataset::checkBrowseMode() {
    if (m_state == State::Edit || m_state == State::Insert) {
        if (m_modified)
            post();
        else
            cancel();
    }
}

void Dataset::writeInsert() {
    const qint64 key = m_statements.insert(m_buffer);
    if (m_keyField >= 0) m_buffer[size_t(m_keyField)] = qlonglong(key);
}

bool Dataset::writeUpdate() {
    if (m_keyField < 0)
        throw DatabaseError(QStringLiteral("%1: rows without a key cannot be changed.").arg(name()));
    const int row = currentRow();
    // Only the columns whose value differs from what was read are written: another program
    // working on the same file may have changed the others since, and its values stand.
    quint64 changed = 0;
    for (int i = 0; i < fieldCount(); ++i) {
        const FieldDef& f = m_fields[size_t(i)];
        if (f.role == FieldRole::Data && f.kind != FieldKind::AutoKey &&
            m_buffer[size_t(i)] != m_store.value(row, i)) {
            if (i >= 64) throw DatabaseError(QStringLiteral("%1: too many columns to write.").arg(name()));
            changed |= quint64(1) << i;
        }
    }
    if (changed == 0) return false;
    // Deleted since it was read (by another program, or by a trigger): the change would be lost unseen.
    if (!m_statements.update(changed, m_buffer, m_keyField, m_store.value(row, m_keyField).toLongLong()))
        throw RowGoneError(
            tr("This row was deleted after it was shown here, by another program working on "
               "the same database or together with the row it belonged to. Your change to it was "
               "not saved."));
    return true;
}

void Dataset::forgetRow(int row) {
    if (m_view.master()) m_view.indexRemove(m_store, row);
    m_store.setAlive(row, false);
    m_store.touch();
    const int pos = m_view.positionOf(row);
    if (pos < 0) return;
    m_view.removeAt(pos);
    if (m_current > pos || m_current >= m_view.size()) --m_current;
    if (m_view.empty()) m_current = -1;
    m_eof = m_view.empty();
    m_bof = m_current <= 0;
}

void Dataset::post() {
    requireOpen("post");
    if (m_state != State::Edit && m_state != State::Insert) return;
    const int row = currentRow();
    // Booleans have no empty state in the table.
    for (int i = 0; i < fieldCount(); ++i)
        if (m_fields[size_t(i)].kind == FieldKind::Boolean && m_fields[size_t(i)].role == FieldRole::Data &&
            m_buffer[size_t(i)].isNull())
            m_buffer[size_t(i)] = false;
    const bool inserting = m_state == State::Insert;
    bool written = true;
    try {
        if (inserting)
            writeInsert();  // throws with the row still being entered
        else
            written = writeUpdate();
    } catch (const RowGoneError&) {
        // Nothing of the edit can be saved any more: the row leaves this snapshot too, so that no
        // later move or close tries again and says it again.
        m_buffer.clear();
        m_state = State::Browse;
        m_modified = false;
        forgetRow(row);
        Q_EMIT stateChanged();
        notify(Change::Rows);
        throw;
    } catch (...) {
        // Inside a transaction the failure undoes the whole operation: the row is dropped, so that
        // moving off it later cannot write it on its own, outside the transaction. A file that can
        // only be read would refuse every later try again: the edit goes back to what is stored.
        if (m_connection.inTransaction() || m_connection.readOnly()) {
            try {
                cancel();
            } catch (...) {
                // The write's error is the one to report.
            }
        }
        throw;
    }
    const bool linked = m_view.master() != nullptr;
    if (inserting) {
        for (int i = 0; i < fieldCount(); ++i)
            if (m_fields[size_t(i)].role != FieldRole::Lookup) m_store.setValue(row, i, m_buffer[size_t(i)]);
        m_store.setAlive(row, true);
        m_newRow = -1;
        if (linked) m_view.indexAdd(m_store, row);
    } else {
        // Filed again under its link key only when that changed (loops post thousands of rows).
        bool relinked = false;
        if (linked)
            for (int f : m_view.linkFields())
                relinked = relinked || m_store.value(row, f) != m_buffer[size_t(f)];
        if (relinked) m_view.indexRemove(m_store, row);
        for (int i = 0; i < fieldCount(); ++i)
            if (m_fields[size_t(i)].role != FieldRole::Lookup) m_store.setValue(row, i, m_buffer[size_t(i)]);
        if (relinked) m_view.indexAdd(m_store, row);
    }
    m_buffer.clear();
    m_state = State::Browse;
    m_modified = false;
    if (written) m_store.touch();
    if (m_calcFields) calcRow(row);
    Q_EMIT stateChanged();
    notify(Change::Record);
    Q_EMIT afterPost();
}

void Dataset::remove() {
    requireOpen("delete");
    if (m_state == State::Insert) {
        cancel();
        return;
    }
    if (m_view.empty()) throw DatabaseError(tr("There is no row to delete."));
    if (m_state == State::Edit) {
        m_buffer.clear();
        m_state = State::Browse;
        m_modified = false;
        Q_EMIT stateChanged();
    }
    const int row = currentRow();
    if (m_keyField < 0)
        throw DatabaseError(QStringLiteral("%1: rows without a key cannot be deleted.").arg(name()));
    m_statements.remove(m_keyField, m_store.value(row, m_keyField).toLongLong());
    forgetRow(row);
    notify(Change::Rows);
}

}  // namespace platform::db
