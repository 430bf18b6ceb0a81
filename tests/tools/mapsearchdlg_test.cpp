// The "Search for Tiles" dialog as a user drives it, and its list of finds: rows in text order,
// the range and area read from the controls, Stop, Clear, a million finds, a double click.
#include "clientdata/clientfiles.h"
#include "support/clientfixture.h"
#include "support/tempdir.h"
#include "tools/mapsearchdlg.h"
#include "tools/maptooltarget.h"
#include "tools/tilefindmodel.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

namespace {

// Stands in for the map view behind the dialog. It reports a fixed area of 8 by 8 cells and
// records the points it is sent, so a test can check what a find does without a real map.
class CFakeTarget : public CMapToolTarget
{
public:
    CGRect area{1024, 512, 1032, 520};
    std::vector<CPointMap> centres;
    std::vector<CPointMap> selected;

    CGRect GetViewArea() const override { return area; }
    void CentreView(const CPointMap& point, bool tellClient) override
    {
        // The check sits inside the fake, so it fails whichever test makes the dialog ask for the
        // client to be told.
        EXPECT_FALSE(tellClient);
        centres.push_back(point);
    }
    void SelectCell(const CPointMap& point) override { selected.push_back(point); }
};

class MapSearchDlgTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ResetClientData();
        m_fixture.SetItemName(0x0E3F, "fence");
        m_fixture.AddStatic(1027, 519, 0x0E3F, -5);
        m_fixture.AddStatic(200, 8, 0x0E3F, 0);
        m_fixture.AddStatic(200, 8, 0x0E40, 1);
        // The ids here are decimal, while the dialog takes a leading zero as hexadecimal. These
        // four statics tell the two readings apart: "100" must find 100, and "0100" must find 256.
        m_fixture.AddStatic(16, 16, 100, 2);
        m_fixture.AddStatic(17, 16, 150, 2);
        m_fixture.AddStatic(18, 16, 200, 2);
        m_fixture.AddStatic(19, 16, 256, 3);
        m_fixture.Install(m_dir.GetPath());
    }
    void TearDown() override { ResetClientData(); }

    // A control's object name is its id in decimal. findChild gives null when the name or the
    // widget type does not match.
    QLineEdit* Edit(int id) { return m_dialog.findChild<QLineEdit*>(QString::number(id)); }
    QCheckBox* Check(int id) { return m_dialog.findChild<QCheckBox*>(QString::number(id)); }
    QPushButton* Button(int id) { return m_dialog.findChild<QPushButton*>(QString::number(id)); }
    QString Progress() { return m_dialog.findChild<QLabel*>(QStringLiteral("2276"))->text(); }

    // Types the two ends, presses Search and waits for the scan to end.
    QStringList Search(const QString& low, const QString& high)
    {
        Edit(CMapSearchDlg::kTileIdId)->setText(low);
        Edit(CMapSearchDlg::kRangeHighId)->setText(high);
        // Button 1 starts a search when idle and stops one that is running, so call this helper
        // only when no search is under way.
        Button(1)->click();
        WaitIdle();
        return Rows();
    }
    // Runs the event loop until the search ends, because the test thread has to process events for
    // the dialog to make progress. After ten seconds it gives up and fails instead of hanging. The
    // failed assertion leaves this function only, so Search still goes on to return its rows.
    void WaitIdle()
    {
        QElapsedTimer timer;
        timer.start();
        while (m_dialog.IsSearching() && timer.elapsed() < 10000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        ASSERT_FALSE(m_dialog.IsSearching());
    }
    QStringList Rows()
    {
        QStringList rows;
        for (int i = 0; i < m_dialog.GetResults()->rowCount(); ++i)
            rows << m_dialog.GetResults()->GetRowText(i);
        return rows;
    }

    CTempDir m_dir;
    CClientFixture m_fixture;
    CFakeTarget m_target;
    // Declared after the target it is given, so it is built after the target and destroyed before
    // it.
    CMapSearchDlg m_dialog{m_target};
};

