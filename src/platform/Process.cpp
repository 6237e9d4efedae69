/*
 * Answers the process id call by forwarding to POSIX getpid.
 */
#include "platform/Process.h"

#include <unistd.h>

namespace platform {

int _getpid() { return static_cast<int>(::getpid()); }

}  // namespace platform
