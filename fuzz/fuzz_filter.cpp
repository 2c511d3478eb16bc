// The filter-text parser on any text, and the search filter the windows build from a typed text.
#include <QVariant>
#include <cstdint>
#include <cstring>
#include <limits>

#include "fuzz/FuzzCheck.h"
#include "platform/Errors.h"
#include "platform/db/Filter.h"

using platform::db::Filter;

namespace {

int fieldIndex(const QString& name) {
    if (name.compare(QLatin1String("name_udobra"), Qt::CaseInsensitive) == 0) return 0;
    if (name.compare(QLatin1String("id_udobra"), Qt::CaseInsensitive) == 0) return 1;
    if (name.compare(QLatin1String("kof"), Qt::CaseInsensitive) == 0) return 2;
    return -1;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));

    // Any text: a filter, or the database error that says why not; a filter answers for any value.
    try {
        const Filter f = Filter::parse(text, fieldIndex);
        FUZZ_CHECK(f.field() >= 0 && f.field() <= 2);
        for (const QVariant& v : {QVariant(), QVariant(text), QVariant(qlonglong(7)), QVariant(-0.5),
                                  QVariant(true), QVariant(std::numeric_limits<double>::quiet_NaN())})
            (void)f.matches(v);
    } catch (const platform::DatabaseError& e) {
        FUZZ_CHECK(!e.message().isEmpty());
    }

    // A search text stands for itself, whatever characters it holds.
    const Filter search =
        Filter::parse(QStringLiteral("name_udobra like %") + text + QStringLiteral("%"), fieldIndex);
    FUZZ_CHECK(search.matches(text));
    FUZZ_CHECK(search.matches(QStringLiteral("<") + text + QStringLiteral(">")));
    if (!text.isEmpty()) FUZZ_CHECK(!search.matches(QString()));

    // A key filter as the calculator builds it matches that key and no other.
    if (size >= sizeof(qint64)) {
        qint64 key = 0;
        std::memcpy(&key, data, sizeof key);
        const Filter byKey = Filter::parse(QStringLiteral("id_udobra=") + QString::number(key), fieldIndex);
        FUZZ_CHECK(byKey.matches(qlonglong(key)));
        FUZZ_CHECK(!byKey.matches(qlonglong(key ^ 1)));
        FUZZ_CHECK(!byKey.matches(QVariant()));
    }
    return 0;
}
