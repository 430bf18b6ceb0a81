// The client link between the program and the companion's `client` command, both running: the
// hello before the first position, goodbye at exit, positions both ways without an echo, the link
// switched off and on, a client that hangs and one that restarts.
#include "appfixture.h"

#include "app/clientlink.h"
#include "app/commandids.h"
#include "app/mainframe.h"
#include "app/maptools.h"
#include "app/vornmapview.h"
#include "world/mapsettings.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>

#include <csignal>
#include <memory>

namespace {

// The companion playing the game client; its output lines are collected as they come.
class CClientProcess
{
public:
    CClientProcess()
    {
        m_Process.setProgram(QStringLiteral(TM_TOOL_PATH));
        m_Process.setArguments({QStringLiteral("client")});
        m_Process.setProcessChannelMode(QProcess::SeparateChannels);
        m_Process.start();
        EXPECT_TRUE(m_Process.waitForStarted(5000));
        EXPECT_TRUE(WaitFor(QStringLiteral("listening on "), true)) << Output().join('|').toStdString();
        m_Lines.clear();
        m_iWaited = 0;
    }
    ~CClientProcess()
    {
        Resume();
        m_Process.kill();
        m_Process.waitForFinished(5000);
    }

    // Lines printed so far (after "listening on").
    QStringList Output()
    {
        Collect();
        return m_Lines;
    }
    // Waits, running the program's events, until a line after those waited for before equals
    // `line` (or begins with it).
    bool WaitFor(const QString& line, bool prefix = false, int timeoutMs = 5000)
    {
        QElapsedTimer timer;
        timer.start();
        for (;;) {
            Collect();
            for (; m_iWaited < m_Lines.size(); ++m_iWaited) {
                const QString& seen = m_Lines[m_iWaited];
                if (prefix ? seen.startsWith(line) : seen == line) {
                    ++m_iWaited;
                    return true;
                }
            }
            if (timer.elapsed() > timeoutMs)
                return false;
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
            m_Process.waitForReadyRead(10);
        }
    }
    // Gives the program's events time to run (so that a message that should not come could).
    void Settle(int ms = 300)
    {
        QElapsedTimer timer;
        timer.start();
        while (timer.elapsed() < ms) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
            m_Process.waitForReadyRead(10);
        }
        Collect();
    }
    void Send(const QString& line) { m_Process.write((line + QLatin1Char('\n')).toLatin1()); }
    void Hang() { ::kill(pid_t(m_Process.processId()), SIGSTOP); m_bStopped = true; }
    void Resume()
    {
        if (m_bStopped)
            ::kill(pid_t(m_Process.processId()), SIGCONT);
        m_bStopped = false;
    }

private:
    void Collect()
    {
        m_Pending += QString::fromLatin1(m_Process.readAllStandardOutput());
        int end;
        while ((end = m_Pending.indexOf(QLatin1Char('\n'))) >= 0) {
            m_Lines.append(m_Pending.left(end));
            m_Pending.remove(0, end + 1);
        }
    }

    QProcess m_Process;
    QString m_Pending;
    QStringList m_Lines;
    int m_iWaited = 0; // lines WaitFor has looked at
    bool m_bStopped = false;
};

class ClientLinkTest : public AppTest
{
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        WriteClient();
    }
    bool StartProgram() { return Start({QStringLiteral("--client-dir"), ClientDir()}); }
    CVornMapView& View() { return *CVornMapView::Get(); }
    CClientLink& Link() { return App().GetTools()->GetClientLink(); }
};

TEST_F(ClientLinkTest, HelloBeforeTheFirstPositionThenPositionsWithoutEchoAndGoodbyeAtExit)
{
    CClientProcess client;
    ASSERT_TRUE(StartProgram());
    ASSERT_TRUE(client.WaitFor(QStringLiteral("hello")));

    // Set Center tells the client the cell asked for; centring again on it sends nothing.
    EXPECT_TRUE(View().SetCenter(CPointMap(1000, 1200, 0, 0), true));
    ASSERT_TRUE(client.WaitFor(QStringLiteral("position 1000,1200")));
    EXPECT_FALSE(View().SetCenter(CPointMap(1000, 1200, 0, 0), true));
    // A centring that does not tell (the view controls, a double click) stays between the two.
    View().SetCenter(CPointMap(3000, 3000, 0, 0), false);

    // A position from the client moves the view, and nothing goes back.
    client.Send(QStringLiteral("position 2000,1500"));
    QElapsedTimer timer;
    timer.start();
    while (View().GetCenter().x != 2000 && timer.elapsed() < 5000)
        client.Settle(20);
    EXPECT_EQ(View().GetCenter().x, 2000);
    EXPECT_EQ(View().GetCenter().y, 1500);
    client.Settle();
    EXPECT_EQ(client.Output(), (QStringList{QStringLiteral("hello"), QStringLiteral("position 1000,1200")}));

    Exit();
    ASSERT_TRUE(client.WaitFor(QStringLiteral("goodbye")));
    EXPECT_EQ(client.Output(), (QStringList{QStringLiteral("hello"), QStringLiteral("position 1000,1200"),
                                            QStringLiteral("goodbye")}));
}