TEST_F(MapSearchDlgTest, OpensWithZeroEndsAndOnlyStaticChecked)
{
    EXPECT_EQ(m_dialog.objectName(), QStringLiteral("255"));
    EXPECT_EQ(Edit(CMapSearchDlg::kTileIdId)->text(), QStringLiteral("0"));
    EXPECT_EQ(Edit(CMapSearchDlg::kRangeHighId)->text(), QStringLiteral("0"));
    EXPECT_TRUE(Check(CMapSearchDlg::kStaticId)->isChecked());
    EXPECT_FALSE(Check(CMapSearchDlg::kDynamicId)->isChecked());
    EXPECT_FALSE(Check(CMapSearchDlg::kDisplayedAreaId)->isChecked());
    EXPECT_EQ(Button(1)->text(), QStringLiteral("Search"));
    EXPECT_TRUE(Button(1)->isDefault());
    EXPECT_NE(m_dialog.findChild<QListView*>(QStringLiteral("2273")), nullptr);
}

// Runs pairs of typed ends through the same dialog. An empty high end searches for the low id
// alone: "100" with nothing gives 0064h and leaves out 150 and 200. Ends typed in reverse cover
// the same range, so "200" to "100" finds 100, 150 and 200. Rows compare as text, which puts
// "(1027" before "(200" because the character 1 sorts before 2.
TEST_F(MapSearchDlgTest, RangesAsTypedAndRowsInTextOrder)
{
    const struct
    {
        const char* low;
        const char* high;
        QStringList rows;
    } cases[] = {
        {"0x1F", "", {}}, // reads as 0: nothing is searched
        {"0", "0", {}},
        {"100", "", {QStringLiteral("(16,16,2) 0064h ()")}},
        {"200", "100",
         {QStringLiteral("(16,16,2) 0064h ()"), QStringLiteral("(17,16,2) 0096h ()"), QStringLiteral("(18,16,2) 00c8h ()")}},
        {"0100", "", {QStringLiteral("(19,16,3) 0100h ()")}},
        {"0E3F", "0E40",
         {QStringLiteral("(1027,519,-5) 0e3fh (fence)"), QStringLiteral("(200,8,0) 0e3fh (fence)"),
          QStringLiteral("(200,8,1) 0e40h ()")}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Search(QString::fromLatin1(c.low), QString::fromLatin1(c.high)), c.rows) << c.low << "-" << c.high;
        if (!c.rows.isEmpty())
            EXPECT_EQ(Progress(), QStringLiteral("100 %"));
        EXPECT_EQ(Button(1)->text(), QStringLiteral("Search"));
        // Finds add up from one search to the next, so without this the next case would also see
        // these rows. Clear when idle also blanks the progress text.
        Button(CMapSearchDlg::kClearId)->click();
        EXPECT_EQ(m_dialog.GetResults()->rowCount(), 0);
        EXPECT_EQ(Progress(), QString());
    }
}

TEST_F(MapSearchDlgTest, AFurtherSearchAddsAndTheAreaAndStaticBoxCount)
{
    Search(QStringLiteral("0E3F"), QString());
    // Two statics have this id and the second search appends both again, which makes four rows:
    // repeated finds are not merged.
    EXPECT_EQ(Search(QStringLiteral("0E3F"), QString()).size(), 4);

    Button(CMapSearchDlg::kClearId)->click();
    Check(CMapSearchDlg::kDisplayedAreaId)->setChecked(true); // the view shows (1024, 512) only
    // (1027, 519) lies inside the view's area from (1024, 512) to (1032, 520), while (200, 8) lies
    // outside it.
    EXPECT_EQ(Search(QStringLiteral("0E3F"), QString()), QStringList{QStringLiteral("(1027,519,-5) 0e3fh (fence)")});

    Button(CMapSearchDlg::kClearId)->click();
    Check(CMapSearchDlg::kStaticId)->setChecked(false);
    // With both the static and the dynamic box unchecked, even a range that covers the ids of all
    // the fixture's statics gives no rows.
    EXPECT_TRUE(Search(QStringLiteral("1"), QStringLiteral("0FFFF")).isEmpty());
    EXPECT_FALSE(m_dialog.IsSearching());
}

