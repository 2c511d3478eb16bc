/*
 * Turns the operating system's reason for a failed file operation into text in the user's
 * language. A fixed table pairs error numbers with English texts that are marked for Qt
 * translation. Both lookups scan that table in order and translate the first match in the
 * "platform::text" context. A reason the table lacks comes out as the C library gives it.
 */
#include "platform/text/SystemError.h"

#include <QCoreApplication>
#include <cerrno>
#include <cstring>

namespace platform::text {
namespace {

struct Reason {
    int err;
    const char* text;
};

// The reasons a person can do something about.
constexpr Reason kReasons[] = {
    {ENOSPC, QT_TRANSLATE_NOOP("platform::text", "the disk is full")},
    {EDQUOT, QT_TRANSLATE_NOOP("platform::text", "the disk quota is used up")},
    {EFBIG, QT_TRANSLATE_NOOP("platform::text", "the file is too large")},
    {EACCES, QT_TRANSLATE_NOOP("platform::text", "permission denied")},
    {EPERM, QT_TRANSLATE_NOOP("platform::text", "the operation is not permitted")},
    {EROFS, QT_TRANSLATE_NOOP("platform::text", "the file system is read-only")},
    {ENOENT, QT_TRANSLATE_NOOP("platform::text", "no such file or folder")},
    {ENOTDIR, QT_TRANSLATE_NOOP("platform::text", "a part of the path is not a folder")},
    {EISDIR, QT_TRANSLATE_NOOP("platform::text", "it is a folder")},
    {EEXIST, QT_TRANSLATE_NOOP("platform::text", "the file already exists")},
    {ENAMETOOLONG, QT_TRANSLATE_NOOP("platform::text", "the name is too long")},
    {EIO, QT_TRANSLATE_NOOP("platform::text", "a read or write error of the disk")},
    {EMFILE, QT_TRANSLATE_NOOP("platform::text", "too many open files")},
    {ENOMEM, QT_TRANSLATE_NOOP("platform::text", "not enough memory")},
};

}  // namespace

// Looks the number up in the table; for an unlisted number it returns strerror's text, decoded
// from the local 8-bit encoding.
QString systemErrorText(int err) {
    for (const Reason& r : kReasons)
        if (r.err == err) return QCoreApplication::translate("platform::text", r.text);
    return QString::fromLocal8Bit(std::strerror(err));
}

// This matches only when Qt's text equals strerror's text for a listed number exactly, so both
// must come from the same C library and locale; any other text is returned unchanged.
QString systemErrorText(const QString& systemText) {
    for (const Reason& r : kReasons)
        if (systemText == QString::fromLocal8Bit(std::strerror(r.err)))
            return QCoreApplication::translate("platform::text", r.text);
    return systemText;
}

}  // namespace platform::text