TEST_F(ClientLinkTest, SwitchedOffNothingIsSentAndPositionsAreRefused)
{
    CClientProcess client;
    ASSERT_TRUE(StartProgram());
    ASSERT_TRUE(client.WaitFor(QStringLiteral("hello")));

    // Off: goodbye while the link still counts as on, then silence both ways.
    App().GetMainFrame()->OnCommand(Cmd::ClientLink);
    EXPECT_FALSE(g_MapSettings.ClientLink);
    ASSERT_TRUE(client.WaitFor(QStringLiteral("goodbye")));
    EXPECT_EQ(Link().SendClientLink(3, 0), -1);
    View().SetCenter(CPointMap(1000, 1000, 0, 0), true);
    const CPointMap centre = View().GetCenter();
    client.Send(QStringLiteral("position 3000,2000"));
    client.Settle();
    EXPECT_EQ(View().GetCenter().x, centre.x);
    EXPECT_EQ(View().GetCenter().y, centre.y);
    EXPECT_EQ(Link().OnClientMessage(3, 0), -1);

    // On again: hello.
    App().GetMainFrame()->OnCommand(Cmd::ClientLink);
    EXPECT_TRUE(g_MapSettings.ClientLink);
    ASSERT_TRUE(client.WaitFor(QStringLiteral("hello")));
    EXPECT_EQ(client.Output(), (QStringList{QStringLiteral("hello"), QStringLiteral("goodbye"),
                                            QStringLiteral("hello")}));
    Exit();
    EXPECT_TRUE(client.WaitFor(QStringLiteral("goodbye")));
}

TEST_F(ClientLinkTest, AClientStartedLaterHearsHelloFirstAndARestartedOneIsFoundAgain)
{
    ASSERT_TRUE(StartProgram()); // nobody listens: the hello is dropped
    EXPECT_FALSE(Link().HasClient());
    {
        CClientProcess client;
        View().SetCenter(CPointMap(1000, 1000, 0, 0), true);
        ASSERT_TRUE(client.WaitFor(QStringLiteral("position 1000,1000")));
        EXPECT_EQ(client.Output(), (QStringList{QStringLiteral("hello"), QStringLiteral("position 1000,1000")}));
    }
    // The first client has gone; a new one is found by the next send, which begins with hello.
    CClientProcess restarted;
    View().SetCenter(CPointMap(2000, 2000, 0, 0), true);
    if (!restarted.WaitFor(QStringLiteral("position 2000,2000"), false, 1000)) {
        // The send that noticed the old client gone found nobody yet: the next one finds it.
        View().SetCenter(CPointMap(2500, 2500, 0, 0), true);
        ASSERT_TRUE(restarted.WaitFor(QStringLiteral("position 2500,2500")));
    }
    EXPECT_EQ(restarted.Output().value(0), QStringLiteral("hello"));
    EXPECT_EQ(restarted.Output().size(), 2);
}

TEST_F(ClientLinkTest, AHangingClientCostsAtMostTheTimeout)
{
    CClientProcess client;
    ASSERT_TRUE(StartProgram());
    ASSERT_TRUE(client.WaitFor(QStringLiteral("hello")));
    client.Hang();
    for (int i = 0; i < 3; ++i) {
        QElapsedTimer timer;
        timer.start();
        // The send alone, as the view makes it (the view's repaint is not the link's cost).
        Link().SendPosition(1000 + 100 * i, 1000);
        // One timeout for the whole send (finding, hello and message), with room for a busy machine:
        // a timeout per step would cost twice as much.
        EXPECT_LT(timer.elapsed(), 2 * CClientLink::kTimeoutMs) << i;
        EXPECT_GE(timer.elapsed(), i == 0 ? CClientLink::kTimeoutMs - 10 : 0) << i;
    }
    EXPECT_FALSE(Link().HasClient());
    // Awake again, it is found by a later send, beginning with hello. A send made before the
    // woken client reads again (a busy machine) times out and drops it once more, so sends are
    // repeated, each to a new centre, until one arrives.
    client.Resume();
    bool reached = false;
    for (int attempt = 0; attempt < 10 && !reached; ++attempt) {
        client.Settle(100);
        const int y = 3000 + 10 * attempt;
        View().SetCenter(CPointMap(4000, y, 0, 0), true);
        reached = client.WaitFor(QStringLiteral("position 4000,%1").arg(y), false, 1000);
    }
    EXPECT_TRUE(reached);
    const QStringList lines = client.Output();
    ASSERT_GE(lines.size(), 2);
    EXPECT_EQ(lines[lines.size() - 2], QStringLiteral("hello"));
}

} // namespace
