#pragma once

#include "core/dispatch/command_table.hpp"

namespace quenbar::commands {

// Every command of the application, assembled where the process starts.
dispatch::CommandTable build_command_table();

}  // namespace quenbar::commands
