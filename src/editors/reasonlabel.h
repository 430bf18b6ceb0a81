// The line beside a field that says why the dialog refused what was typed there; hidden while
// there is nothing to say. Its object name is "reason" followed by the field's control id.
#pragma once

#include <QLabel>

class CReasonLabel : public QLabel
{
    Q_OBJECT

public:
    CReasonLabel(int fieldId, QWidget* parent);

    // An empty reason hides the line.
    void SetReason(const QString& reason);
    QString GetReason() const { return isHidden() ? QString() : text(); }
};
