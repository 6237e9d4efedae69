#pragma once
// The C run time's process functions that the module calls, over POSIX.

namespace platform {

// Id of the calling process.
int _getpid();

}  // namespace platform
