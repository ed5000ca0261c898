#pragma once
// The document as the layers below the application know it: an opaque handle they keep, compare
// and hand back up, never look into. What they need of the document they ask through the narrow
// interfaces they declare themselves (IModelDocument, the seams that take a handle), which the
// application's document implements. The application's document class is the handle's only
// definition; this line is the one place below the application that names it.

class MyDocument;
using DocumentHandle = MyDocument;
