// A duplicate report: a top-level, sizable list window of read-only lines, owned by the window
// that asked for it. A double click on a line centres the view on the line's point.
#pragma once

#include "editors/dupeline.h"

#include <QListWidget>

class CEditorHost;

class CReportListWindow : public QListWidget
{
    Q_OBJECT

public:
    CReportListWindow(CEditorHost& host, const QString& title, const CDupeLineList& lines, QWidget* owner);

    // The point of a line, for the double click.
    CPointMap GetLinePoint(int row) const;

private:
    CEditorHost& m_Host;
    CDupeLineList m_Lines;
};
