/*
 * Declares the program's whole schema in one constructor. Each Dataset gets its table name or SQL,
 * its data fields, and any lookup fields that copy a value from another dataset's matching row.
 * Some also get calculated fields, or master links that keep a detail to the rows of its master's
 * current record. The connection is then given the schema it must find, and the handles the
 * calculation uses are resolved by name. openAll and closeAll work through the datasets in fixed
 * orders, and all() feeds the destructor and the schema list.
 */
#include "schema/Tables.h"

namespace schema {

using platform::db::FieldKind;

namespace {

// Shared by T_Element and T_el, which both read T_element. The Boolean kof is what T_el filters
// on, and id_kof keys an element's coefficient row in T_KOF.
void elementFields(Dataset& d) {
    d.setTableName(QStringLiteral("T_element"));
    d.addField(QStringLiteral("id_element"), FieldKind::AutoKey);
    d.addField(QStringLiteral("Smallname_element"), FieldKind::Text, 10);
    d.addField(QStringLiteral("fullname_element"), FieldKind::Text, 50);
    d.addField(QStringLiteral("kof"), FieldKind::Boolean);
    d.addField(QStringLiteral("id_kof"), FieldKind::Integer);
}

// Shared by T_KOF and ADOTable1, both over t_kof. id_element is the element a coefficient leads
// to, which T_SOS reads through its id_el lookup.
void kofFields(Dataset& d) {
    d.setTableName(QStringLiteral("t_kof"));
    d.addField(QStringLiteral("id_kof"), FieldKind::AutoKey);
    d.addField(QStringLiteral("name_kof"), FieldKind::Text, 50);
    d.addField(QStringLiteral("kof"), FieldKind::Real);
    d.addField(QStringLiteral("id_element"), FieldKind::Integer);
}

// Shared by T_Sostav_Udobra and T_SOS, both over T_sostav_udobra. Each row holds the amount
// kol_element of one element in one fertilizer.
void compositionFields(Dataset& d) {
    d.setTableName(QStringLiteral("T_sostav_udobra"));
    d.addField(QStringLiteral("id_sostav_udobra"), FieldKind::AutoKey);
    d.addField(QStringLiteral("id_element"), FieldKind::Integer);
    d.addField(QStringLiteral("id_udobra"), FieldKind::Integer);
    d.addField(QStringLiteral("kol_element"), FieldKind::Real);
}

}  // namespace

// Members are built in header declaration order: the connection first, then the datasets, then the
// data sources. Each reference passed here therefore names an object that is already constructed.
Tables::Tables(QObject* parent)
    : QObject(parent),
      T_KOF(ADOConnection1, QStringLiteral("T_KOF")),
      T_Element(ADOConnection1, QStringLiteral("T_Element")),
      T_Udobra(ADOConnection1, QStringLiteral("T_Udobra")),
      T_Sostav_Udobra(ADOConnection1, QStringLiteral("T_Sostav_Udobra")),
      T_rachet(ADOConnection1, QStringLiteral("T_rachet")),
      T_el(ADOConnection1, QStringLiteral("T_el")),
      T_SOS(ADOConnection1, QStringLiteral("T_SOS")),
      ADOTable3(ADOConnection1, QStringLiteral("ADOTable3")),
      ADOTable2(ADOConnection1, QStringLiteral("ADOTable2")),
      T_HEAD_RAR(ADOConnection1, QStringLiteral("T_HEAD_RAR")),
      T_save_rar(ADOConnection1, QStringLiteral("T_save_rar")),
      ADOTable1(ADOConnection1, QStringLiteral("ADOTable1")),
      DS_Element(&T_Element, QStringLiteral("DS_Element")),
      DS_KOF(&T_KOF, QStringLiteral("DS_KOF")),
      DS_UDobRA(&T_Udobra, QStringLiteral("DS_UDobRA")),
      DS_SOSTAV(&T_Sostav_Udobra, QStringLiteral("DS_SOSTAV")),
      DS_rachet(&T_rachet, QStringLiteral("DS_rachet")),
      DS_EL(&T_el, QStringLiteral("DS_EL")),
      DS_HEAD_RAR(&T_HEAD_RAR, QStringLiteral("DS_HEAD_RAR")),
      DS_SAVE_RAR(&T_save_rar, QStringLiteral("DS_SAVE_RAR")),
      DataSource2(&ADOTable2, QStringLiteral("DataSource2")),
      DataSource3(&ADOTable3, QStringLiteral("DataSource3")) {
    ADOConnection1.setObjectName(QStringLiteral("ADOConnection1"));
    // The name and connection string are set only in the body, after every dataset has already
    // been handed the connection.
    ADOConnection1.setConnectionString(kConnectionString);

    // Lookup sources first: a lookup is declared over fields that already exist.
    kofFields(T_KOF);
    elementFields(T_Element);
    // For each element row this takes id_kof, finds the T_KOF row with the same id_kof and shows
    // its name_kof.
    T_Element.addLookupField(QStringLiteral("name_k"), FieldKind::Text, 20, QStringLiteral("id_kof"), &T_KOF,
                             QStringLiteral("id_kof"), QStringLiteral("name_kof"));

    // Reads through a query rather than a table name, selecting exactly the two fields declared
    // next.
    T_Udobra.setSql(QStringLiteral("select id_udobra, name_udobra from t_udobra"));
    T_Udobra.addField(QStringLiteral("id_udobra"), FieldKind::AutoKey);
    T_Udobra.addField(QStringLiteral("name_udobra"), FieldKind::Text, 50);

    compositionFields(T_Sostav_Udobra);
    T_Sostav_Udobra.addLookupField(QStringLiteral("name_element"), FieldKind::Text, 10,
                                   QStringLiteral("id_element"), &T_Element, QStringLiteral("id_element"),
                                   QStringLiteral("Smallname_element"));
    // With this master link, only composition rows whose id_udobra equals the current fertilizer's
    // id_udobra in DS_UDobRA are shown.
    T_Sostav_Udobra.setMasterSource(&DS_UDobRA);
    T_Sostav_Udobra.setMasterFields(QStringLiteral("id_udobra"));
    T_Sostav_Udobra.setIndexFieldNames(QStringLiteral("id_udobra"));  // index T_udobraT_sostav_udobra

    T_rachet.setTableName(QStringLiteral("t_rachet"));
    T_rachet.addField(QStringLiteral("id_rachet"), FieldKind::AutoKey);
    T_rachet.addField(QStringLiteral("id_udobra"), FieldKind::Integer);
    T_rachet.addField(QStringLiteral("kol"), FieldKind::Real);
    // The working solution's lines: a fertilizer and its amount kol, with the fertilizer's name
    // looked up from T_Udobra.
    T_rachet.addLookupField(QStringLiteral("name"), FieldKind::Text, 80, QStringLiteral("id_udobra"),
                            &T_Udobra, QStringLiteral("id_udobra"), QStringLiteral("name_udobra"));

    elementFields(T_el);
    // Rows whose kof is true are left out. DS_EL, the coefficient window's element list, reads
    // this dataset.
    T_el.setFilter(QStringLiteral("kof<>true"));
    T_el.setFiltered(true);

    // The composition view: linked at run time to the working solution or a saved solution.
    compositionFields(T_SOS);
    // This is a lookup chain in which the order matters. name and id_kof come from T_Element
    // through id_element; kof and id_el then key on that looked-up id_kof. Example: a row with
    // id_element 5 finds T_Element row 5; if its id_kof is 2, T_KOF row 2 supplies kof and id_el.
    T_SOS.addLookupField(QStringLiteral("name"), FieldKind::Text, 20, QStringLiteral("id_element"),
                         &T_Element, QStringLiteral("id_element"), QStringLiteral("Smallname_element"));
    T_SOS.addLookupField(QStringLiteral("id_kof"), FieldKind::Integer, 0, QStringLiteral("id_element"),
                         &T_Element, QStringLiteral("id_element"), QStringLiteral("id_kof"));
    T_SOS.addLookupField(QStringLiteral("kof"), FieldKind::Real, 0, QStringLiteral("id_kof"), &T_KOF,
                         QStringLiteral("id_kof"), QStringLiteral("kof"));
    T_SOS.addLookupField(QStringLiteral("id_el"), FieldKind::Integer, 0, QStringLiteral("id_kof"), &T_KOF,
                         QStringLiteral("id_kof"), QStringLiteral("id_element"));

    // ADOTable3 reads T_kult. Its source DataSource3 is the master of both ADOTable2 and
    // T_HEAD_RAR.
    ADOTable3.setTableName(QStringLiteral("T_kult"));
    ADOTable3.addField(QStringLiteral("id_kult"), FieldKind::AutoKey);
    ADOTable3.addField(QStringLiteral("name_kult"), FieldKind::Text, 50);
    ADOTable3.addField(QStringLiteral("ph"), FieldKind::Text, 50);

    ADOTable2.setTableName(QStringLiteral("t_konc"));
    ADOTable2.addField(QStringLiteral("id_konc"), FieldKind::AutoKey);
    ADOTable2.addField(QStringLiteral("vega"), FieldKind::Real);
    ADOTable2.addField(QStringLiteral("cvet"), FieldKind::Real);
    ADOTable2.addField(QStringLiteral("id_kult"), FieldKind::Integer);
    ADOTable2.addField(QStringLiteral("id_el"), FieldKind::Integer);
    ADOTable2.addField(QStringLiteral("rachet"), FieldKind::Real);
    ADOTable2.addLookupField(QStringLiteral("name_el"), FieldKind::Text, 20, QStringLiteral("id_el"),
                             &T_Element, QStringLiteral("id_element"), QStringLiteral("Smallname_element"));
    // These two calculated fields have no column in t_konc; the calculation fills them through the
    // fields.ADOTable2 handles.
    ADOTable2.addCalculatedField(QStringLiteral("vaga_calc"), FieldKind::Real);
    ADOTable2.addCalculatedField(QStringLiteral("cvet_calc"), FieldKind::Real);
    // ADOTable2 is kept to the t_konc rows whose id_kult matches the current T_kult row.
    ADOTable2.setMasterSource(&DataSource3);
    ADOTable2.setMasterFields(QStringLiteral("id_kult"));
    ADOTable2.setIndexFieldNames(QStringLiteral("id_kult"));

    T_HEAD_RAR.setTableName(QStringLiteral("t_head_rar"));
    T_HEAD_RAR.addField(QStringLiteral("id_head_rar"), FieldKind::AutoKey);
    T_HEAD_RAR.addField(QStringLiteral("name_rar"), FieldKind::Text, 50);
    T_HEAD_RAR.addField(QStringLiteral("id_konc"), FieldKind::Integer);  // holds the crop's id_kult
    // The master's id_kult is matched against this table's index field id_konc, so the same id is
    // stored here under another name.
    T_HEAD_RAR.setMasterSource(&DataSource3);
    T_HEAD_RAR.setMasterFields(QStringLiteral("id_kult"));
    T_HEAD_RAR.setIndexFieldNames(QStringLiteral("id_konc"));

    T_save_rar.setTableName(QStringLiteral("t_save_rar"));
    T_save_rar.addField(QStringLiteral("id_save_rar"), FieldKind::AutoKey);
    T_save_rar.addField(QStringLiteral("id_udobra"), FieldKind::Integer);
    T_save_rar.addField(QStringLiteral("kol"), FieldKind::Real);
    T_save_rar.addField(QStringLiteral("id_head_rar"), FieldKind::Integer);
    T_save_rar.addLookupField(QStringLiteral("name"), FieldKind::Text, 50, QStringLiteral("id_udobra"),
                              &T_Udobra, QStringLiteral("id_udobra"), QStringLiteral("name_udobra"));
    // kol_temp is calculated, not stored. The master link keeps this table to the lines of the
    // saved solution currently selected in DS_HEAD_RAR.
    T_save_rar.addCalculatedField(QStringLiteral("kol_temp"), FieldKind::Real);
    T_save_rar.setMasterSource(&DS_HEAD_RAR);
    T_save_rar.setMasterFields(QStringLiteral("id_head_rar"));
    T_save_rar.setIndexFieldNames(QStringLiteral("id_head_rar"));

    // A second dataset over t_kof with the same fields as T_KOF.
    kofFields(ADOTable1);

    // This has to come after every addField above, because the schema is read from the datasets'
    // declared data fields.
    ADOConnection1.setRequiredSchema(platform::db::tablesRead(all()));

    // Handles are resolved only now, once the lookups and calculated fields they name (name_el,
    // kof, id_el, kol_temp, name) have been added.
    fields.ADOTable3.id_kult = ADOTable3.field(QStringLiteral("id_kult"));
    fields.ADOTable3.name_kult = ADOTable3.field(QStringLiteral("name_kult"));
    auto& konc = fields.ADOTable2;
    konc.id_el = ADOTable2.field(QStringLiteral("id_el"));
    konc.name_el = ADOTable2.field(QStringLiteral("name_el"));
    konc.vega = ADOTable2.field(QStringLiteral("vega"));
    konc.cvet = ADOTable2.field(QStringLiteral("cvet"));
    konc.rachet = ADOTable2.field(QStringLiteral("rachet"));
    konc.vaga_calc = ADOTable2.field(QStringLiteral("vaga_calc"));
    konc.cvet_calc = ADOTable2.field(QStringLiteral("cvet_calc"));
    auto& sos = fields.T_SOS;
    sos.id_element = T_SOS.field(QStringLiteral("id_element"));
    sos.kol_element = T_SOS.field(QStringLiteral("kol_element"));
    sos.kof = T_SOS.field(QStringLiteral("kof"));
    sos.id_el = T_SOS.field(QStringLiteral("id_el"));
    fields.T_Element.id_element = T_Element.field(QStringLiteral("id_element"));
    fields.T_Element.Smallname_element = T_Element.field(QStringLiteral("Smallname_element"));
    fields.T_Element.kof = T_Element.field(QStringLiteral("kof"));
    fields.T_Udobra.id_udobra = T_Udobra.field(QStringLiteral("id_udobra"));
    fields.T_rachet.id_rachet = T_rachet.field(QStringLiteral("id_rachet"));
    fields.T_rachet.id_udobra = T_rachet.field(QStringLiteral("id_udobra"));
    fields.T_rachet.name = T_rachet.field(QStringLiteral("name"));
    fields.T_rachet.kol = T_rachet.field(QStringLiteral("kol"));
    fields.T_HEAD_RAR.id_head_rar = T_HEAD_RAR.field(QStringLiteral("id_head_rar"));
    fields.T_HEAD_RAR.name_rar = T_HEAD_RAR.field(QStringLiteral("name_rar"));
    auto& saved = fields.T_save_rar;
    saved.id_head_rar = T_save_rar.field(QStringLiteral("id_head_rar"));
    saved.id_udobra = T_save_rar.field(QStringLiteral("id_udobra"));
    saved.kol = T_save_rar.field(QStringLiteral("kol"));
    saved.kol_temp = T_save_rar.field(QStringLiteral("kol_temp"));
    saved.name = T_save_rar.field(QStringLiteral("name"));
}

Tables::~Tables() {
    // Close before the members go, so no dataset notifies one already destroyed.
    for (Dataset* d : all()) d->close();
}

void Tables::openAll() {
    // T_rachet opens first because T_SOS's default master, DS_rachet, wraps it.
    T_rachet.open();
    // Nothing shows the composition view, and the calculator links it to a solution's lines
    // before each use; until it has, it follows the working solution, so that opening it reads a
    // line's composition rows and not the whole table. A link set since stays, as it should.
    if (!T_SOS.masterSource()) {
        T_SOS.setMasterSource(&DS_rachet);
        T_SOS.setMasterFields(QStringLiteral("id_udobra"));
        T_SOS.setIndexFieldNames(QStringLiteral("id_udobra"));
    }
    T_SOS.open();
    T_HEAD_RAR.open();
    T_save_rar.open();
    T_el.open();
    T_Element.open();
    T_KOF.open();
    T_Udobra.open();
    T_Sostav_Udobra.open();
    ADOTable1.open();
    ADOConnection1.setConnected(true);
    ADOTable3.open();
    ADOTable2.open();
}

void Tables::closeAll() {
    // Closes in almost the same order as open-all. The connection is set disconnected at the same
    // point where open-all connects it, between ADOTable1 and ADOTable3.
    T_rachet.close();
    T_el.close();
    T_SOS.close();
    T_HEAD_RAR.close();
    T_save_rar.close();
    T_Udobra.close();
    T_Element.close();
    T_KOF.close();
    T_Sostav_Udobra.close();
    ADOTable1.close();
    ADOConnection1.setConnected(false);
    ADOTable3.close();
    ADOTable2.close();
}

// Lists the twelve datasets only, with no data sources and no connection. The destructor's closing
// and the schema list both cover exactly these.
std::vector<Dataset*> Tables::all() {
    return {&T_rachet, &T_SOS,    &T_HEAD_RAR,      &T_save_rar, &T_el,      &T_Element,
            &T_KOF,    &T_Udobra, &T_Sostav_Udobra, &ADOTable1,  &ADOTable3, &ADOTable2};
}

std::vector<platform::db::TableSpec> Tables::requiredSchema() {
    // Builds a complete Tables just to read its declared schema. The constructor opens nothing, so
    // no database is read, and the destructor closes datasets that were never opened.
    const Tables declared;
    return declared.ADOConnection1.requiredSchema();
}

}  // namespace schema
