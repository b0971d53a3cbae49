// Linked into each library that a host loads, directly or through another: once loaded, the library stays
// until the process ends.
//
// A Windows library linked with its own copy of the run-time library, as ours are so that there is none to
// ship, takes a thread-local storage slot and about 19 kB of heap at each load that its free never gives
// back. A host that frees and loads the camera library again and again, as the plug-in does whenever the
// user picks another one, would end when the 1,088 slots of the process ran out. A library that stays
// loaded pays that once. Linux libraries stay too, so that both builds behave alike.
#include "platform/library.h"

namespace {

const bool pinned = (platform::keep_own_library_loaded(), true);

} // namespace
