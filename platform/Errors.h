#pragma once
// The one small hierarchy of failures. Every failure of the database, of file input-output and of
// number conversion is one of these; the application's default handler shows its message.
#include <QString>
#include <stdexcept>

namespace platform {

class Error : public std::runtime_error {
  public:
    explicit Error(const QString& message) : std::runtime_error(message.toStdString()), m_message(message) {}
    const QString& message() const { return m_message; }

  private:
    QString m_message;
};

class DatabaseError : public Error {
  public:
    using Error::Error;
};

// The row a change was meant for is no longer in the table: another program deleted it since it
// was read.
class RowGoneError : public DatabaseError {
  public:
    using DatabaseError::DatabaseError;
};

class IoError : public Error {
  public:
    using Error::Error;
};

class ConversionError : public Error {
  public:
    using Error::Error;
};

// A person's text as a message quotes it: a pasted page would make a box wider than the screen.
inline QString quotedInput(const QString& text) {
    constexpr qsizetype kShown = 40;
    if (text.size() <= kShown) return text;
    const qsizetype cut = text[kShown - 1].isHighSurrogate() ? kShown - 1 : kShown;
    return text.left(cut) + QChar(0x2026);
}

}  // namespace platform
