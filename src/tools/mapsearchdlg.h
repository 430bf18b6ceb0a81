// The "Search for Tiles" dialog: finds the statics whose item tile id lies in a range, over the
// whole world or the area the view shows, and lists each find with its cell, height, id and name.
// The scan runs on a thread of its own (CTileSearchRun); the dialog takes its finds every 50 ms,
// so the buttons answer at once and nothing runs inside the scan.
#pragma once

#include <QDialog>
#include <QTimer>

#include <cstdint>
#include <memory>

class QCheckBox;
class QLabel;
class QLineEdit;
class QListView;
class QPushButton;
class CMapToolTarget;
class CTileFindModel;
class CTileSearchRun;

class CMapSearchDlg : public QDialog
{
    Q_OBJECT

public:
    static constexpr int kDialogId = 255;
    static constexpr int kTileIdId = 2268;
    static constexpr int kStaticId = 2269;
    static constexpr int kDynamicId = 2270;
    static constexpr int kNameId = 2271;
    static constexpr int kRangeHighId = 2272;
    static constexpr int kResultsId = 2273;
    static constexpr int kClearId = 2274;
    static constexpr int kDisplayedAreaId = 2275;
    static constexpr int kProgressId = 2276;
    static constexpr int kPollMs = 50;

    explicit CMapSearchDlg(CMapToolTarget& target, QWidget* parent = nullptr);
    ~CMapSearchDlg() override;

    // The three buttons: while a search runs each asks it to stop.
    void OnSearch();
    void OnCancel();
    void OnClear();

    bool IsSearching() const { return m_pRun != nullptr; }
    CTileFindModel* GetResults() const { return m_pResults; }
    QListView* GetResultsView() const { return m_pResultsView; }

    // A double click on a find: the view is centred on it and the cell selected.
    void OnResultActivated(int row);

    // Takes what the running scan found so far (the poll timer does this every 50 ms).
    void TakeFinds();

protected:
    void reject() override;
    void closeEvent(QCloseEvent* event) override;

private:
    void StopSearch();

    CMapToolTarget& m_Target;
    int32_t m_iLow = 0; // the ends of the last search
    int32_t m_iHigh = 0;
    QLineEdit* m_pTileId = nullptr;
    QLineEdit* m_pRangeHigh = nullptr;
    QLineEdit* m_pName = nullptr;
    QCheckBox* m_pStatic = nullptr;
    QCheckBox* m_pDynamic = nullptr;
    QCheckBox* m_pDisplayedArea = nullptr;
    QListView* m_pResultsView = nullptr;
    CTileFindModel* m_pResults = nullptr;
    QLabel* m_pProgress = nullptr;
    QPushButton* m_pSearch = nullptr;
    QPushButton* m_pCancel = nullptr;
    QPushButton* m_pClear = nullptr;
    QTimer m_Poll;
    std::unique_ptr<CTileSearchRun> m_pRun;
};
