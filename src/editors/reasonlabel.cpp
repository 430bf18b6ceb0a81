/*
 * Sets up a red, word-wrapped label that starts hidden and is shown just while its reason is not
 * empty.
 */
#include "editors/reasonlabel.h"

CReasonLabel::CReasonLabel(int fieldId, QWidget* parent) : QLabel(parent)
{
    setObjectName(QStringLiteral("reason%1").arg(fieldId));
    setWordWrap(true);
    QPalette colours = palette();
    colours.setColor(QPalette::WindowText, QColor(0xB0, 0x00, 0x00));
    setPalette(colours);
    hide();
}

void CReasonLabel::SetReason(const QString& reason)
{
    setText(reason);
    setVisible(!reason.isEmpty());
}
