#pragma once
// The end of an action carried into the plan view: its scrollable size follows the plan's
// contents and its cursor the tool under the pointer.

class IViewUpdaters;

IViewUpdaters& floorViewUpdaters();
