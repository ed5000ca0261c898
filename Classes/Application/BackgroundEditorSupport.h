#pragma once
// The background editor's links to the application: the document as a sheet's document, the
// sheet's forwarding window, and the window commands that open the editor.

class IBgEditorHost;
struct IWindowCommands;

IBgEditorHost& applicationBgEditorHost();
// The commands of `rest`, with the background editor opening from the menu and the toolbar.
IWindowCommands& backgroundWindowCommands(IWindowCommands& rest);
