// A client data set installed for a whole test suite: written into its own temporary folder and
// opened as the program's client files; closed and forgotten again when the object goes.
#pragma once

#include "support/clientfixture.h"
#include "support/tempdir.h"

class CInstalledClient
{
public:
    explicit CInstalledClient(const CClientFixture& fixture) { fixture.Install(m_folder.GetPath()); }
    ~CInstalledClient() { ResetClientData(); }
    CInstalledClient(const CInstalledClient&) = delete;
    CInstalledClient& operator=(const CInstalledClient&) = delete;

    const std::string& GetPath() const { return m_folder.GetPath(); }

private:
    CTempDir m_folder;
};
