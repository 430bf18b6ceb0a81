// The base of every edit on the document's undo stack. Each kind of edit is one class: it holds
// its object by handle, with the object's state before and after; redo sets the one, undo the
// other, and both send the world's change notification. The linking rules are asked before any
// step (RedoRefusal, UndoRefusal), so a step the world would refuse changes nothing at all.
#pragma once

#include <QString>
#include <QUndoCommand>

class CMapDocument;

class CDocumentCommand : public QUndoCommand
{
public:
    // Why the next redo (or the first run) or undo cannot be done; empty when it can.
    virtual QString RedoRefusal() const = 0;
    virtual QString UndoRefusal() const = 0;

protected:
    CDocumentCommand(CMapDocument& document, const QString& text);

    // The refusal of a step whose object is gone (deleted outside the stack).
    static QString ObjectGone();

    CMapDocument& m_Document;
};
