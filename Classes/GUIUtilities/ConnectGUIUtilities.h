#pragma once
// The providers of the overlay layer: the view instruction containers and their drawing on the plan.
// Called by the composition root (connectServices), lowest layer first.

void connectGUIUtilitiesServices();
