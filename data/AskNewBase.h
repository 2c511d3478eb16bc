#pragma once
// The question the launcher has velmora-newbase ask when the data folder has no base.mdb: started
// from the menu there is no terminal to ask in.
#include <QString>

namespace data {

enum class AskResult { Created, Declined, Failed };

// The Russian question for `path`, naming its folder.
QString creationQuestion(const QString& path, bool withStarterData);

// Asks in a Yes/No box and creates `path` on Yes (createBase); a failure is shown in a box and on
// stderr. Needs a QApplication.
//
// Test hook: with VELMORA_NEWBASE_ANSWER=yes or no in the environment no box is shown; the
// question and any failure go to stderr and the variable is the answer.
AskResult askAndCreate(const QString& path, bool withStarterData);

}  // namespace data
