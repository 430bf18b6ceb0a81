#include "editors/editorfixture.h"

#include "editors/reasonlabel.h"
#include "editors/regiontreewidget.h"

#include <QLineEdit>

#include <QTest>

void CFakeView::SelectTeleport(CTeleport* teleport, bool tellList, bool force)
{
    // Choosing the selected teleporter again stops here unless forced; force also fills the dialog
    // while it is closed.
    if (teleport == selectedTeleport && !force)
        return;
    selectedTeleport = teleport;
    if (teleportDialog->IsOpen() || force)
        teleportDialog->ShowTeleport(teleport);
    if (tellList)
        teleportList->SelectTeleportItem(teleport);
}

void CFakeView::SelectRegion(CRegionLabel* region)
{
    // With no region the tree is left alone, but the dialog is still told.
    if (region != nullptr)
        tree->SelectRegionItem(*region);
    regionDialog->ShowRegion(region);
}

QMessageBox::StandardButton CFakeView::MessageBox(QWidget*, const QString& text, QMessageBox::Icon)
{
    messages.push_back(text);
    return QMessageBox::Ok;
}

EditorTest::EditorTest()
{
    m_view.icons.Build();
    m_view.tree = &m_tree;
    m_view.regionDialog = &m_regionDialog;
    m_view.teleportList = &m_teleportList;
    m_view.teleportDialog = &m_teleportDialog;
}

EditorTest::~EditorTest()
{
    // Runs while the windows and m_view are still alive, so anything that hiding sets off still
    // finds them.
    for (QWidget* window : std::initializer_list<QWidget*>{&m_regionDialog, &m_tree, &m_teleportDialog, &m_teleportList})
        window->hide();
}

CRegionLabel* EditorTest::FindRegion(const char* name)
{
    for (CRegionLabel* region = g_World.GetRegionHead(); region != nullptr; region = region->GetNext()) {
        if (std::string(region->GetName()) == name)
            return region;
    }
    return nullptr;
}

void EditorTest::Click(QWidget& window, int id)
{
    auto* button = Control<QAbstractButton>(window, id);
    ASSERT_NE(button, nullptr) << "no button " << id;
    ASSERT_TRUE(button->isEnabled()) << "button " << id << " is disabled";
    QTest::mouseClick(button, Qt::LeftButton);
}

void EditorTest::EditTreeLabel(QTreeWidgetItem* item, const QString& text, Qt::Key end)
{
    m_tree.show();
    m_tree.GetTree()->setCurrentItem(item);
    m_tree.GetTree()->editItem(item);
    QLineEdit* editor = m_tree.GetTree()->GetLabelEditor();
    ASSERT_NE(editor, nullptr);
    editor->setText(text);
    QTest::keyClick(editor, end);
    // The delegate ends the edit from the event loop.
    QCoreApplication::processEvents();
}

QString EditorTest::Reason(QWidget& window, int fieldId)
{
    // A missing label gives a text of its own, so it cannot be mistaken for an empty reason.
    auto* label = window.findChild<CReasonLabel*>(QStringLiteral("reason%1").arg(fieldId));
    return label != nullptr ? label->GetReason() : QStringLiteral("<no reason label>");
}