TEST_F(MapSearchDlgTest, StopAnswersAtOnceAndKeepsTheRowsFound)
{
    m_dialog.show();
    for (int id : {1, 2, CMapSearchDlg::kClearId}) {
        // Drops the rows of the pass before, which a stop keeps, so that the row limit below holds
        // for one search.
        Button(CMapSearchDlg::kClearId)->click();
        Edit(CMapSearchDlg::kTileIdId)->setText(QStringLiteral("1"));
        Edit(CMapSearchDlg::kRangeHighId)->setText(QStringLiteral("0FFFF"));
        Button(1)->click();
        // The test handles no events between the two clicks, so the search is still marked as
        // running here, however quickly the scan itself goes.
        ASSERT_TRUE(m_dialog.IsSearching());
        EXPECT_EQ(Button(1)->text(), QStringLiteral("Stop"));
        QElapsedTimer timer;
        timer.start();
        Button(id)->click(); // Stop, Cancel and Clear each stop a running search
        EXPECT_LT(timer.elapsed(), 100) << id;
        EXPECT_FALSE(m_dialog.IsSearching()) << id;
        // Both texts are accepted because the scan may already have finished when the stop
        // arrives. Clear during a search leaves one of them too, unlike Clear when idle, which
        // blanks the text.
        EXPECT_TRUE(Progress() == QStringLiteral("Cancelled") || Progress() == QStringLiteral("100 %")) << id;
        EXPECT_EQ(Button(1)->text(), QStringLiteral("Search"));
        EXPECT_TRUE(m_dialog.isVisible()) << "a stop keeps the dialog open";
        // SetUp places seven statics, and a stopped search may have listed some, all or none of
        // them.
        EXPECT_LE(m_dialog.GetResults()->rowCount(), 8);
    }
    Button(2)->click(); // idle, Cancel closes the dialog
    EXPECT_FALSE(m_dialog.isVisible());
}

TEST_F(MapSearchDlgTest, DoubleClickCentresAndSelectsTheFind)
{
    Search(QStringLiteral("0E3F"), QString());
    // Row 0 is the find at (1027, 519) by text order. The slot is called directly, without a mouse
    // event.
    m_dialog.OnResultActivated(0);
    ASSERT_EQ(m_target.centres.size(), 1u);
    EXPECT_EQ(m_target.centres[0].x, 1027);
    EXPECT_EQ(m_target.centres[0].y, 519);
    ASSERT_EQ(m_target.selected.size(), 1u);
    EXPECT_EQ(m_target.selected[0].x, 1027);
    // The search gave two rows, 0 and 1, so row 5 must be ignored and the target must hear nothing
    // more.
    m_dialog.OnResultActivated(5); // no such row
    EXPECT_EQ(m_target.centres.size(), 1u);
}

// A million finds in batches, as a whole-world search brings them: every batch is merged in text
// order and the selected row stays on its find.
TEST(TileFindModelTest, AMillionFindsStaySortedAndTheSelectionFollowsItsFind)
{
    CTileFindModel model;
    // The selection model follows its row through what the model reports to Qt. If a merge moved
    // rows without reporting it, the current index would stay at 1234 and point to another find.
    QItemSelectionModel selection(&model);
    model.SetName(7, "rock");
    // A fixed seed gives the same finds on every run, so a failure can be repeated.
    std::mt19937 random(3);
    std::vector<CTileFind> batch;
    QString chosen;
    for (int round = 0; round < 10; ++round) {
        batch.clear();
        for (int i = 0; i < 100000; ++i)
            batch.push_back(CTileFind{int16_t(random() % 6144), int16_t(random() % 4096), int8_t(random() % 50),
                                      uint16_t(random() % 8)});
        model.AddFinds(batch);
        // The row is chosen after the first batch, so nine more batches of 100000 are merged
        // around it.
        if (round == 0) {
            selection.setCurrentIndex(model.index(1234), QItemSelectionModel::Select);
            chosen = model.GetRowText(1234);
        }
    }
    ASSERT_EQ(model.rowCount(), 1000000);
    // Proves that the row really moved. Otherwise the text comparison below could pass without the
    // selection following anything.
    EXPECT_NE(selection.currentIndex().row(), 1234);
    EXPECT_EQ(model.GetRowText(selection.currentIndex().row()), chosen);
    // Compares about a thousand pairs of neighbours spread over the list, since checking all the
    // pairs would be slow.
    for (int row = 1; row < model.rowCount(); row += 997)
        ASSERT_LE(model.GetRowText(row - 1), model.GetRowText(row)) << row;
    bool named = false;
    // About one find in eight has tile 7, so one is expected among the first 50 rows. It shows
    // that a name set before the finds arrive appears in their text.
    for (int row = 0; row < 50 && !named; ++row)
        named = model.GetRowText(row).endsWith(QStringLiteral("0007h (rock)"));
    EXPECT_TRUE(named);
    model.Clear();
    EXPECT_EQ(model.rowCount(), 0);
}

} // namespace
