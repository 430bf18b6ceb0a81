#include "paint/talmormapresources.h"

#include <QtCore/qglobal.h>

// Q_INIT_RESOURCE must stand outside any namespace; naming the compiled resource's initialiser here
// also makes the linker keep it, which a static library would otherwise drop.
static void RegisterCompiledResources()
{
    Q_INIT_RESOURCE(talmormap);
}

void InitTalmorMapResources()
{
    static const bool registered = (RegisterCompiledResources(), true);
    (void)registered;
}
