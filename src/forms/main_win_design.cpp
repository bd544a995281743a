/*
 * Two constant tables tie the main window's buttons and menu entries to TMainWin member functions,
 * and two accessors hand them out as read-only spans. The tables hold no window state: a handler
 * is a member pointer, so whoever walks a table calls it on a TMainWin object of its own.
 */
#include "forms/main_win_design.h"

#include <array>

namespace forms {

namespace {

// Button1 is the one row with Visible false, and its handler does nothing. The array size must
// match the rows: a spare element would be zero-filled, with a null name and handler.
const std::array<ButtonDesign, 5> kButtons = {{
    {"ScanCacheButton", 13, 147, 92, 27, "Scan Cache", 12, true, &TMainWin::ScanCacheButtonClick},
    {"ScanBookButton", 114, 147, 119, 27, "Scan Bookmarks", 12, true,
     &TMainWin::ScanBookButtonClick},
    {"SaveButton", 244, 147, 101, 27, "Save / Delete", 12, true, &TMainWin::SaveButtonClick},
    {"SavedButton", 356, 147, 55, 27, "Saved", kMainWinFontPixels, true,
     &TMainWin::SavedButtonClick},
    {"Button1", 24, 16, 75, 25, "Test", kMainWinFontPixels, false, &TMainWin::Button1Click},
}};

// Rows of one menu stand together and repeat its caption, so a changed Menu text starts the next
// menu. Test Handler for null before calling it, as the four "-" rows have none.
const std::array<MenuEntry, 19> kEntries = {{
    {"&Go", "ScanCache1", "Scan &Cache", "", 4, &TMainWin::ScanCache1Click},
    {"&Go", "ScanBookmarks1", "Scan &Bookmarks", "", 15, &TMainWin::ScanBookmarks1Click},
    {"&Go", "SavePages1", "Save &Pages", "", 16, &TMainWin::SavePages1Click},
    {"&Go", "ViewSavedPages", "View &Saved pages", "", 0, &TMainWin::ViewSavedPagesClick},
    {"&Go", "ExportWebArchive1", "Export &web archive...", "", 0,
     &TMainWin::ExportWebArchive1Click},
    {"&Go", "N1", "-", "", 0, nullptr},
    {"&Go", "RunNavigator1", "Run &Navigator", "F5", 1, &TMainWin::RunNavigator1Click},
    {"&Go", "N2", "-", "", 0, nullptr},
    {"&Go", "Wxit1", "E&xit", "F10", 1, &TMainWin::Wxit1Click},
    {"&Options", "SetOptions1", "&Set options", "F9", 28, &TMainWin::SetOptions1Click},
    {"&Options", "SaveOptions1", "Save &options", "F2", 28, &TMainWin::SaveOptions1Click},
    {"&Options", "RestoreDefaults1", "&Restore defaults", "", 28, &TMainWin::RestoreDefaults1Click},
    {"&Options", "N3", "-", "", 0, nullptr},
    {"&Options", "Configure1", "&Configure", "", 18, &TMainWin::Configure1Click},
    {"&Help", "HelpIndex1", "&Index", "F1", 1, &TMainWin::HelpIndex1Click},
    {"&Help", "HelpUsing1", "Using &Help", "", 1, &TMainWin::HelpUsing1Click},
    {"&Help", "N4", "-", "", 0, nullptr},
    {"&Help", "GuideinHTML1", "&Guide in HTML ", "F12", 1, &TMainWin::GuideinHTML1Click},
    {"&Help", "AboutSurfkeep1", "&About ...", "", 1, &TMainWin::AboutSurfkeep1Click},
}};

}  // namespace

// The span points into static storage, so it stays valid for the whole run.
std::span<const ButtonDesign> MainWinButtons() { return kButtons; }
std::span<const MenuEntry> MainMenuEntries() { return kEntries; }

}  // namespace forms
