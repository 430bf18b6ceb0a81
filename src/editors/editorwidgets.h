// Small pieces the editor windows share.
#pragma once

#include "editors/dupeline.h"

#include <QString>

class CEditorHost;
class QPushButton;
class QWidget;

// A button whose object name is its control id.
QPushButton* MakeButton(const QString& text, int id, QWidget* parent);

// The icon of the region tree and the teleport list windows (icon 129).
void SetToolWindowIcon(QWidget& window);

// A duplicate report owned by the window: the list window, or "No duplicate items" when there is
// nothing to list.
void ShowDupeReport(CEditorHost& host, QWidget& owner, const QString& title, const CDupeLineList& lines);
