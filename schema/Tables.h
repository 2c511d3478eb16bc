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
using platform::db::Field;

// Handles on the fields the calculation reads and writes, grouped by table object. They are
// resolved once, when the tables are declared: a name that its table does not declare throws
// there, at start-up, and never becomes a field index of -1 in the middle of a calculation.
struct CalculationFields {
    struct {
        Field id_kult, name_kult;
    } ADOTable3;
    struct {
        Field id_el, name_el, vega, cvet, rachet, vaga_calc, cvet_calc;
    } ADOTable2;
    struct {
        Field id_element, kol_element, kof, id_el;
    } T_SOS;
    struct {
        Field id_element, Smallname_element, kof;
    } T_Element;
    struct {
        Field id_udobra;
    } T_Udobra;
    struct {
        Field id_rachet, id_udobra, kol, name;
    } T_rachet;
    struct {
        Field id_head_rar, name_rar;
    } T_HEAD_RAR;
    struct {
        Field id_head_rar, id_udobra, kol, kol_temp, name;
    } T_save_rar;
};

inline const QString kConnectionString =
    QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=base.mdb;Persist Security Info=False");

class Tables : public QObject {
    Q_OBJECT
  public:
    explicit Tables(QObject* parent = nullptr);
    ~Tables() override;

    // What the program expects of base.mdb: the tables and columns the table objects read, as
    // their data fields declare them.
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

    CalculationFields fields;

    // Opens every table object and the connection in the fixed order of open-all; closes them in
    // the fixed order of close-all.
    void openAll();
    void closeAll();

    // All twelve, for code that treats them alike.
    std::vector<Dataset*> all();
};

}  // namespace schema
