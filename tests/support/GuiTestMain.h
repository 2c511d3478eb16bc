#pragma once
// main() for widget and window tests: the program's own application object, so the default error
// handler, the message box and the exception net behave as they do in the program.
#include <QtTest>

#include "platform/ui/Application.h"

namespace shell {
void setUpApplication();
}

// `setUp` runs once the application object exists, before the first test.
#define VELMORA_GUI_TEST_MAIN_WITH(TestClass, setUp) \
    int main(int argc, char** argv) {                \
        qputenv("QT_QPA_PLATFORM", "offscreen");     \
        platform::ui::Application app(argc, argv);   \
        setUp();                                     \
        TestClass test;                              \
        QTEST_SET_MAIN_SOURCE_PATH                   \
        return QTest::qExec(&test, argc, argv);      \
    }

// Window tests: the application set up as the programs set it up.
#define VELMORA_GUI_TEST_MAIN(TestClass) VELMORA_GUI_TEST_MAIN_WITH(TestClass, shell::setUpApplication)
