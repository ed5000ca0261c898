#pragma once
// The furniture library panel's questions to the document window (in Separation.cpp): the plan's timers and the
// library container's own window.

struct ILibraryPanelWindow;

ILibraryPanelWindow& applicationLibraryPanelWindow();
