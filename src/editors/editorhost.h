// What the region and teleport editors need of the rest of the program besides the document: the
// map view's points and selection, its centring and selection calls, the class icons and the
// message boxes. The application hands the editors one implementation; tests hand them their own.
#pragma once

#include "foundation/cpointmap.h"

#include <QMessageBox>
#include <QString>

class CClassIconList;
class CRegionLabel;
class CTeleport;
class QWidget;

class CEditorHost
{
public:
    virtual ~CEditorHost() = default;

    // The view's current point (last press, release or right click) and its selection corners.
    virtual CPointMap GetCurrentPoint() const = 0;
    virtual CPointMap GetSelStart() const = 0;
    virtual CPointMap GetSelEnd() const = 0;
    // Whether the view's selection is a single point (no region can be made from it).
    virtual bool IsSelectionPoint() const = 0;

    // Centres the view on the point, telling a linked game client when asked.
    virtual void SetCenter(const CPointMap& point, bool tellClient) = 0;
    // The view's SelectTeleport and SelectRegion: the view's selection, the dialogs follow it.
    virtual void SelectTeleport(CTeleport* teleport, bool tellList, bool force) = 0;
    virtual void SelectRegion(CRegionLabel* region) = 0;

    virtual const CClassIconList& GetClassIcons() const = 0;
    // A message box captioned "VornMap", owned by the window given.
    virtual QMessageBox::StandardButton MessageBox(QWidget* owner, const QString& text,
                                                   QMessageBox::Icon icon = QMessageBox::NoIcon) = 0;
};
