/*
 * Checks a value typed into a cell and converts it to the kind its field declares. coerce switches
 * on the field's kind. It returns a QVariant of that kind, or null for a null or invalid input, or
 * it throws DatabaseError with a translated message. For a value that does not parse, notOfKind
 * builds that message and includes the offending input. Text is checked for length, control
 * characters and broken surrogate pairs. Numbers are parsed, then rejected when they are not
 * finite or, for whole-number kinds, not whole.
 */
#include "platform/db/FieldDef.h"

#include <QCoreApplication>
#include <cmath>

#include "platform/Errors.h"

namespace platform::db {

namespace {

// Gives the message for a value that does not parse as the field's kind. AutoKey shares the
// whole-number wording with Integer. coerce never calls it for Text, which gets an empty string.
QString notOfKind(FieldKind k, const QString& text) {
    switch (k) {
        case FieldKind::AutoKey:
        case FieldKind::Integer:
            return QCoreApplication::translate("platform::db::Dataset", "'%1' is not a whole number.")
                .arg(quotedInput(text));
        case FieldKind::Real:
            return QCoreApplication::translate("platform::db::Dataset", "'%1' is not a number.")
                .arg(quotedInput(text));
        case FieldKind::Boolean:
            return QCoreApplication::translate("platform::db::Dataset", "'%1' is neither yes nor no.")
                .arg(quotedInput(text));
        case FieldKind::Text:
            break;
    }
    return {};
}

}  // namespace

// Brings a value into the field's kind; an invalid QVariant stays null. The messages speak of the
// value only: the person has just typed it into the cell they are looking at.
QVariant coerce(const FieldDef& f, const QVariant& v) {
    // A null or invalid input returns null before any kind check, so clearing a cell never throws.
    if (v.isNull() || !v.isValid()) return {};
    // bad never returns: it always throws. It is typed as returning QVariant so that each case can
    // write `return bad();`.
    const auto bad = [&]() -> QVariant { throw DatabaseError(notOfKind(f.kind, v.toString())); };
    switch (f.kind) {
        case FieldKind::Text: {
            const QString s = v.toString();
            // size counts UTF-16 code units, as QString::size does, and 0 means no limit. With
            // size 10, an 11-unit text throws and the message names 11 and 10.
            if (f.size > 0 && s.size() > f.size)
                throw DatabaseError(
                    QCoreApplication::translate(
                        "platform::db::Dataset",
                        "The text is too long: it has %1 characters, and at most %2 fit here.")
                        .arg(s.size())
                        .arg(f.size));
            // Names hold no line breaks, tabs or other control characters (a paste can bring
            // them along unseen), nor half a character, which UTF-8 could not store.
            for (QChar c : s)
                if (c.category() == QChar::Other_Control)
                    throw DatabaseError(
                        QCoreApplication::translate(
                            "platform::db::Dataset",
                            "The text holds a control character (U+%1), such as a line break or a tab; it is "
                            "not stored.")
                            .arg(QString::number(c.unicode(), 16).toUpper().rightJustified(4, u'0')));
            // isValidUtf16 fails on a lone surrogate, such as one left when a text was cut between
            // the two halves of a pair.
            if (!s.isValidUtf16())
                throw DatabaseError(QCoreApplication::translate(
                    "platform::db::Dataset", "The text holds an incomplete character; it is not stored."));
            return s;
        }
        case FieldKind::Real: {
            bool ok = false;
            const double d = v.toDouble(&ok);
            // The ok flag rejects text such as "abc", and isfinite rejects inf and nan.
            if (!ok || !std::isfinite(d)) return bad();
            return d;
        }
        case FieldKind::Boolean: {
            // Only a string goes through word parsing; every other type uses QVariant::toBool.
            if (v.typeId() == QMetaType::QString) {
                const QString s = v.toString().trimmed();
                // After trimming, "true" or "1" gives true and "false", "0" or empty gives false,
                // with the words compared without case. " Yes " throws.
                if (s.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0 || s == QLatin1String("1"))
                    return true;
                if (s.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0 || s == QLatin1String("0") ||
                    s.isEmpty())
                    return false;
                return bad();
            }
            return v.toBool();
        }
        case FieldKind::AutoKey:
        case FieldKind::Integer: {
            bool ok = false;
            // A double must be whole and within ±9e15, which is below 2^53, where every whole
            // double is exact. So 3.0 becomes 3, while 3.5 or 1e16 throws.
            if (v.typeId() == QMetaType::Double) {
                const double d = v.toDouble();
                if (!std::isfinite(d) || d != std::trunc(d) || std::fabs(d) > 9.0e15) return bad();
                return qlonglong(d);
            }
            // Every other type, strings such as "42" included, goes through toLongLong, whose ok
            // flag rejects "4.2" and words.
            const qlonglong i = v.toLongLong(&ok);
            if (!ok) return bad();
            return i;
        }
    }
    return v;
}

}  // namespace platform::db
