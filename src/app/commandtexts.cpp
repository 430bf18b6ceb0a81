/*
 * Looks up the texts that the frame shows for a command id. One Latin-1 string per id holds both
 * texts, and CommandPrompt and CommandToolTip each cut their part out of what CommandString
 * returns. A string without a line break is all prompt and gives no tool tip.
 */
#include "app/commandtexts.h"

#include "app/commandids.h"

#include <map>

namespace {

const std::map<int, const char*>& StringTable()
{
    // Built on the first call and shared by later ones. The key is the id itself, so the four
    // recent-file ids each need an entry of their own, although their text is the same.
    static const std::map<int, const char*> table = {
        // The program's own commands.
        {Cmd::AddRoomRegion, "Add Room Region..."},
        {Cmd::AddAreaRegion, "Add Area Region..."},
        {Cmd::AddTeleport, "Add Teleport..."},
        {Cmd::BlockStatics, "Edit Block Statics..."},
        {Cmd::ViewControls, "View Controls..."},
        {Cmd::EditRegion, "Edit Region..."},
        {Cmd::ZoomSelect, "Zoom Select"},
        {Cmd::SetCenter, "Set Center"},
        {Cmd::ClientLink, "Link the movements on the map to the local client"},
        {Cmd::Refresh, "Refresh"},
        {Cmd::EditTeleport, "Edit Teleport..."},
        // The framework's standard prompts.
        {Cmd::FileNew, "Create a new document\nNew"},
        {Cmd::FileOpen, "Open an existing document\nOpen"},
        {Cmd::FileSave, "Save the active document\nSave"},
        {Cmd::FilePrintSetup, "Change the printer and printing options\nPrint Setup"},
        {Cmd::FilePrint, "Print the active document\nPrint"},
        {Cmd::FilePrintPreview, "Display full pages\nPrint Preview"},
        {Cmd::FileRecentFirst + 0, "Open this document"},
        {Cmd::FileRecentFirst + 1, "Open this document"},
        {Cmd::FileRecentFirst + 2, "Open this document"},
        {Cmd::FileRecentFirst + 3, "Open this document"},
        {Cmd::EditCopy, "Copy the selection and put it on the Clipboard\nCopy"},
        {Cmd::EditCut, "Cut the selection and put it on the Clipboard\nCut"},
        {Cmd::EditPaste, "Insert Clipboard contents\nPaste"},
        {Cmd::EditUndo, "Undo the last action\nUndo"},
        {Cmd::EditRedo, "Redo the previously undone action\nRedo"},
        {Cmd::AppAbout, "Display program information, version number and copyright\nAbout"},
        {Cmd::NextPane, "Switch to the next window pane\nNext Pane"},
        {Cmd::PrevPane, "Switch back to the previous window pane\nPrevious Pane"},
        {Cmd::ViewToolbar, "Show or hide the toolbar\nToggle ToolBar"},
        {Cmd::ViewStatusBar, "Show or hide the status bar\nToggle StatusBar"},
    };
    return table;
}

} // namespace

QString CommandString(int id)
{
    const auto found = StringTable().find(id);
    // A missing id is no error. OpenMapScript (204) has no entry, so its prompt is null and
    // pointing at that menu item empties the message pane.
    return found == StringTable().end() ? QString() : QString::fromLatin1(found->second);
}

QString CommandPrompt(int id)
{
    const QString text = CommandString(id);
    const qsizetype lineBreak = text.indexOf(QLatin1Char('\n'));
    // For FileOpen this gives "Open an existing document"; for Refresh, which has no line break,
    // the whole text.
    return lineBreak < 0 ? text : text.left(lineBreak);
}

QString CommandToolTip(int id)
{
    const QString text = CommandString(id);
    const qsizetype lineBreak = text.indexOf(QLatin1Char('\n'));
    // The part starts one past the break, so FileOpen gives "Open". The frame also uses this part
    // as the text of actions that are in no menu.
    return lineBreak < 0 ? QString() : text.mid(lineBreak + 1);
}
