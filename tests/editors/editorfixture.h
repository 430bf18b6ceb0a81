// The four editor windows on a clean world with the document's undo stack, and a stand-in for the
// map view that records what the editors ask of it. Its SelectRegion and SelectTeleport do what
// the view does: the tree and the dialogs follow.
#pragma once

#include "document/documentfixture.h"
#include "editors/editorhost.h"
#include "editors/regionlabeldlg.h"
#include "editors/regionlabelsdlg.h"
#include "editors/teleportdlg.h"
#include "editors/teleportsdlg.h"
#include "paint/classiconlist.h"

#include <QAbstractButton>
#include <QString>
#include <memory>
#include <vector>

#include <ostream>

// Test failures print texts as text.
inline void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}

class CFakeView : public CEditorHost
{
public:
    CPointMap currentPoint{200, 300, 0, 0};
    CPointMap selStart{100, 100, 0, 0};
    CPointMap selEnd{100, 100, 0, 0};
    struct CCentre
    {
        CPointMap point;
        bool tellClient;
    };
    std::vector<CCentre> centres;
    std::vector<QString> messages;
    CTeleport* selectedTeleport = nullptr;
    CClassIconList icons;
    CRegionLabelsDlg* tree = nullptr;
    CRegionLabelDlg* regionDialog = nullptr;
    CTeleportsDlg* teleportList = nullptr;
    CTeleportDlg* teleportDialog = nullptr;

    CPointMap GetCurrentPoint() const override { return currentPoint; }
    CPointMap GetSelStart() const override { return selStart; }
    CPointMap GetSelEnd() const override { return selEnd; }
    bool IsSelectionPoint() const override { return selStart.x == selEnd.x && selStart.y == selEnd.y; }
    void SetCenter(const CPointMap& point, bool tellClient) override { centres.push_back({point, tellClient}); }
    void SelectTeleport(CTeleport* teleport, bool tellList, bool force) override;
    void SelectRegion(CRegionLabel* region) override;
    const CClassIconList& GetClassIcons() const override { return icons; }
    QMessageBox::StandardButton MessageBox(QWidget* owner, const QString& text, QMessageBox::Icon icon) override;
};

class EditorTest : public DocumentTest
{
protected:
    EditorTest();
    ~EditorTest() override;

    static CRegionLabel* FindRegion(const char* name);
    // A control of a window by its id.
    template <class Widget> static Widget* Control(QWidget& window, int id)
    {
        return window.findChild<Widget*>(QString::number(id));
    }
    static void Click(QWidget& window, int id);
    // The reason shown beside a field, empty when none.
    static QString Reason(QWidget& window, int fieldId);
    // A label edit in the region tree: the text put into the in-place editor, ended with the key.
    void EditTreeLabel(QTreeWidgetItem* item, const QString& text, Qt::Key end = Qt::Key_Return);

    CFakeView m_view;
    CRegionLabelDlg m_regionDialog{m_view, m_doc};
    CRegionLabelsDlg m_tree{m_view, m_doc, m_regionDialog};
    CTeleportDlg m_teleportDialog{m_view, m_doc};
    CTeleportsDlg m_teleportList{m_view, m_doc, m_teleportDialog};
};
