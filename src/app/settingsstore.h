// The per-user store of g_MapSettings: QSettings("TalmorMap", "VornMap"), group "talmorMAP". Read
// once at start-up and written once at exit.
#pragma once

inline constexpr const char* kSettingsOrganization = "TalmorMap";
inline constexpr const char* kSettingsApplication = "VornMap";
inline constexpr const char* kSettingsGroup = "talmorMAP";

// The stand-in for the platform's dialog base units: the average character width and the line
// height of the application font, in pixels.
struct CDialogBaseUnits
{
    int horizontal = 0;
    int vertical = 0;
};
CDialogBaseUnits GetDialogBaseUnits();

// Fills g_MapSettings from the store (every missing or unreadable key takes its default, Zoom and
// ClipZ out of range become 32 and 127, a view size below 100 pixels counts as none and one above
// the screen's is cut to it) and hands "Install", read as one text, to the client file table. Paths
// are kept as the system's file names.
void LoadSettings();

// Writes every stored field back, never "Install" and never the change flags.
void SaveSettings();

// Whether the last LoadSettings found a stored view size; a first run has none and opens the main
// window at a comfortable size instead of the small default.
bool SettingsHadStoredViewSize();
