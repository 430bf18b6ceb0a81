// What the world model tells the windows that show it. The application's windows (main frame,
// view, region tree, region dialog, teleport list and edit dialog) implement the calls they need
// and register with a rank; every notification reaches the observers in ascending rank (ties in
// the order they registered), which gives the order in which the windows must react: for a new
// region the view redraws it, then the tree adds it, then the region dialog opens on it.
#pragma once

#include <cstdint>

class CRegionLabel;
class CRegionGroup;
class CTeleport;

// Ranks of the windows, in the order they are told.
enum WORLD_OBSERVER_RANK : int
{
    WOR_MAINFRAME = 0,
    WOR_VIEW = 10,
    WOR_REGIONTREE = 20,
    WOR_REGIONDIALOG = 30,
    WOR_TELEPORTLIST = 40,
    WOR_TELEPORTDIALOG = 50,
    WOR_OTHER = 100,
};

class CWorldObserver
{
public:
    virtual ~CWorldObserver() = default;

    // A script is being read: the read position and the file length, every 256 sections; (0, 0)
    // when the reading is done (the main frame shows "Done").
    virtual void OnLoadProgress(int64_t /*position*/, int64_t /*length*/) {}
    // A text for the main frame's status line, e.g. "World Load Fail (No EOF)".
    virtual void OnStatusText(const char* /*text*/) {}

    // Every region, group, teleporter, moongate, location and held section is about to be deleted
    // (a map script load starts); drop every reference to them.
    virtual void OnMapScriptClearing() {}
    // A map script load ended; `opened` is false when the file could not be opened (the map is
    // then empty). Callers repaint.
    virtual void OnMapScriptLoaded(bool /*opened*/) {}
    // Every item and character is about to be deleted (a world script load starts).
    virtual void OnWorldObjectsClearing() {}
    virtual void OnWorldScriptLoaded(bool /*ok*/) {}

    // A region was created and joined the region list: the view redraws its area, the tree adds
    // it, the region dialog opens on it.
    virtual void OnRegionCreated(CRegionLabel& /*region*/) {}
    // A region is about to be deleted: the view redraws its area, the tree removes its entry, the
    // region dialog closes if it shows it.
    virtual void OnRegionDeleting(CRegionLabel& /*region*/) {}
    // An editor changed a region (name, group, rectangles, point, flags, class).
    virtual void OnRegionChanged(CRegionLabel& /*region*/) {}
    // A group lost its last member and is about to be deleted: the tree deletes its entry.
    virtual void OnGroupDeleting(CRegionGroup& /*group*/) {}
    // An editor renamed a group: the tree shows the new name, the region dialog lists it.
    virtual void OnGroupRenamed(CRegionGroup& /*group*/) {}

    // A teleporter was created and linked: the view selects and redraws it, the teleport list adds
    // it, the teleport edit dialog opens on it.
    virtual void OnTeleportCreated(CTeleport& /*teleport*/) {}
    // A teleporter is about to be deleted: the view drops it from its selection and redraws its
    // cell, the list removes it, the edit dialog closes if it shows it.
    virtual void OnTeleportDeleting(CTeleport& /*teleport*/) {}
    // An editor changed a teleporter (source, destination or name).
    virtual void OnTeleportChanged(CTeleport& /*teleport*/) {}
};
