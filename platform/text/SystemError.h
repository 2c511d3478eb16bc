#pragma once
// The operating system's reasons for a failed file operation, in the user's language. The C
// library's own texts (strerror) follow only generated system locales, which a desktop often
// lacks; the common reasons are translated here, others are passed on as the system gives them.
#include <QString>

namespace platform::text {

// The reason for the error number `err` (errno).
QString systemErrorText(int err);

// The same for a text Qt took from the system (QFileDevice::errorString()).
QString systemErrorText(const QString& systemText);

}  // namespace platform::text
