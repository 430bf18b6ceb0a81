// The document: it has no content of its own; starting it opens the client's data files and loads
// the map script, so the map can be drawn.
#pragma once

#include <QString>
#include <cstdint>
#include <string>

#include <string>
#include <vector>

class CVornMapDoc
{
public:
    // The client files a document start opens: the map's five and verdata.mul (bit 22), whose
    // absence is no error.
    static constexpr unsigned kStartFileMask = 0x40020007u | (1u << 22);

    // The document start: closes and reopens the client files, loads the map script (MapScp, else
    // "talmormap", else "talmormap2") and the version-patch index. False, after "Can't open MUL
    // file (%s).\n", when a client file is missing.
    bool OpenMapFiles();

    // The new-document step: OpenMapFiles, and on failure the second message. Used at start-up and
    // by New.
    bool OnNewDocument();

    // Loads the map script named by MapScp (no fallback); the loader's result.
    bool LoadMapScriptFile();

    // The save commands. Each clears its change flag on success; a failure shows its message with
    // the error icon and keeps the flag.
    void OnSaveMapScript();
    void OnSaveWorldScript();
    // Opens the existing "tmpdata.mul" of the working folder for writing (never creates it) and
    // writes nothing: version patches cannot be saved yet.
    void OnSaveVerData();

    // Open Map Script: the save prompt first (an edit is never dropped unasked), then the file
    // dialog on MapScp; the chosen script is loaded and becomes the most recent file.
    void OnOpenMapScript();
    // Open World Script: the file dialog on WorldScp, then the world script is loaded.
    void OnOpenWorldScript();
    // Open VerData and Import Script to VerData: not supported yet, as their messages say.
    void OnOpenVerData();
    void OnImportScriptToVerData();
    // Loads a map script after the save prompt: the recent-file entries' command.
    void OpenMapScript(const QString& path);

    // Add Room / Area Region (REGTYPE_ROOM or REGTYPE_AREA) from the view's selection and Add
    // Teleport at the view's current point, as edits on the document's undo stack.
    void OnAddRegion(uint32_t type);
    void OnAddTeleport();

    // The save step of the save prompt: the world script, the map script and the version patches,
    // each only when its change flag is set, whether or not an earlier save failed.
    void SaveChanges();

    // The title shown in the main window's caption: the map script's file name, or "Untitled".
    QString GetTitle() const;

    // Whether the last document start loaded a map script.
    bool HasMapScript() const { return m_bMapScriptLoaded; }
    // What the last document start logged about its client files (a wider map, a damaged file).
    const std::vector<std::string>& GetClientFileNotes() const { return m_ClientFileNotes; }

private:
    bool m_bMapScriptLoaded = false;
    std::vector<std::string> m_ClientFileNotes;
};
