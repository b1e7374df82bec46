/*
 * Passes one local table through the register function of each command group in turn and returns
 * it by value. A command can be dispatched from this table only if its group's register function
 * is called here, so a new group needs a line of its own.
 */
#include "core/commands/command_table_assembly.hpp"

#include "core/commands/registry.hpp"

namespace quenbar::commands {

dispatch::CommandTable build_command_table() {
  dispatch::CommandTable table;
  register_audio_commands(table);
  register_settings_commands(table);
  register_recent_commands(table);
  register_external_commands(table);
  register_spectrum_commands(table);
  register_playback_commands(table);
  register_history_commands(table);
  register_report_commands(table);
  register_project_commands(table);
  register_reference_commands(table);
  register_ear_training_commands(table);
  register_creative_commands(table);
  register_official_link_commands(table);
  register_tools_commands(table);
  register_project_creative_commands(table);
  return table;
}

}  // namespace quenbar::commands
