#pragma once
// Start-up: the tables, the session and the windows (seven; nine in 2.0), created once in their fixed order
// and kept until the program ends. The program owns the windows, wires them to each other and lays them out;
// below it, the windows know only the session and never each other.
#include <memory>

#include "editions/Edition.h"
#include "session/Session.h"

class TForm1;
class TForm2;
class TForm3;
class TForm4;
class TForm5;
class TForm6;
class TForm7;
class TForm8;
class TF_Converter;

namespace platform::db {
class Connection;
}

namespace shell {

class Program {
  public:
    // Creates everything; the connection opens while the main window is created, the element
    // reference's two tables while it is created. Throws when the database cannot be opened.
    explicit Program(const editions::Edition& edition);
    ~Program();

    session::Session& session() { return *m_session; }
    schema::Tables& tables() { return *m_tables; }
    // Shows the main window, whose FormShow opens all tables.
    void start();

    TForm1* form1() const { return m_form1.get(); }
    TForm2* form2() const { return m_form2.get(); }
    TForm3* form3() const { return m_form3.get(); }
    TForm4* form4() const { return m_form4.get(); }
    TForm5* form5() const { return m_form5.get(); }
    TForm6* form6() const { return m_form6.get(); }
    TF_Converter* converter() const { return m_converter.get(); }  // null in editions without one
    TForm7* form7() const { return m_form7.get(); }                // the dose solver: 2.0 only
    TForm8* form8() const { return m_form8.get(); }                // the stock solutions: 2.0 only

  private:
    class Layout;
    void wire();

    std::unique_ptr<schema::Tables> m_tables;
    std::unique_ptr<session::Session> m_session;
    std::unique_ptr<Layout> m_layout;
    std::unique_ptr<TForm1> m_form1;
    std::unique_ptr<TForm2> m_form2;
    std::unique_ptr<TForm3> m_form3;
    std::unique_ptr<TForm4> m_form4;
    std::unique_ptr<TForm5> m_form5;
    std::unique_ptr<TForm6> m_form6;
    std::unique_ptr<TF_Converter> m_converter;
    std::unique_ptr<TForm7> m_form7;
    std::unique_ptr<TForm8> m_form8;
};

// Creates the program, or shows why it cannot start and returns null.
std::unique_ptr<Program> createProgram(const editions::Edition& edition);

// Throws when the connection's database file is not in the working folder, with a message that
// names the file and the folder and tells the one command that makes it.
void requireDatabaseFile(const platform::db::Connection& connection);

// The whole program: application object, start-up, message loop. Returns the exit status.
int run(int argc, char** argv, const editions::Edition& edition);

// What every program and test sets on the application object.
void setUpApplication();

}  // namespace shell
