#pragma once
// Records every message box and answers from a script (OK once the script has run out), so window
// tests never wait for a click.
#include <QList>
#include <QMessageBox>
#include <QStringList>

#include "platform/ui/Application.h"

namespace testing_support {

class Answers {
  public:
    struct Asked {
        QString text;
        QString caption;
        QMessageBox::StandardButtons buttons;
    };

    Answers() {
        platform::ui::Application::setAnswerer(
            [this](const QString& text, const QString& caption, QMessageBox::StandardButtons buttons) {
                asked << Asked{text, caption, buttons};
                return script.isEmpty() ? QMessageBox::Ok : script.takeFirst();
            });
    }
    ~Answers() {
        // A box nobody expected must not hang the next test either.
        platform::ui::Application::setAnswerer(
            [](const QString& text, const QString&, QMessageBox::StandardButtons) {
                qWarning("unexpected message box: %s", qPrintable(text));
                return QMessageBox::Ok;
            });
    }
    Answers(const Answers&) = delete;
    Answers& operator=(const Answers&) = delete;

    QStringList texts() const {
        QStringList out;
        for (const Asked& a : asked) out << a.text;
        return out;
    }

    QList<Asked> asked;
    QList<QMessageBox::StandardButton> script;
};

}  // namespace testing_support
