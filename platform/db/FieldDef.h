#pragma once
// What a dataset declares of each of its fields.
#include <QString>
#include <QVariant>

namespace platform::db {

class Dataset;

enum class FieldKind { AutoKey, Integer, Real, Text, Boolean };
enum class FieldRole { Data, Lookup, Calculated };

struct FieldDef {
    QString name;
    FieldKind kind = FieldKind::Integer;
    int size = 0;  // longest text in characters; 0 = no limit
    FieldRole role = FieldRole::Data;
    int displayWidth = 0;
    // Lookups: the first row of `lookupDataset` whose `lookupKeyField` equals this dataset's
    // `keyField` (a data field or a lookup declared earlier) gives `lookupResultField`.
    QString keyField;
    Dataset* lookupDataset = nullptr;
    QString lookupKeyField;
    QString lookupResultField;
    int keyIndex = -1;  // resolved when the lookup is declared
    int lookupKeyIndex = -1;
    int lookupResultIndex = -1;
};

// Brings a value into the field's kind; an invalid QVariant stays null. Throws DatabaseError for a
// value the field cannot hold, saying so in the words of the person who typed it.
QVariant coerce(const FieldDef& f, const QVariant& v);

}  // namespace platform::db
