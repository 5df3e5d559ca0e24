// Whether the library cuts objects and line texts from shared blocks, as it was built (not under
// AddressSanitizer). Code built with other options than the library, such as the test programs of
// the sanitize build, asks this rather than reading the constant of object_blocks.h.
#pragma once

bool ObjectsInBlocksAsBuilt();
