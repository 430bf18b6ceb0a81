/*
 * Runs edits through an undo stack and asks a CDocumentCommand's rules before the stack moves.
 * Push, Undo and Redo refuse by emitting Refused and leaving the stack as it is; the stack's
 * signals lead to SyncChangeFlag, which updates MapChanged and emits Changed. World notices of
 * deletion empty the handles that the commands share.
 */
#include "document/mapdocument.h"

#include "document/documentcommand.h"
#include "world/cworldmodel.h"
#include "world/mapsettings.h"

#include <memory>

CMapDocument::CMapDocument(CWorldModel& world, QObject* parent) : QObject(parent), m_World(world)
{
    connect(&m_Stack, &QUndoStack::indexChanged, this, &CMapDocument::SyncChangeFlag);
    connect(&m_Stack, &QUndoStack::cleanChanged, this, &CMapDocument::SyncChangeFlag);
    // Told before the windows, so no window sees a handle of an object being deleted.
    m_World.AddObserver(this, WOR_MAINFRAME - 1);
}

CMapDocument::~CMapDocument()
{
    m_World.RemoveObserver(this);
    // The stack outlives this body as a member, and signals from its destruction must not reach a
    // half-destroyed document.
    m_Stack.disconnect(this);
}

bool CMapDocument::Push(QUndoCommand* command)
{
    std::unique_ptr<QUndoCommand> owned(command);
    if (!owned)
        return false;
    if (const auto* checked = dynamic_cast<const CDocumentCommand*>(owned.get())) {
        const QString refusal = checked->RedoRefusal();
        if (!refusal.isEmpty()) {
            emit Refused(refusal);
            return false;
        }
    }
    // The stack takes ownership here, calls redo() at once and drops the commands that were
    // undone.
    m_Stack.push(owned.release());
    return true;
}

bool CMapDocument::Step(const CDocumentCommand* command, bool undo)
{
    // Commands of other kinds have no rules to ask.
    if (command != nullptr) {
        const QString refusal = undo ? command->UndoRefusal() : command->RedoRefusal();
        if (!refusal.isEmpty()) {
            emit Refused(refusal);
            return false;
        }
    }
    if (undo)
        m_Stack.undo();
    else
        m_Stack.redo();
    return true;
}

bool CMapDocument::Undo()
{
    if (!m_Stack.canUndo())
        return false;
    // index() counts the steps done: at 2, undo takes command 1 and redo takes command 2.
    return Step(dynamic_cast<const CDocumentCommand*>(m_Stack.command(m_Stack.index() - 1)), true);
}

bool CMapDocument::Redo()
{
    if (!m_Stack.canRedo())
        return false;
    return Step(dynamic_cast<const CDocumentCommand*>(m_Stack.command(m_Stack.index())), false);
}

void CMapDocument::SetSaved()
{
    // When the stack is already clean, setClean() signals nothing, so the explicit call still
    // emits Changed.
    m_Stack.setClean();
    SyncChangeFlag();
}

void CMapDocument::SyncChangeFlag()
{
    g_MapSettings.MapChanged = !m_Stack.isClean();
    emit Changed();
}

void CMapDocument::OnMapScriptClearing()
{
    // The edits refer to what the load deletes; the loaded file is the saved state.
    m_Regions.ForgetAll();
    m_Teleports.ForgetAll();
    m_Stack.clear();
    SyncChangeFlag();
}

void CMapDocument::OnRegionDeleting(CRegionLabel& region)
{
    m_Regions.Forget(&region);
}

void CMapDocument::OnTeleportDeleting(CTeleport& teleport)
{
    m_Teleports.Forget(&teleport);
}
