#pragma once

namespace quenbar::platform {

// Assembles the application and runs it; does not return. Ends the process with status 0
// when the last window is gone or the user quits, and with 101 when start-up fails.
[[noreturn]] void run();

}  // namespace quenbar::platform
