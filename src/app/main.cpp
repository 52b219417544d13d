// The desktop program: everything but the QApplication lives in CMainApp.
#include "app/CMainApp.h"

#include <QApplication>

#include <iostream>

int main(int argc, char** argv)
{
    // Before QApplication, which needs a display.
    if (CMainApp::AnswerWithoutWindow(argc, argv, std::cout))
        return 0;
    QApplication application(argc, argv);
    CMainApp theApp(argc, argv);
    theApp.InitInstance();
    return 0;
}
