// The face picture beside the message window: one plane from the "face" folder, shown at the
// window's bottom-left corner while it exists.
#pragma once

// `_face`: the face of that name; empty, null or "*" leaves none.
void SetFace(const char* name);
// Releases the face plane when there is one.
void ReleaseFacePicture();
