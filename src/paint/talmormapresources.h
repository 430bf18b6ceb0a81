#pragma once

#include <QPoint>

// The program's own images, compiled into the tm_resources library from resources/talmormap.qrc.

// Registers the compiled resources; safe to call more than once. A static library's resources are
// not registered on their own, so anything that loads an image below calls this first.
void InitTalmorMapResources();

namespace TalmorMapResources {

// Application icon (icon 128): a map with a compass rose, in the sizes a window system asks for.
inline constexpr const char* kAppIcon16 = ":/talmormap/icons/app-16.png";
inline constexpr const char* kAppIcon32 = ":/talmormap/icons/app-32.png";
inline constexpr const char* kAppIcon48 = ":/talmormap/icons/app-48.png";
inline constexpr const char* kAppIcon256 = ":/talmormap/icons/app-256.png";

// Icon of the region tree and the teleport list windows (icon 129).
inline constexpr const char* kWindowIcon16 = ":/talmormap/icons/window-16.png";
inline constexpr const char* kWindowIcon32 = ":/talmormap/icons/window-32.png";

// Cursor over objects, region points and region icons (cursor 113): 32 x 32 with its hot spot.
inline constexpr const char* kObjectCursor = ":/talmormap/cursors/object.png";
inline constexpr QPoint kObjectCursorHotSpot{15, 15};

// Toolbar buttons (toolbar 128), 16 x 16 each, in the toolbar's order.
inline constexpr const char* kToolbarNew = ":/talmormap/toolbar/new.png";
inline constexpr const char* kToolbarOpen = ":/talmormap/toolbar/open.png";
inline constexpr const char* kToolbarSave = ":/talmormap/toolbar/save.png";
inline constexpr const char* kToolbarCut = ":/talmormap/toolbar/cut.png";
inline constexpr const char* kToolbarCopy = ":/talmormap/toolbar/copy.png";
inline constexpr const char* kToolbarPaste = ":/talmormap/toolbar/paste.png";
inline constexpr const char* kToolbarPrint = ":/talmormap/toolbar/print.png";
inline constexpr const char* kToolbarAbout = ":/talmormap/toolbar/about.png";

// Class icon n (1 to 51) is the 16 x 16 image ":/talmormap/classicons/<1000 + n>.png"; class 0 shows
// the application icon. Use CClassIconList rather than these paths.
inline constexpr const char* kClassIconFolder = ":/talmormap/classicons/";

} // namespace TalmorMapResources
