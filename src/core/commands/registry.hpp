/*
 * Lets code that fills a CommandTable reach every command group through one plain function per
 * group, without including the groups' own headers. Each function takes the table by reference and
 * returns nothing; the settings one, for example, adds load_settings and save_settings.
 */
#pragma once

namespace quenbar::dispatch {
// A declaration is enough here because the functions below only take references; a source file
// that calls add() must include command_table.hpp itself.
class CommandTable;
}

// Each command group adds its commands to the table.
namespace quenbar::commands {

void register_audio_commands(dispatch::CommandTable& table);
void register_settings_commands(dispatch::CommandTable& table);
void register_recent_commands(dispatch::CommandTable& table);
void register_external_commands(dispatch::CommandTable& table);
void register_spectrum_commands(dispatch::CommandTable& table);
void register_playback_commands(dispatch::CommandTable& table);
void register_history_commands(dispatch::CommandTable& table);
void register_report_commands(dispatch::CommandTable& table);
void register_project_commands(dispatch::CommandTable& table);
void register_reference_commands(dispatch::CommandTable& table);
void register_ear_training_commands(dispatch::CommandTable& table);
void register_creative_commands(dispatch::CommandTable& table);
void register_official_link_commands(dispatch::CommandTable& table);
void register_tools_commands(dispatch::CommandTable& table);
void register_project_creative_commands(dispatch::CommandTable& table);

}  // namespace quenbar::commands
