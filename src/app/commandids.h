// Command ids of the menus, the toolbar, the shortcuts and the view's pop-up menu. Every QAction
// carries its id as data; the frame routes by id, and the string table is keyed by it.
#pragma once

namespace Cmd {

// Framework commands.
inline constexpr int FileNew = 57600;
inline constexpr int FileOpen = 57601;
inline constexpr int FileSave = 57603;
inline constexpr int FilePrintSetup = 57606;
inline constexpr int FilePrint = 57607;
inline constexpr int FilePrintPreview = 57609;
inline constexpr int FileRecentFirst = 57616; // the recent-file list: 57616 to 57619
inline constexpr int RecentFileCount = 4;
inline constexpr int EditCopy = 57634;
inline constexpr int EditCut = 57635;
inline constexpr int EditPaste = 57637;
inline constexpr int EditUndo = 57643;
inline constexpr int EditRedo = 57644;
inline constexpr int AppAbout = 57664;
inline constexpr int NextPane = 57680;
inline constexpr int PrevPane = 57681;
inline constexpr int ViewToolbar = 59392;
inline constexpr int ViewStatusBar = 59393;

// File menu.
inline constexpr int OpenWorldScript = 202;
inline constexpr int OpenMapScript = 204;
inline constexpr int SaveMapScript = 205;
inline constexpr int SaveWorldScript = 206;
inline constexpr int OpenVerData = 207;
inline constexpr int SaveVerData = 208;
inline constexpr int Exit = 210;
inline constexpr int ImportScriptToVerData = 211;
inline constexpr int OpenMapScriptMask = 212;
inline constexpr int ExportPicture = 213;

// Edit menu and the view's pop-up menu.
inline constexpr int AddRoomRegion = 220;
inline constexpr int AddAreaRegion = 221;
inline constexpr int AddTeleport = 222;
inline constexpr int RegionLabels = 244;
inline constexpr int EditRegion = 245;
inline constexpr int TeleportLabels = 252;
inline constexpr int EditTeleport = 253;
inline constexpr int Search = 255;

// View menu.
inline constexpr int BlockStatics = 241;
inline constexpr int WorldMap = 242;
inline constexpr int ViewControls = 243;
inline constexpr int ZoomSelect = 246;
inline constexpr int SetCenter = 247;
inline constexpr int SextantReadings = 248;
inline constexpr int ClientLink = 249;
inline constexpr int Refresh = 251;
inline constexpr int Problems = 256;

// Show menu: the layer toggles.
inline constexpr int ShowRegions = 260;
inline constexpr int ShowRegionLabels = 261;
inline constexpr int ShowRegionIcons = 262;
inline constexpr int ShowStatics = 263;
inline constexpr int ShowStaticBlocks = 264;
inline constexpr int ShowGrid = 265;
inline constexpr int ShowColors = 266;
inline constexpr int ShowDynamicItems = 273;
inline constexpr int ShowCharacters = 274;
inline constexpr int ShowTerrain = 276;
inline constexpr int ShowTeleports = 278;
inline constexpr int ShowVerDataChanges = 279;

// Help menu.
inline constexpr int About = 280;

} // namespace Cmd
