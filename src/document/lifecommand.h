// The base of the edits that make an object exist or not (Add Room / Area Region and Delete
// Region; Add Teleport and Delete Teleport). Removing the object keeps all of it (its State), so
// that bringing it back makes the same object in the same place, reached through the same handle.
// State offers Capture(object, world), Delete(world, object), RecreateRefusal(world) and
// Recreate(world).
#pragma once

#include "document/documentcommand.h"
#include "document/mapdocument.h"
#include "document/objecthandle.h"

template <class T, class State> class CLifeCommand : public CDocumentCommand
{
protected:
    CLifeCommand(CMapDocument& document, T* object, const QString& text)
        : CDocumentCommand(document, text), m_Object(document.HandleOf(object))
    {
    }

    QString RemoveRefusal() const { return m_Object && m_Object->object != nullptr ? QString() : ObjectGone(); }
    QString RestoreRefusal() const { return m_State.RecreateRefusal(m_Document.GetWorld()); }

    void Remove()
    {
        m_State = State::Capture(*m_Object->object, m_Document.GetWorld());
        State::Delete(m_Document.GetWorld(), m_Object->object);
    }

    void Restore()
    {
        if (T* object = m_State.Recreate(m_Document.GetWorld()))
            m_Document.Rebind(m_Object, object);
    }

    CObjectHandle<T> m_Object; // null until the object exists for the first time
    State m_State;
};
