#include "cli/paintapp.h"

std::unique_ptr<QGuiApplication> StartPaintingApplication(char* programName)
{
    if (QGuiApplication::instance() != nullptr)
        return nullptr;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The application keeps a reference to its argument count: it must outlive it.
    static int argc = 1;
    static char* argv[] = {programName, nullptr};
    argv[0] = programName;
    return std::make_unique<QGuiApplication>(argc, argv);
}
