// Starts the whole application in a test: a temporary settings store, a fixture client set in a
// temporary folder, a temporary working folder (where bare map script names are looked for), and
// the message boxes answered and recorded.
#pragma once

#include "app/vornmapapp.h"
#include "settingssandbox.h"
#include "support/clientfixture.h"
#include "support/logcapture.h"
#include "support/tempdir.h"

#include <QMessageBox>
#include <QString>
#include <gtest/gtest.h>
#include <deque>
#include <memory>
#include <vector>

struct CShownMessage
{
    QString text;
    QMessageBox::Icon icon;
    QMessageBox::StandardButtons buttons;
};

class AppTest : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    // Writes the fixture client set into ClientDir().
    void WriteClient();
    QString ClientDir() const { return QString::fromStdString(m_client.GetPath()); }
    // Writes a map script into the working folder; answers its path.
    QString WriteMapScript(const std::string& name, const std::string& text = "[EOF]\n");

    // Makes the application object and runs its start-up.
    bool Start(const QStringList& arguments);
    // Ends the run as the program does: the main window goes, then the exit step.
    void Exit();

    CVornMapApp& App() { return *m_app; }

    CLogCapture m_log;
    CSettingsSandbox m_settings;
    CTempDir m_client;
    CTempDir m_work;
    CClientFixture m_fixture;
    std::vector<CShownMessage> m_messages;
    QMessageBox::StandardButton m_answer = QMessageBox::Ok;
    // Answers given first, one per message box, before m_answer is used.
    std::deque<QMessageBox::StandardButton> m_answers;

private:
    QString m_previousFolder;
    QByteArray m_previousWinePrefix;
    bool m_bHadWinePrefix = false;
    std::unique_ptr<CVornMapApp> m_app;
};
