/*
 * Binds the global file table and both indices on first call.
 */
#include "clientdata/clientsource.h"

#include "clientdata/uopmapfile.h"
#include "clientdata/verdata.h"

const CClientSource& CClientSource::Program()
{
    static const CClientSource program(g_ClientFiles, g_VerData, g_UopMap);
    return program;
}
