// The inspection tools and the client link as the application holds them: the tile search (a new
// dialog at each command 255), the Block Statics window (241), the world overview (242) with its
// picture, and the link to a game client (249). One instance for the whole run; it stands for the
// map view towards the tool windows.
#pragma once

#include "tools/maptooltarget.h"

#include <memory>

class QWidget;
class CClientLink;
class CMainFrame;
class CMapBlockDlg;
class CMapWorldWnd;
class CWorldPicture;

class CMapTools : public CMapToolTarget
{
public:
    explicit CMapTools(CMainFrame& frame);
    ~CMapTools() override;

    // Gives the frame the handlers of 241, 242, 249 and 255.
    void RegisterCommands();

    // A document start succeeded: hello to the client (while the link is on), and the overview
    // picture of the files just opened.
    void OnDocumentStarted();
    // The main window is going away: goodbye to the client while the link is on.
    void OnMainWindowClosing();

    bool IsBlockStaticsOpen() const;
    bool IsWorldMapOpen() const;
    // The Block Statics window follows the view's current point (a press, drag step or release).
    void ShowBlock(const CPointMap& point);
    // The view moved: the world overview's marker follows.
    void MoveMarker();
    // The view was centred on a cell and the client is to be told.
    void SendClientPosition(const CPointMap& point);

    CClientLink& GetClientLink() const { return *m_pClientLink; }
    CMapBlockDlg* GetBlockStatics() const { return m_pBlockStatics.get(); }
    CMapWorldWnd* GetWorldMap() const { return m_pWorldMap.get(); }
    CWorldPicture& GetWorldPicture() const { return *m_pWorldPicture; }

    // The commands.
    void OnBlockStatics();
    void OnWorldMap();
    void OnSearch();
    void OnClientLink();

    // CMapToolTarget: the one view.
    CGRect GetViewArea() const override;
    void CentreView(const CPointMap& point, bool tellClient) override;
    void SelectCell(const CPointMap& point) override;

private:
    void PlaceBesideView(QWidget* window, int fromRight);

    CMainFrame& m_Frame;
    std::unique_ptr<CClientLink> m_pClientLink;
    std::unique_ptr<CWorldPicture> m_pWorldPicture;
    std::unique_ptr<CMapBlockDlg> m_pBlockStatics;
    std::unique_ptr<CMapWorldWnd> m_pWorldMap;
};
