// Takes the place of the platform's threads in a fuzzer's link: a thread does not really begin until it is
// needed. Most inputs never capture, and under the sanitizers a thread costs more than all the rest.
#pragma once

namespace fuzz {

// Begins the threads that were started so far. Any other runs within its join.
void begin_threads();

} // namespace fuzz
