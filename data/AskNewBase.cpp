/*
 * Asks whether to create a missing database file and creates it on a yes, reporting Created,
 * Declined or Failed. The question goes to a Yes/No box, or to stderr when VELMORA_NEWBASE_ANSWER
 * is set, and then that variable's value is the answer. A failure is always written to stderr, and
 * also shown in an OK box only when no answer variable is set. An existing file or link fails
 * before anything is asked.
 */
#include "data/AskNewBase.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QMessageBox>
#include <QTextStream>

#include "data/NewBase.h"
#include "platform/Errors.h"

namespace data {
namespace {

const QString kCaption = QStringLiteral("Velmora");

// Russian captions whatever the system language: the question is Russian too.
bool askYesNo(const QString& question) {
    QMessageBox box(QMessageBox::NoIcon, kCaption, question, QMessageBox::Yes | QMessageBox::No);
    box.button(QMessageBox::Yes)->setText(QStringLiteral("Да"));
    box.button(QMessageBox::No)->setText(QStringLiteral("Нет"));
    // Enter picks Yes and Esc picks No.
    box.setDefaultButton(QMessageBox::Yes);
    box.setEscapeButton(QMessageBox::No);
    // Any result but Yes, closing the window included, counts as No.
    return box.exec() == QMessageBox::Yes;
}

void tell(const QString& text) {
    QMessageBox box(QMessageBox::NoIcon, kCaption, text, QMessageBox::Ok);
    box.exec();
}

}  // namespace

QString creationQuestion(const QString& path, bool withStarterData) {
    const QFileInfo file(path);
    // The folder is absolute and in native separators even for a relative path: "base.mdb" names
    // the current folder.
    return QStringLiteral("В папке %1 нет базы данных %2.\n\n")
               .arg(QDir::toNativeSeparators(file.absolutePath()), file.fileName()) +
           (withStarterData
                ? QStringLiteral("Создать её со стартовыми справочниками (элементы, удобрения, культуры)?")
                : QStringLiteral("Создать её с пустыми таблицами?"));
}

AskResult askAndCreate(const QString& path, bool withStarterData) {
    QTextStream err(stderr);
    // Only the variable's presence selects the scripted mode; its value is read below.
    const bool scripted = qEnvironmentVariableIsSet("VELMORA_NEWBASE_ANSWER");
    const auto failed = [&](const QString& message) {
        err << "velmora-newbase: " << message << "\n" << Qt::flush;
        if (!scripted)
            tell(QStringLiteral("Не удалось создать %1.\n\n%2").arg(QFileInfo(path).fileName(), message));
        return AskResult::Failed;
    };
    // A file that is there is no question.
    const QFileInfo file(path);
    // isSymLink also catches a dangling link, for which exists() is false.
    if (file.exists() || file.isSymLink())
        return failed(QCoreApplication::translate("data::NewFile", "%1 already exists; it is left as it is.")
                          .arg(QDir::toNativeSeparators(path)));

    const QString question = creationQuestion(path, withStarterData);
    bool yes = false;
    if (scripted) {
        err << question << "\n" << Qt::flush;
        // Only exactly "yes" agrees; "Yes", "no" or an empty value decline.
        yes = qgetenv("VELMORA_NEWBASE_ANSWER") == "yes";
    } else {
        yes = askYesNo(question);
    }
    if (!yes) return AskResult::Declined;
    // Only platform::Error becomes Failed; any other exception leaves this function.
    try {
        createBase(path, withStarterData);
        return AskResult::Created;
    } catch (const platform::Error& e) {
        return failed(e.message());
    }
}

}  // namespace data
