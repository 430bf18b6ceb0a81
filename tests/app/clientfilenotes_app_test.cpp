// The notes on a newer client's files reach the user: the log and a status bar pane of their own.
#include "app/mainframe.h"
#include "appfixture.h"
#include "clientdata/mulwriter.h"

#include <QFile>
#include <QLabel>

namespace {

TEST_F(AppTest, AWiderUopMapIsShownAndNotedInTheStatusBarAndTheLog)
{
    const QString note =
        QStringLiteral("map0LegacyMUL.uop holds 7168 columns of cells; only the first 6144 are shown");
    m_fixture.SetTerrain(6143, 0, 5, 0);
    m_fixture.WithUopMap(7168 / 8 * MUL_BLOCKS_Y, true);
    WriteClient();
    ASSERT_TRUE(Start({"--client-dir", ClientDir()}));
    EXPECT_TRUE(m_messages.empty());
    QLabel* pane = App().GetMainFrame()->findChild<QLabel*>(QStringLiteral("clientFileNotes"));
    ASSERT_NE(pane, nullptr);
    EXPECT_EQ(pane->text(), note);
    EXPECT_TRUE(pane->isVisible());
    EXPECT_TRUE(m_log.Contains(note.toStdString() + "\n")) << m_log.GetAllText();

    // New with the classic map0.mul beside it: the container is not read, and nothing is noted.
    WriteSparseMapFile(m_client.FilePath("map0.mul"), {});
    App().GetMainFrame()->OnCommand(57600);
    EXPECT_EQ(pane->text(), QString());
    EXPECT_FALSE(pane->isVisible());
}

} // namespace
