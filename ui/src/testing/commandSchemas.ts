// The answer schema of every core command in the command map. The mapped type makes a command
// added to the map without its schema (or with another command's) fail the type check.
import { z } from "zod";
import {
  audioAnalysisResultSchema,
  audioFileInfoSchema,
  batchFolderScanSchema,
} from "../records/audio";
import { earTrainingProgressSchema } from "../records/earTraining";
import { exportNameDestinationSchema } from "../records/exportName";
import { analysisHistorySchema } from "../records/history";
import { playbackStateSchema } from "../records/playback";
import { trackProjectsSchema } from "../records/projects";
import { currentSessionSchema, recentFilesSchema } from "../records/recent";
import { appSettingsSchema } from "../records/settings";
import { referenceLibrarySchema } from "../records/references";
import { spectrumComparisonResultSchema } from "../records/spectrum";
import type { CommandAnswer, CommandName } from "../platform/commands";
import { pathAvailabilitySchema } from "../records/pathAvailability";

/** Commands the core answers; the shell's own operations are named "plugin:...". */
export type CoreCommandName = Exclude<CommandName, `plugin:${string}`>;

export const commandAnswerSchemas: { [C in CoreCommandName]: z.ZodType<CommandAnswer<C>> } = {
  inspect_audio_file: audioFileInfoSchema,
  analyze_audio_file: audioAnalysisResultSchema,
  cancel_audio_analysis: z.boolean(),
  scan_audio_folder: batchFolderScanSchema,
  compare_audio_spectrum: spectrumComparisonResultSchema,
  load_settings: appSettingsSchema,
  save_settings: appSettingsSchema,
  load_recent_files: recentFilesSchema,
  add_recent_file: recentFilesSchema,
  clear_recent_files: recentFilesSchema,
  open_recent_file: currentSessionSchema,
  load_current_session: currentSessionSchema,
  clear_current_session: currentSessionSchema,
  reveal_in_finder: z.null(),
  load_analysis_history: analysisHistorySchema,
  add_analysis_history_entry: analysisHistorySchema,
  import_analysis_history_entry: analysisHistorySchema,
  clear_analysis_history: analysisHistorySchema,
  delete_analysis_history_entry: analysisHistorySchema,
  check_analysis_history_paths: z.array(pathAvailabilitySchema),
  save_analysis_report: z.string(),
  save_pdf_report: z.string(),
  save_analysis_json_report: z.string(),
  read_analysis_json_report: z.string(),
  get_playback_state: playbackStateSchema,
  load_playback_slot: playbackStateSchema,
  load_playback_file: playbackStateSchema,
  clear_playback_slot: playbackStateSchema,
  select_playback_slot: playbackStateSchema,
  play_playback: playbackStateSchema,
  pause_playback: playbackStateSchema,
  stop_playback: playbackStateSchema,
  seek_playback: playbackStateSchema,
  set_playback_volume: playbackStateSchema,
  set_playback_slot_volume: playbackStateSchema,
  set_playback_loudness_match_enabled: playbackStateSchema,
  open_creative_reference_search: z.null(),
  load_ear_training_progress: earTrainingProgressSchema,
  record_ear_training_session: earTrainingProgressSchema,
  reset_ear_training_progress: earTrainingProgressSchema,
  load_track_projects: trackProjectsSchema,
  create_track_project: trackProjectsSchema,
  delete_track_project: trackProjectsSchema,
  rename_track_project: trackProjectsSchema,
  set_track_project_status: trackProjectsSchema,
  update_track_project_notes: trackProjectsSchema,
  add_project_version: trackProjectsSchema,
  update_project_version: trackProjectsSchema,
  delete_project_version: trackProjectsSchema,
  relink_project_version_source: trackProjectsSchema,
  add_project_linked_file: trackProjectsSchema,
  delete_project_linked_file: trackProjectsSchema,
  set_track_project_reference: trackProjectsSchema,
  set_track_project_reference_entry: trackProjectsSchema,
  add_project_custom_item: trackProjectsSchema,
  update_project_custom_item: trackProjectsSchema,
  delete_project_custom_item: trackProjectsSchema,
  update_project_manual_item: trackProjectsSchema,
  set_project_final_analysis: trackProjectsSchema,
  reset_project_release_readiness: trackProjectsSchema,
  set_project_creative_brief: trackProjectsSchema,
  set_project_production_profile: trackProjectsSchema,
  set_project_production_plan: trackProjectsSchema,
  check_project_paths: z.array(pathAvailabilitySchema),
  load_references: referenceLibrarySchema,
  add_reference_entry: referenceLibrarySchema,
  update_reference_entry: referenceLibrarySchema,
  relink_reference_entry: referenceLibrarySchema,
  delete_reference_entry: referenceLibrarySchema,
  check_reference_paths: z.array(pathAvailabilitySchema),
  open_daw_manual: z.null(),
  open_plugin_product_page: z.null(),
  check_export_name_destination: exportNameDestinationSchema,
  rename_export_file: z.string(),
};
