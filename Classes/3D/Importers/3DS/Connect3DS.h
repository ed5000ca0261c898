#pragma once
// The 3DS reader's provider of the model readers' seam. The other readers of that seam stay
// with whichever provider was installed before (the Collada reader's, the template files').

void connect3DSServices();
