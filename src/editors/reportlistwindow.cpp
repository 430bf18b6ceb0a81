/*
 * Shows report lines in a separate window and centres the view on the point of a double-clicked
 * line. Row numbers serve as indexes into m_Lines, so the items must stay in the order in which
 * they were added.
 */
#include "editors/reportlistwindow.h"

#include "editors/editorhost.h"
#include "paint/coretext.h"

CReportListWindow::CReportListWindow(CEditorHost& host, const QString& title, const CDupeLineList& lines,
                                     QWidget* owner)
    : QListWidget(owner), m_Host(host), m_Lines(lines)
{
    setWindowFlags(Qt::Window);
    // Closing deletes the window, so it has to be created with new.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(title);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setEnabled(false);
    for (const CDupeLine& line : m_Lines)
        addItem(ToQString(line.text));
    setEnabled(true);
    connect(this, &QListWidget::itemDoubleClicked, this,
            [this](QListWidgetItem* item) { m_Host.SetCenter(GetLinePoint(row(item)), true); });
}

CPointMap CReportListWindow::GetLinePoint(int line) const
{
    // A row outside the list gives a default point.
    return line >= 0 && line < static_cast<int>(m_Lines.size()) ? m_Lines[static_cast<size_t>(line)].point
                                                                 : CPointMap();
}
