/*
 * Gives derived commands their document reference and one shared wording for a lost object.
 */
#include "document/documentcommand.h"

CDocumentCommand::CDocumentCommand(CMapDocument& document, const QString& text)
    : QUndoCommand(text), m_Document(document)
{
}

QString CDocumentCommand::ObjectGone()
{
    return QStringLiteral("The object of this edit no longer exists.");
}
