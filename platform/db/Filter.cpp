/*
 * Parses a one-condition filter text into a Filter and tests field values against it. parse reads
 * a field name and resolves it through the caller's fieldIndex. It then reads either a like
 * pattern or a comparison operator followed by a value, which parseValue reads. matches and
 * matchesText test like patterns by a case-insensitive contains, prefix, suffix or equality. Other
 * operators go through compare, which orders null first, numbers by value and everything else as
 * text without case. A failure throws DatabaseError quoting the whole filter text.
 */
#include "platform/db/Filter.h"

#include "platform/Errors.h"

namespace platform::db {
namespace {

// Never returns, which lets parseValue and parse end in a call to it without a return statement.
[[noreturn]] void bad(const QString& text, const QString& why) {
    throw DatabaseError(QStringLiteral("Cannot apply the filter \"%1\": %2.").arg(text, why));
}

bool isIdentChar(QChar c) { return c.isLetterOrNumber() || c == QLatin1Char('_'); }

QVariant parseValue(const QString& text, const QString& all) {
    const QString t = text.trimmed();
    if (t.isEmpty()) bad(all, QStringLiteral("a value is missing"));
    // Quoted text: the outer quotes are dropped and each doubled quote inside becomes one, so
    // 'it''s' gives it's.
    if (t.size() >= 2 && t.startsWith(QLatin1Char('\'')) && t.endsWith(QLatin1Char('\''))) {
        QString inner = t.mid(1, t.size() - 2);
        inner.replace(QStringLiteral("''"), QStringLiteral("'"));
        return inner;
    }
    if (t.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0) return true;
    if (t.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0) return false;
    // null returns an invalid QVariant, which matches() handles as the null operand.
    if (t.compare(QLatin1String("null"), Qt::CaseInsensitive) == 0) return QVariant();
    bool ok = false;
    // Integers are tried before doubles, so "5" stays a qlonglong and compares exactly, while
    // "5.5" falls through to a double.
    const qlonglong i = t.toLongLong(&ok);
    if (ok) return i;
    const double d = t.toDouble(&ok);  // filter texts are program-made: always a dot
    if (ok) return d;
    bad(all, QStringLiteral("\"%1\" is not a value").arg(t));
}

int compare(const QVariant& a, const QVariant& b) {
    // Null sorts before every non-null value and equals only null.
    if (a.isNull() || b.isNull()) return a.isNull() == b.isNull() ? 0 : (a.isNull() ? -1 : 1);
    const auto ta = a.typeId(), tb = b.typeId();
    // Bool and Int count as numbers too, so true compares as 1 against an integer field.
    const bool na =
        ta == QMetaType::LongLong || ta == QMetaType::Double || ta == QMetaType::Bool || ta == QMetaType::Int;
    const bool nb =
        tb == QMetaType::LongLong || tb == QMetaType::Double || tb == QMetaType::Bool || tb == QMetaType::Int;
    if (na && nb) {
        // Keys compare exactly: as doubles, integers beyond 2^53 would pass for their neighbours.
        if (ta != QMetaType::Double && tb != QMetaType::Double) {
            const qint64 x = a.toLongLong(), y = b.toLongLong();
            return x < y ? -1 : (x > y ? 1 : 0);
        }
        // A double on either side makes both compare as doubles, so 2 and 2.0 are equal.
        const double x = a.toDouble(), y = b.toDouble();
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    // Any pair that is not two numbers compares its string forms without case. So 10 against the
    // text '9' gives less, by text order.
    return a.toString().compare(b.toString(), Qt::CaseInsensitive);
}

}  // namespace

Filter Filter::parse(const QString& text, const std::function<int(const QString&)>& fieldIndex) {
    Filter f;
    int i = 0;
    const int n = int(text.size());
    while (i < n && text[i].isSpace()) ++i;
    const int nameStart = i;
    while (i < n && isIdentChar(text[i])) ++i;
    const QString name = text.mid(nameStart, i - nameStart);
    if (name.isEmpty()) bad(text, QStringLiteral("a field name is missing"));
    f.m_field = fieldIndex(name);
    if (f.m_field < 0) bad(text, QStringLiteral("there is no field \"%1\"").arg(name));
    while (i < n && text[i].isSpace()) ++i;

    // like counts only as a whole word, followed by the end or a blank. With nothing after it, the
    // pattern is empty and matches only an empty text.
    if (text.mid(i, 4).compare(QLatin1String("like"), Qt::CaseInsensitive) == 0 &&
        (i + 4 == n || text[i + 4].isSpace())) {
        f.m_op = Op::Like;
        i += 4;
        if (i < n) ++i;  // the one blank after "like"; the pattern is the rest, as it stands
        QString pattern = text.mid(i);
        // Only one '%' is taken from each end, so for "%%a" the needle is "%a". A lone "%" leaves
        // an empty needle with anyBefore set, and the suffix test passes for every text.
        if (pattern.startsWith(QLatin1Char('%'))) {
            f.m_anyBefore = true;
            pattern.remove(0, 1);
        }
        if (pattern.endsWith(QLatin1Char('%'))) {
            f.m_anyAfter = true;
            pattern.chop(1);
        }
        f.m_needle = pattern;
        return f;
    }

    // Two-character operators come first, so "<=" is not read as "<" followed by a value starting
    // with "=".
    static const struct {
        const char* text;
        Op op;
    } ops[] = {{"<>", Op::Ne}, {"<=", Op::Le}, {">=", Op::Ge}, {"=", Op::Eq}, {"<", Op::Lt}, {">", Op::Gt}};
    for (const auto& o : ops) {
        const QLatin1String t(o.text);
        if (text.mid(i, t.size()) == t) {
            f.m_op = o.op;
            // The value is the rest of the text after the operator; parseValue trims it and throws
            // if it cannot read it.
            f.m_value = parseValue(text.mid(i + int(t.size())), text);
            return f;
        }
    }
    bad(text, QStringLiteral("an operator is missing"));
}

bool Filter::likeMatches(const QString& s) const {
    // Both ends open: contains. Only the start open: suffix. Only the end open: prefix. Neither
    // open: the whole text must equal the needle. All compare without case.
    if (m_anyBefore && m_anyAfter) return s.contains(m_needle, Qt::CaseInsensitive);
    if (m_anyBefore) return s.endsWith(m_needle, Qt::CaseInsensitive);
    if (m_anyAfter) return s.startsWith(m_needle, Qt::CaseInsensitive);
    return s.compare(m_needle, Qt::CaseInsensitive) == 0;
}

bool Filter::matchesText(const QString& text) const {
    return m_op == Op::Like ? likeMatches(text) : matches(QVariant(text));
}

bool Filter::matches(const QVariant& value) const {
    if (m_op == Op::Like) {
        // A null value never matches a like pattern, not even "%".
        if (value.isNull()) return false;
        return likeMatches(value.toString());
    }
    if (m_value.isNull() || value.isNull()) {
        // Comparing with null: only "= null" and "<> null" mean something.
        if (m_op == Op::Eq) return value.isNull() && m_value.isNull();
        if (m_op == Op::Ne) return value.isNull() != m_value.isNull();
        // So "< null", or "x > 5" with x null, never matches.
        return false;
    }
    const int c = compare(value, m_value);
    switch (m_op) {
        case Op::Eq:
            return c == 0;
        case Op::Ne:
            return c != 0;
        case Op::Lt:
            return c < 0;
        case Op::Gt:
            return c > 0;
        case Op::Le:
            return c <= 0;
        case Op::Ge:
            return c >= 0;
        case Op::Like:
            break;
    }
    return false;
}

}  // namespace platform::db
