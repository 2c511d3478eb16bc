#pragma once
// main() for window tests: the program's own application object, so the default error handler
// and the message box behave as they do in the program.
#include <QtTest>

#include "platform/ui/Application.h"
#include "shell/Program.h"

#define VELMORA_GUI_TEST_MAIN(TestClass)           \
    int main(int argc, char** argv) {              \
        qputenv("QT_QPA_PLATFORM", "offscreen");   \
        platform::ui::Application app(argc, argv); \
        shell::setUpApplication();                 \
        TestClass test;                            \
        return QTest::qExec(&test, argc, argv);    \
    }
