#pragma once
// Filter texts of the form "<field> <op> <value>": op is =, <>, <, >, <=, >= or "like".
// Values: a number, true, false, null or a quoted 'text'. After "like" the rest of the text is the
// pattern: a '%' at its start or end matches anything, every other character (quotes, '%', '_',
// blanks) stands for itself, compared without regard to case. A filter text is never passed to SQL.
#include <QString>
#include <QVariant>
#include <functional>

namespace platform::db {

class Filter {
  public:
    enum class Op { Eq, Ne, Lt, Gt, Le, Ge, Like };

    // `fieldIndex` maps a field name to its index in the dataset, -1 when unknown.
    // Throws DatabaseError for a text it cannot read.
    static Filter parse(const QString& text, const std::function<int(const QString&)>& fieldIndex);

    int field() const { return m_field; }
    // Whether a value of the field passes.
    bool matches(const QVariant& value) const;
    // The same for a text that is not null, without wrapping it in a QVariant (a search filter
    // runs over every name of a large list on each keystroke).
    bool matchesText(const QString& text) const;

  private:
    bool likeMatches(const QString& s) const;

    int m_field = -1;
    Op m_op = Op::Eq;
    QVariant m_value;
    // like: the literal part and where it must stand
    QString m_needle;
    bool m_anyBefore = false;
    bool m_anyAfter = false;
};

}  // namespace platform::db
