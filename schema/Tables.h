#pragma once
// The program's one connection, its twelve table objects and ten data sources, with their fields,
// lookups, calculated fields and master links, built in one place. Windows reach the tables
// through the one Tables object created at start-up.
#include <QObject>

#include "platform/db/Connection.h"
#include "platform/db/DataSource.h"
#include "platform/db/Dataset.h"

namespace schema {

using platform::db::Connection;
using platform::db::Dataset;
using platform::db::DataSource;

inline const QString kConnectionString =
    QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=base.mdb;Persist Security Info=False");

class Tables : public QObject {
    Q_OBJECT
  public:
    explicit Tables(QObject* parent = nullptr);
    ~Tables() override;

    // What the program expects of base.mdb: the nine tables and their columns.
    static std::vector<platform::db::TableSpec> requiredSchema();

    Connection ADOConnection1;

    // Element reference (Form3): open from the moment its window is created.
    Dataset T_KOF;
    Dataset T_Element;
    // Fertilizer reference (Form2).
    Dataset T_Udobra;
    Dataset T_Sostav_Udobra;
    // Calculator (Form4).
    Dataset T_rachet;
    Dataset T_el;
    Dataset T_SOS;
    Dataset ADOTable3;
    Dataset ADOTable2;
    Dataset T_HEAD_RAR;
    Dataset T_save_rar;
    Dataset ADOTable1;

    DataSource DS_Element;
    DataSource DS_KOF;
    DataSource DS_UDobRA;
    DataSource DS_SOSTAV;
    DataSource DS_rachet;
    DataSource DS_EL;
    DataSource DS_HEAD_RAR;
    DataSource DS_SAVE_RAR;
    DataSource DataSource2;
    DataSource DataSource3;

    // Opens every table object and the connection in the fixed order of open-all; closes them in
    // the fixed order of close-all.
    void openAll();
    void closeAll();

    // All twelve, for code that treats them alike.
    std::vector<Dataset*> all();
};

}  // namespace schema
