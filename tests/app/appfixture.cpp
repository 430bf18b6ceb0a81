/*
 * Runs the application inside a test, with the current folder and WINEPREFIX switched for the test
 * and put back afterwards. Message boxes are recorded and answered by a handler that Start
 * installs before InitInstance, so boxes raised during start-up are caught too. Exit needs an
 * earlier Start.
 */
#include "appfixture.h"

#include <QDir>

void AppTest::SetUp()
{
    // No game client of this machine (through its Wine prefix) may stand in for the fixture's.
    m_previousWinePrefix = qgetenv("WINEPREFIX");
    // An unset variable and an empty one both read as empty bytes, so this flag tells TearDown
    // whether to restore or unset.
    m_bHadWinePrefix = qEnvironmentVariableIsSet("WINEPREFIX");
    qputenv("WINEPREFIX", QByteArray::fromStdString(m_work.FilePath("no-wine")));
    m_previousFolder = QDir::currentPath();
    QDir::setCurrent(QString::fromStdString(m_work.GetPath()));
    m_fixture.SetTerrain(0, 0, 3, 0);
    m_fixture.SetRadarColor(3, 0x1234);
}

void AppTest::TearDown()
{
    // The application must close before the folder and environment it ran with are put back.
    if (m_app)
        Exit();
    QDir::setCurrent(m_previousFolder);
    if (m_bHadWinePrefix)
        qputenv("WINEPREFIX", m_previousWinePrefix);
    else
        qunsetenv("WINEPREFIX");
}

void AppTest::WriteClient()
{
    m_fixture.Write(m_client.GetPath());
}

QString AppTest::WriteMapScript(const std::string& name, const std::string& text)
{
    return QString::fromStdString(m_work.WriteFile(name, text));
}

bool AppTest::Start(const QStringList& arguments)
{
    m_app = std::make_unique<CVornMapApp>();
    m_app->SetMessageHandler(
        [this](const QString& text, QMessageBox::Icon icon, QMessageBox::StandardButtons buttons) {
            m_messages.push_back({text, icon, buttons});
            // A prompt that keeps coming back is a fault of the test's subject: end it.
            if (m_messages.size() > 100) {
                ADD_FAILURE() << "endless message boxes: " << text.toStdString();
                return QMessageBox::Cancel;
            }
            // Queued answers are used up first, one per box; after that each box gets m_answer.
            if (m_answers.empty())
                return m_answer;
            const QMessageBox::StandardButton answer = m_answers.front();
            m_answers.pop_front();
            return answer;
        });
    return m_app->InitInstance(arguments);
}

void AppTest::Exit()
{
    // Clearing the pointer afterwards keeps TearDown from exiting a second time.
    m_app->ExitInstance();
    m_app.reset();
}
