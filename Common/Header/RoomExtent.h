// One extent of the room builder, the element of the player's extents list. The player only constructs, clears
// and destroys the list; the room builder gives the record its fields.
#pragma once

struct kubExtent {
};
