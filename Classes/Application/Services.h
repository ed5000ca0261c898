#pragma once
// The composition root: connects every seam whose provider exists. Called once when the
// program starts, before any document opens (and by the tests' start-up, which run the
// program's configuration).

void connectServices();
