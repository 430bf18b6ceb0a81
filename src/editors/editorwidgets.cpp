/*
 * Makes buttons named by control id, gives tool windows an icon in two sizes, and shows a list of
 * duplicates as a window or, when empty, as a message.
 */
#include "editors/editorwidgets.h"

#include "editors/editorhost.h"
#include "editors/reportlistwindow.h"
#include "paint/talmormapresources.h"

#include <QCoreApplication>
#include <QIcon>
#include <QPushButton>

QPushButton* MakeButton(const QString& text, int id, QWidget* parent)
{
    auto* button = new QPushButton(text, parent);
    button->setObjectName(QString::number(id));
    return button;
}

void SetToolWindowIcon(QWidget& window)
{
    // Comes before the icon paths are used below.
    InitTalmorMapResources();
    QIcon icon;
    icon.addFile(QLatin1String(TalmorMapResources::kWindowIcon16));
    icon.addFile(QLatin1String(TalmorMapResources::kWindowIcon32));
    window.setWindowIcon(icon);
}

void ShowDupeReport(CEditorHost& host, QWidget& owner, const QString& title, const CDupeLineList& lines)
{
    if (lines.empty()) {
        host.MessageBox(&owner, QCoreApplication::translate("ShowDupeReport", "No duplicate items"));
        return;
    }
    auto* report = new CReportListWindow(host, title, lines, &owner);
    // Returns at once, so the report stays open after this call.
    report->show();
}
