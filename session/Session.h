#pragma once
// The one object created at start-up through which windows and table objects reach each other:
// the edition, the tables, the seven windows, and the operations every work window relies on
// (open-all, close-all, the connection cycle and the layout file).
#include "editions/Edition.h"
#include "schema/Tables.h"

class TForm1;
class TForm2;
class TForm3;
class TForm4;
class TForm5;
class TForm6;
class TF_Converter;

namespace shell {

class Session {
  public:
    Session(const editions::Edition& edition, schema::Tables& tables) : edition(edition), tables(tables) {}
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    const editions::Edition& edition;
    schema::Tables& tables;

    TForm1* Form1 = nullptr;
    TForm2* Form2 = nullptr;
    TForm3* Form3 = nullptr;
    TForm4* Form4 = nullptr;
    TForm5* Form5 = nullptr;
    TForm6* Form6 = nullptr;
    TF_Converter* F_Converter = nullptr;  // not created in every edition

    // Reads the layout file and applies it to the three work windows (creating it with the
    // defaults when missing). Does nothing in editions without a layout file.
    void readAndApplyLayout();
    // Writes the layout of the three work windows. Does nothing in editions without one.
    void writeLayout();
    // Opens every table object and the connection, in the fixed order; reads the layout first.
    enum class LayoutFailure { Said, Silent };  // how a layout file that cannot be read is met
    void openAll(LayoutFailure failure = LayoutFailure::Said);
    // Closes every table object and the connection, in the fixed order.
    void closeAll();
    // What closing a work window does: write the layout, close-all, open-all.
    void connectionCycle();
};

}  // namespace shell
