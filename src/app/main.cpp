// The desktop program: a thin shell around the application object.
#include "app/vornmapapp.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication qtApp(argc, argv);
    CVornMapApp app;
    const bool started = app.InitInstance(QCoreApplication::arguments().mid(1));
    const int exitCode = started ? qtApp.exec() : app.GetExitCode();
    app.ExitInstance();
    return exitCode;
}
