// The editable side of the document: the undo stack that holds every edit of the map script, and
// the handles through which the edits find their regions and teleporters.
//
// Every edit is one command (a CDocumentCommand) pushed with Push(); the command runs at once and
// stays on the stack. Windows never change the world behind the document's back: the view's drags,
// the Add and Delete commands and the region and teleport dialogs all push commands. The
// application makes one CMapDocument for the whole run and hands a pointer to it to every window
// that edits (CVornMapApp::GetMapDocument(); the editors get it passed in when they are made,
// since they sit below the application). A window that adds a kind of edit adds a command class
// here (one per kind) and pushes it; it never pushes onto GetUndoStack() directly, so that the
// linking rules are checked first.
//
// The stack's clean state is the saved state: MapChanged is set exactly while the stack is away
// from it, so undoing back to the last save clears it. A map script load empties the stack.
#pragma once

#include "document/handleregistry.h"
#include "world/cworldobserver.h"

#include <QObject>
#include <QString>
#include <QUndoStack>

class CDocumentCommand;
class CRegionLabel;
class CTeleport;
class CWorldModel;

class CMapDocument : public QObject, private CWorldObserver
{
    Q_OBJECT

public:
    explicit CMapDocument(CWorldModel& world, QObject* parent = nullptr);
    ~CMapDocument() override;

    CWorldModel& GetWorld() const { return m_World; }
    QUndoStack& GetUndoStack() { return m_Stack; }

    // Runs the command and keeps it on the stack. A CDocumentCommand that the linking rules refuse
    // is deleted without running, Refused tells why, and the answer is false; other commands (that
    // check their rules when they are made) always run.
    bool Push(QUndoCommand* command);
    // Undo and redo one step, refused (with Refused, nothing changed) when the world no longer
    // allows it. False when refused or when there is nothing to undo or redo.
    bool Undo();
    bool Redo();
    // Whether the next Undo or Redo has a step to take, and its text ("Move Region Corner").
    bool CanUndo() const { return m_Stack.canUndo(); }
    bool CanRedo() const { return m_Stack.canRedo(); }
    QString UndoText() const { return m_Stack.undoText(); }
    QString RedoText() const { return m_Stack.redoText(); }

    // The map script was saved: the present state is the clean one.
    void SetSaved();

    CObjectHandle<CRegionLabel> HandleOf(CRegionLabel* region) { return m_Regions.Get(region); }
    CObjectHandle<CTeleport> HandleOf(CTeleport* teleport) { return m_Teleports.Get(teleport); }
    // A command made its object anew.
    void Rebind(const CObjectHandle<CRegionLabel>& handle, CRegionLabel* region) { m_Regions.Rebind(handle, region); }
    void Rebind(const CObjectHandle<CTeleport>& handle, CTeleport* teleport) { m_Teleports.Rebind(handle, teleport); }

signals:
    // An edit was refused; the text says why, for a message box.
    void Refused(const QString& message);
    // The stack moved (an edit, an undo, a redo, a save, a load): states that follow the document
    // (MapChanged, Undo and Redo, Save) are to be refreshed.
    void Changed();

private:
    void SyncChangeFlag();
    bool Step(const CDocumentCommand* command, bool undo);

    void OnMapScriptClearing() override;
    void OnRegionDeleting(CRegionLabel& region) override;
    void OnTeleportDeleting(CTeleport& teleport) override;

    CWorldModel& m_World;
    QUndoStack m_Stack;
    CHandleRegistry<CRegionLabel> m_Regions;
    CHandleRegistry<CTeleport> m_Teleports;
};
