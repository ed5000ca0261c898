#pragma once
// What a node asks of the plan editor (INodeEditing): the door and window positions kept at the
// start of its drag, the step of a drop that connected nothing, the merge from its context menu.

struct INodeEditing;

INodeEditing& applicationNodeEditing();
