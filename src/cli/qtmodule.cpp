/*
 * Runs a Qt command by finding the module from the running program's path, loading it and calling
 * its entry point with the arguments unchanged. Each step that fails leaves its reason in a
 * string, which becomes one failure line.
 */
#include "cli/qtmodule.h"

#include "cli/commands.h"

#include <dlfcn.h>

#include <filesystem>
#include <string>

namespace {

using CQtCommandEntry = decltype(&TalmorMapToolRunQtCommand);

// The module's entry point, or null with the reason. The module stays loaded to the end of the
// process: Qt cannot be unloaded.
CQtCommandEntry LoadQtModule(std::string& error)
{
    namespace fs = std::filesystem;
    std::error_code failure;
    // The link names the executable itself, whatever the current folder or argv[0] says.
    fs::path program = fs::read_symlink("/proc/self/exe", failure);
    if (failure) {
        error = "can't find the program's own folder: " + failure.message();
        return nullptr;
    }
    fs::path beside = program.parent_path() / QT_MODULE_FILE;
    fs::path installed = (program.parent_path() / TM_QT_MODULE_DIR / QT_MODULE_FILE).lexically_normal();
    // The first file that exists decides: if it cannot be loaded or lacks the entry point, the
    // search ends with that reason and does not go on to the installed one.
    for (const fs::path& path : {beside, installed}) {
        if (!fs::exists(path, failure))
            continue;
        // RTLD_NOW binds every function at once, so an unresolved one is reported here and not in
        // the middle of a command.
        void* module = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (module == nullptr) {
            error = ::dlerror();
            return nullptr;
        }
        if (void* entry = ::dlsym(module, QT_MODULE_ENTRY))
            return reinterpret_cast<CQtCommandEntry>(entry);
        error = "'" + path.string() + "' has no " + QT_MODULE_ENTRY;
        return nullptr;
    }
    error = "no " + std::string(QT_MODULE_FILE) + " in '" + beside.parent_path().string() + "' nor in '" +
            installed.parent_path().string() + "'";
    return nullptr;
}

} // namespace

int RunQtCommand(int argc, char** argv)
{
    std::string error;
    CQtCommandEntry run = LoadQtModule(error);
    if (run == nullptr)
        return CommandFailure(argv[0], "can't load the module of the Qt commands: " + error, 1);
    return run(argc, argv);
}
