/*
 * Ties the tool commands, the tool windows and the client link to the one map view.
 * RegisterCommands hands the frame the handlers; the tool windows and the search dialog get this
 * object and act on the view through GetViewArea, CentreView and SelectCell, which look the view
 * up at each call and cope with there being none. The Block Statics and world windows are made at
 * first use and then only hidden, so a set pointer does not mean an open window.
 */
#include "app/maptools.h"

#include "app/clientlink.h"
#include "app/commandids.h"
#include "app/mainframe.h"
#include "app/vornmapview.h"
#include "clientdata/clientfiles.h"
#include "tools/mapblockdlg.h"
#include "tools/mapsearchdlg.h"
#include "tools/mapworldwnd.h"
#include "tools/worldpicture.h"
#include "world/mapsettings.h"

CMapTools::CMapTools(CMainFrame& frame)
    : m_Frame(frame), m_pClientLink(std::make_unique<CClientLink>()), m_pWorldPicture(std::make_unique<CWorldPicture>())
{
    // The position comes from the client, so tellClient is false: the client is not told of its
    // own move.
    m_pClientLink->SetPositionHandler([this](int x, int y) { CentreView(CPointMap(x, y, 0, 0), false); });
    // Serves a world window that exists when the picture is finished; OnWorldMap covers one made
    // later. With the frame as context, the connection ends with the frame.
    QObject::connect(m_pWorldPicture.get(), &CWorldPicture::Ready, &m_Frame, [this]() {
        if (m_pWorldMap)
            m_pWorldMap->SetPicture(m_pWorldPicture->GetImage());
    });
}

// Defaulted here because the header only forward-declares the classes its unique_ptr members must
// delete.
CMapTools::~CMapTools() = default;

void CMapTools::RegisterCommands()
{
    m_Frame.SetCommandHandler(Cmd::BlockStatics, [this]() { OnBlockStatics(); });
    m_Frame.SetCommandHandler(Cmd::WorldMap, [this]() { OnWorldMap(); });
    m_Frame.SetCommandHandler(Cmd::Search, [this]() { OnSearch(); });
    m_Frame.SetCommandHandler(Cmd::ClientLink, [this]() { OnClientLink(); });
}

void CMapTools::OnDocumentStarted()
{
    m_pClientLink->SetWindowHandle(int64_t(m_Frame.winId()));
    if (g_MapSettings.ClientLink)
        m_pClientLink->SendHello();
    m_pWorldPicture->Start(g_ClientFiles);
}

void CMapTools::OnMainWindowClosing()
{
    if (g_MapSettings.ClientLink)
        m_pClientLink->SendGoodbye();
}

bool CMapTools::IsBlockStaticsOpen() const
{
    return m_pBlockStatics && m_pBlockStatics->isVisible();
}

bool CMapTools::IsWorldMapOpen() const
{
    return m_pWorldMap && m_pWorldMap->isVisible();
}

// A hidden window is updated too; only one never opened is skipped.
void CMapTools::ShowBlock(const CPointMap& point)
{
    if (m_pBlockStatics)
        m_pBlockStatics->ShowBlock(point);
}

void CMapTools::MoveMarker()
{
    if (m_pWorldMap)
        m_pWorldMap->MoveMarker();
}

void CMapTools::SendClientPosition(const CPointMap& point)
{
    m_pClientLink->SendPosition(point.x, point.y);
}

// Puts the window inside the view's bottom right corner, 32 pixels above the bottom. With the
// corner at (1000, 800), a 300 by 200 window and fromRight 32, it moves to (668, 568).
void CMapTools::PlaceBesideView(QWidget* window, int fromRight)
{
    const QWidget* client = m_Frame.centralWidget();
    const QPoint corner = client->mapToGlobal(QPoint(client->width(), client->height()));
    window->move(corner - QPoint(window->frameGeometry().width() + fromRight, window->frameGeometry().height() + 32));
}

void CMapTools::OnBlockStatics()
{
    if (IsBlockStaticsOpen()) {
        m_pBlockStatics->hide();
        return;
    }
    const bool first = !m_pBlockStatics;
    if (first)
        m_pBlockStatics = std::make_unique<CMapBlockDlg>(&m_Frame);
    m_pBlockStatics->show();
    // Done after show(), when the frame size is known, and only once, so a window the user has
    // moved stays there.
    if (first) {
        m_pBlockStatics->adjustSize();
        PlaceBesideView(m_pBlockStatics.get(), 32);
    }
    m_pBlockStatics->raise();
    if (const CVornMapView* view = CVornMapView::Get())
        m_pBlockStatics->ShowBlock(view->CurrentPoint);
}

void CMapTools::OnWorldMap()
{
    if (IsWorldMapOpen()) {
        m_pWorldMap->hide();
        return;
    }
    const bool first = !m_pWorldMap;
    if (first) {
        m_pWorldMap = std::make_unique<CMapWorldWnd>(*this, &m_Frame);
        // Ready may have fired before this window existed, so a finished picture is fetched here.
        if (m_pWorldPicture->IsReady())
            m_pWorldMap->SetPicture(m_pWorldPicture->GetImage());
    }
    m_pWorldMap->show();
    m_pWorldMap->raise();
}

void CMapTools::OnSearch()
{
    CMapSearchDlg dialog(*this, &m_Frame);
    dialog.exec();
}

void CMapTools::OnClientLink()
{
    // Goodbye goes out while the link still counts as on; hello once it is on again.
    if (g_MapSettings.ClientLink) {
        m_pClientLink->SendGoodbye();
        g_MapSettings.ClientLink = false;
    } else {
        g_MapSettings.ClientLink = true;
        m_pClientLink->SendHello();
    }
}

CGRect CMapTools::GetViewArea() const
{
    const CVornMapView* view = CVornMapView::Get();
    if (view == nullptr)
        return CGRect();
    // Origin (1000, 2000) with width 40 and height 30 gives 1000, 2000, 1040, 2030.
    return CGRect(view->Origin.x, view->Origin.y, view->Origin.x + view->ViewWidth, view->Origin.y + view->ViewHeight);
}

void CMapTools::CentreView(const CPointMap& point, bool tellClient)
{
    if (CVornMapView* view = CVornMapView::Get())
        view->SetCenter(point, tellClient);
}

void CMapTools::SelectCell(const CPointMap& point)
{
    CVornMapView* view = CVornMapView::Get();
    if (view == nullptr)
        return;
    view->CurrentPoint = point;
    view->SelStart = point;
    // The end lies one past the cell in x and y: cell (100, 200) is selected as 100, 200 to 101,
    // 201.
    view->SelEnd = CPointMap(point.x + 1, point.y + 1, point.z, point.map);
    view->viewport()->update();
    ShowBlock(point);
}
